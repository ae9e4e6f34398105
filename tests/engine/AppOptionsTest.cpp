#include <gtest/gtest.h>

#include "engine/platform/AppOptions.h"

using namespace engine;

TEST(AppOptions, ReadsEveryOption) {
    AppOptions o;
    std::string error;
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
    EXPECT_FALSE(defaults.seedGiven);
    EXPECT_EQ(defaults.multisamples, kDefaultMultisamples);
}

TEST(AppOptions, RejectsBadInputInOneLineAndChangesNothing) {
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
        o.scene = "kept";
        std::string error;
        EXPECT_FALSE(ParseAppOptions(args, o, error));
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(error.find('\n'), std::string::npos);
        EXPECT_EQ(o.scene, "kept");
        EXPECT_EQ(o.width, 1280);
    }
}
