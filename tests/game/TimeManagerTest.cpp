// TimeManager: the run clocks, their labels, pause and the end of the run.
#include <gtest/gtest.h>

#include <string>

#include "GameFixture.h"

using gametest::RunFixture;

namespace {

const glm::vec4 kWhite(1.0f, 1.0f, 1.0f, 1.0f);
const glm::vec4 kRed(1.0f, 0.0f, 0.0f, 1.0f);

}  // namespace

// Minutes are floored toward minus infinity and the seconds count up from there, so a negative
// time reads oddly but consistently: -0.5 is minute -1 plus 59.5 s, shown as "-1:59", and -65 is
// minute -2 plus 55 s, "-2:55".
TEST(TimeManager, ClockTextIsFlooredMinutesAndTwoDigitSeconds) {
    const struct {
        float t;
        const char* text;
    } rows[] = {{600.0f, "10:00"}, {0.0f, "0:00"},    {540.5f, "9:00"},   {59.5f, "0:59"},   {0.4f, "0:00"},
                {-0.5f, "-1:59"},  {-5.0f, "-1:55"}, {-65.0f, "-2:55"}, {3725.0f, "62:05"}};
    for (const auto& row : rows) EXPECT_EQ(TimeManager::FormatClock(row.t), row.text) << row.t;
}

TEST(TimeManager, ClocksShowTheValuesBeforeEachFramesAdvanceAndTheCountdownTurnsRedAtZero) {
    RunFixture f;
    f.Load();
    // Quarter seconds add up exactly in binary floating point, which lets the clock values be
    // compared with EXPECT_EQ over thousands of frames.
    f.Frames(1, 0.25f);
    EXPECT_EQ(f.timeLabel->GetText(), "10:00");
    EXPECT_EQ(f.timeLabel->GetColor(), kWhite);
    EXPECT_EQ(f.playTimeLabel->GetText(), "0:00");
    EXPECT_EQ(f.clocks->TimeFromStart(), 599.75f);
    EXPECT_EQ(f.clocks->PlayTime(), 0.25f);

    f.Frames(2399, 0.25f);  // this frame showed 0.25
    EXPECT_EQ(f.timeLabel->GetText(), "0:00");
    EXPECT_EQ(f.timeLabel->GetColor(), kWhite);
    f.Frames(1, 0.25f);  // showed exactly 0
    EXPECT_EQ(f.timeLabel->GetText(), "0:00");
    EXPECT_EQ(f.timeLabel->GetColor(), kRed);
    // 2421 frames have run by now. The last one showed the values after 2420: 600 - 605 = -5 on
    // the countdown and 605 s, "10:05", on the play time, which has since moved on to 605.25.
    f.Frames(20, 0.25f);  // showed -5
    EXPECT_EQ(f.timeLabel->GetText(), "-1:55");
    EXPECT_EQ(f.timeLabel->GetColor(), kRed);
    EXPECT_EQ(f.playTimeLabel->GetText(), "10:05");
    EXPECT_EQ(f.clocks->PlayTime(), 605.25f);
}

TEST(TimeManager, PausedClocksStandStill) {
    RunFixture f;
    f.Load();
    f.Frames(10, 0.1f);
    f.gameManager->SetPauseGame(true);
    const float countdown = f.clocks->TimeFromStart();
    const float played = f.clocks->PlayTime();
    // The labels trail the clocks by a frame, so one paused frame lets them catch up before their
    // texts are taken as the reference.
    f.Frames(1, 0.1f);
    const std::string shown = f.timeLabel->GetText();
    const std::string shownPlayed = f.playTimeLabel->GetText();
    f.Frames(100, 0.1f);
    EXPECT_EQ(f.clocks->TimeFromStart(), countdown);
    EXPECT_EQ(f.clocks->PlayTime(), played);
    EXPECT_EQ(f.timeLabel->GetText(), shown);
    EXPECT_EQ(f.playTimeLabel->GetText(), shownPlayed);

    f.gameManager->SetPauseGame(false);
    f.Frames(1, 0.1f);
    EXPECT_GT(f.clocks->PlayTime(), played);
}

TEST(TimeManager, TheEndOfTheRunStopsBothClocksForGood) {
    RunFixture f;
    f.Load();
    // The last of these frames showed 592.75 and 7.25, then advanced the clocks to 592.5 and 7.5.
    f.Frames(30, 0.25f);
    f.gameManager->GameOver();
    // Where 30 quarter seconds left them; the labels still show the frame before the last.
    EXPECT_EQ(f.clocks->TimeFromStart(), 592.5f);
    EXPECT_EQ(f.clocks->PlayTime(), 7.5f);
    EXPECT_EQ(f.timeLabel->GetText(), "9:52");
    EXPECT_EQ(f.playTimeLabel->GetText(), "0:07");
    // Nothing starts them again: frames at full speed, a pause and its end, a second end of
    // the run.
    f.Frames(20, 0.25f);
    f.gameManager->SetPauseGame(true);
    f.Frames(5, 0.25f);
    f.gameManager->SetPauseGame(false);
    f.gameManager->GameOver();
    f.Frames(20, 0.25f);
    // The game clock runs at full speed here, so the clocks are held by the end of the run and not
    // by a time scale of 0.
    EXPECT_EQ(f.engine.GetTime().TimeScale(), 1.0f);
    EXPECT_EQ(f.clocks->TimeFromStart(), 592.5f);
    EXPECT_EQ(f.clocks->PlayTime(), 7.5f);
    EXPECT_EQ(f.timeLabel->GetText(), "9:52");
    EXPECT_EQ(f.playTimeLabel->GetText(), "0:07");
}
