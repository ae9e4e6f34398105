/*
 * Checks the engine's log: which lines its capture buffer keeps, how lookups match them, and what
 * reaches stderr. The constructor's flag decides the stderr output, while capturing is switched on
 * and off separately, so a quiet log can still be inspected.
 */
#include <gtest/gtest.h>
#include <spdlog/spdlog.h>

#include <string>

#include "engine/core/Log.h"

namespace engine {
namespace {

TEST(LogTest, CapturesLinesWithTheirLevelOnlyWhileCapturing) {
    Log log(false);
    log.Info("before capture");
    log.StartCapture();
    log.Info("loaded");
    log.Warning("missing asset");
    log.Warning("missing asset");
    log.StopCapture();
    log.Warning("after capture");

    // One info line and two equal warnings: repeats are stored separately, not merged. The assert
    // stops the test on a wrong count, before element 0 is indexed.
    ASSERT_EQ(log.Captured().size(), 3u);
    EXPECT_EQ(log.Captured()[0].level, LogLevel::Info);
    EXPECT_EQ(log.Captured()[0].text, "loaded");
    EXPECT_TRUE(log.HasLine(LogLevel::Warning, "missing asset"));
    EXPECT_FALSE(log.HasLine(LogLevel::Info, "missing asset"));
    // A lookup compares the whole text, so a prefix of a captured line does not match.
    EXPECT_FALSE(log.HasLine(LogLevel::Warning, "missing"));
    EXPECT_FALSE(log.HasLine(LogLevel::Info, "before capture"));
    EXPECT_FALSE(log.HasLine(LogLevel::Warning, "after capture"));
    EXPECT_EQ(log.CountLines(LogLevel::Warning, "missing asset"), 2u);
    EXPECT_EQ(log.CountLines(LogLevel::Info, "missing asset"), 0u);

    log.ClearCaptured();
    EXPECT_TRUE(log.Captured().empty());
}

TEST(LogTest, WritesTextToStderrExactlyAsGiven) {
    // Text that a formatter would read as placeholders or printf directives.
    const std::string text = "value {} {0} {:>8} %s %d 100%";
    testing::internal::CaptureStderr();
    {
        // The inner scope destroys the log before stderr is read back, so output flushed as late
        // as its destruction is still seen.
        Log log(true);
        log.StartCapture();
        log.Info(text);
        log.Warning("second " + text);
        EXPECT_TRUE(log.HasLine(LogLevel::Info, text));
    }
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find(text + "\n"), std::string::npos) << err;
    EXPECT_NE(err.find("second " + text + "\n"), std::string::npos) << err;
    EXPECT_NE(err.find("warning"), std::string::npos) << err;
}

TEST(LogTest, QuietLogWritesNothingToStderr) {
    testing::internal::CaptureStderr();
    {
        Log log(false);
        log.Warning("hidden");
    }
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST(LogTest, LogsAreIndependentOfSpdlogsRegistry) {
    auto defaultBefore = spdlog::default_logger();
    // Two logs at once would clash if they were registered under a name.
    Log first(true);
    // spdlog throws when a name is registered twice, so constructing the second log is itself part
    // of the check.
    Log second(true);
    EXPECT_EQ(spdlog::get("velmarsh"), nullptr);
    EXPECT_EQ(spdlog::default_logger(), defaultBefore);
}

}  // namespace
}  // namespace engine
