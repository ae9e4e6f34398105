#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineFixture.h"
#include "engine/services/WebPages.h"

using namespace engine;

TEST(WebPages, OnlyHttpsAddressesReachTheBrowser) {
    enginetest::EngineFixture f;
    WebPages& pages = GetWebPages(f.engine);
    std::vector<std::string> opened;
    pages.SetOpener([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    struct Case {
        const char* url;
        bool opens;
    };
    // The refused rows cover other schemes, a missing host, a space or line break inside the
    // address, an upper-case scheme and an empty text.
    const Case cases[] = {
        {"https://velmarsh.example/tos", true},
        {"https://velmarsh.example/privacypolicy", true},
        {"http://velmarsh.example/tos", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"https://", false},
        {"https:///tos", false},
        {"https://host/a b", false},
        {"https://host/\n--flag", false},
        {"HTTPS://host/", false},
        {"", false},
    };
    for (const Case& c : cases) EXPECT_EQ(pages.Open(c.url), c.opens) << c.url;
    // Comparing the whole list shows that the refused addresses did not reach the opener at all,
    // and that the accepted ones arrived once each and unchanged.
    EXPECT_EQ(opened, (std::vector<std::string>{"https://velmarsh.example/tos", "https://velmarsh.example/privacypolicy"}));
    EXPECT_EQ(f.engine.GetLog().CountLines(LogLevel::Warning,
                                           "Web page refused (only https addresses are opened): file:///etc/passwd"),
              1u);
}

TEST(WebPages, ABrowserThatCannotOpenIsReported) {
    enginetest::EngineFixture f;
    WebPages& pages = GetWebPages(f.engine);
    // An opener that returns false makes Open return false too, even though the address itself is
    // acceptable.
    pages.SetOpener([](const std::string&) { return false; });
    EXPECT_FALSE(pages.Open("https://velmarsh.example/tos"));
    EXPECT_TRUE(
        f.engine.GetLog().HasLine(LogLevel::Warning, "The browser could not be opened for https://velmarsh.example/tos"));
}
