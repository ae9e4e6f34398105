/*
 * Checks ParseAppOptions and AppOptionsUsage on plain lists of arguments, with no window or
 * process involved. Parsing goes from left to right and returns false with a one-line error at bad
 * input, leaving the caller's options as they were. A help request ends the reading early and
 * counts as success.
 */
#include <gtest/gtest.h>

#include "engine/platform/AppOptions.h"

using namespace engine;

TEST(AppOptions, ReadsEveryOption) {
    AppOptions o;
    std::string error;
    // The seed is 2^64 - 1, the largest an unsigned 64-bit number can hold, so reading it through
    // a signed or floating type would show.
    ASSERT_TRUE(ParseAppOptions({"--size", "800x600", "--frames", "30", "--screenshot", "/tmp/a.png", "--seed",
                                 "18446744073709551615", "--data-dir", "/tmp/d", "--scene", "Lobby", "--samples", "2"},
                                o, error))
        << error;
    EXPECT_EQ(o.width, 800);
    EXPECT_EQ(o.height, 600);
    EXPECT_EQ(o.frames, 30);
    EXPECT_EQ(o.screenshot, "/tmp/a.png");
    EXPECT_EQ(o.seed, 18446744073709551615ull);
    EXPECT_TRUE(o.seedGiven);
    EXPECT_EQ(o.dataDir, "/tmp/d");
    EXPECT_EQ(o.scene, "Lobby");
    EXPECT_EQ(o.multisamples, 2);

    AppOptions defaults;
    ASSERT_TRUE(ParseAppOptions(std::vector<std::string>{}, defaults, error));
    EXPECT_EQ(defaults.width, 1280);
    EXPECT_EQ(defaults.height, 720);
    EXPECT_EQ(defaults.frames, 0);
    // Tells a seed that was never given from one given with the default's value.
    EXPECT_FALSE(defaults.seedGiven);
    EXPECT_EQ(defaults.multisamples, kAutoSamples);
}

TEST(AppOptions, RejectsBadInputInOneLineAndChangesNothing) {
    // The long seed is 2^64, one past the largest accepted. In {"--size", "800x600", "--frames"} a
    // good option comes before the bad one, and the width must still be 1280 afterwards: nothing
    // may reach the caller's options until every argument has been read.
    const std::vector<std::vector<std::string>> bad = {
        {"--size", "800"},       {"--size", "0x600"},    {"--size", "800x-1"},   {"--size", "800x600x2"},
        {"--size", "99999x10"},  {"--size", " 800x600"}, {"--frames", "0"},      {"--frames", "-3"},
        {"--frames", "2.5"},     {"--frames", "1e3"},    {"--seed", "-1"},       {"--seed", "12a"},
        {"--seed", "18446744073709551616"},              {"--scene"},            {"--scene", ""},
        {"--fullscreen"},        {"frames", "3"},        {"--size", "800x600", "--frames"},
        {"--samples", "-1"},     {"--samples", "17"},    {"--samples", "x"},
    };
    for (const auto& args : bad) {
        SCOPED_TRACE(testing::PrintToString(args));
        AppOptions o;
        // Not the default, so options reset to their defaults on failure would be noticed as well.
        o.scene = "kept";
        std::string error;
        EXPECT_FALSE(ParseAppOptions(args, o, error));
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(error.find('\n'), std::string::npos);
        EXPECT_EQ(o.scene, "kept");
        EXPECT_EQ(o.width, 1280);
    }
}

TEST(AppOptions, HelpIsRequestedByEitherSpellingAndEndsTheReading) {
    struct Case {
        std::vector<std::string> args;
        bool parsed;
        bool help;
    };
    // Order decides: an unknown option before --help fails first, while one after -h is not looked
    // at. An option that takes a value takes the next argument even if it looks like an option.
    const Case cases[] = {
        {{"--help"}, true, true},
        {{"-h"}, true, true},
        {{"--frames", "3", "-h", "--no-such-option"}, true, true},  // nothing after the request is read
        {{"--no-such-option", "--help"}, false, false},
        {{"--scene", "--help"}, true, false},  // a value, not the request
        {{"-help"}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        AppOptions o;
        std::string error;
        EXPECT_EQ(ParseAppOptions(c.args, o, error), c.parsed) << error;
        EXPECT_EQ(o.help, c.help);
    }
}

TEST(AppOptions, UsageHasOneLinePerOption) {
    const std::string usage = AppOptionsUsage();
    std::vector<std::string> lines;
    // Collects only text ended by '\n'; the check of the last character below makes sure no
    // unfinished line was left out.
    for (std::size_t start = 0, end; (end = usage.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(usage.substr(start, end - start));
    ASSERT_EQ(lines.size(), 8u) << usage;
    EXPECT_EQ(usage.back(), '\n');
    const char* const starts[] = {"  --size WxH ",     "  --frames N ",   "  --screenshot FILE ", "  --seed N ",
                                  "  --data-dir DIR ", "  --scene NAME ", "  --samples N ",       "  -h, --help "};
    // The search for two spaces starts at 2 to pass the indent, then finds the gap after the
    // option; the first non-space beyond it is where the meaning starts. Single spaces, as in "-h,
    // --help", do not end the option, so each needs at least two before its meaning.
    for (std::size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i].rfind(starts[i], 0), 0u) << lines[i];
        // The meanings start in one column.
        EXPECT_EQ(lines[i].find_first_not_of(' ', lines[i].find("  ", 2)), lines[0].find("window size"))
            << lines[i];
    }
}
