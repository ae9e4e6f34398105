// The death screen: the kill record kept in the preference store and the world rank.
#include <gtest/gtest.h>

#include <string>

#include "PlayerFixture.h"
#include "engine/core/Format.h"
#include "engine/services/PreferenceStore.h"
#include "engine/tween/TweenSystem.h"

using gametest::PlayerRun;

namespace {

// Plays a whole run in the constructor, so a test starts with the player dead and the death screen
// due. The record goes into the store before Load, the kills are added one by one, and the helpers
// then read labels, caption and stored record.
struct DeathScreen : PlayerRun {
    // A run that ends with kills, with record stored before it (none when negative).
    DeathScreen(int record, int kills) {
        if (record >= 0) runtime.GetPrefs().SetInt("RecordKills", record);
        Load();
        for (int i = 0; i < kills; ++i) stats->AddKill();
        health->TakeDamage(1000);
        Frames(24, 0.125f);  // the tilt, then the death screen
    }
    std::string Text(const engine::Ref<engine::Text>& label) { return label->GetText(); }
    bool Caption() { return deadUI->_NewRecondCaption->ActiveSelf(); }
    // The default of -1 tells a missing record from a stored 0, which a first run without kills is
    // expected to leave.
    int Stored() { return runtime.GetPrefs().GetInt("RecordKills", -1); }
};

}  // namespace

TEST(WorldRank, TheCurveAndItsTopPercentageWithTheTwoStepRounding) {
    struct Case {
        int kills;
        int rank;
        const char* percent;
    };
    // Up to 2000 kills the rank falls by 150 a kill, so 7 kills give 1000000 - 1050 = 998950. From
    // 100000 to 900000 it falls by 0.1125 a kill, and fractions go up: 899999 kills come to
    // 10000.1125 and rank 10001. Counts outside 0 to 1000000 stay at the end ranks.
    const Case cases[] = {
        {0, 1000000, "100.00"},   {7, 998950, "99.90"},  // 99.894997 alone would round to 99.89
        {1000, 850000, "85.00"},  {2000, 700000, "70.00"},   {2001, 699924, "69.99"}, {5000, 559466, "55.95"},
        {50000, 206311, "20.63"}, {100000, 100000, "10.00"}, {150000, 94375, "9.44"}, {899999, 10001, "1.00"},
        {900000, 10000, "1.00"},  {950000, 2155, "0.22"},    {1000000, 1, "0.00"},    {1500000, 1, "0.00"},
        {-3, 1000000, "100.00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kills);
        const int rank = DeadUI::WorldRank(c.kills);
        EXPECT_EQ(rank, c.rank);
        EXPECT_EQ(engine::Format("{0:F2}", DeadUI::TopPercent(rank)), c.percent);
    }
}

TEST(DeadUI, StartsHiddenAndShowsOnlyItsScreenAfterTheFall) {
    PlayerRun f;
    f.Load();
    EXPECT_FALSE(f.deadUI->_Canvas->ActiveSelf());
    EXPECT_FALSE(f.deadUI->_RecrodScreen->ActiveSelf());
    EXPECT_FALSE(f.deadUI->_NewRecondCaption->ActiveSelf());
    // Called without a death: only the canvas may appear, as the record screen waits for the
    // confirm button.
    f.deadUI->ShowDeadUI();
    EXPECT_TRUE(f.deadUI->_Canvas->ActiveSelf());
    EXPECT_FALSE(f.deadUI->_RecrodScreen->ActiveSelf());
}

TEST(DeadUI, ConfirmShowsTheOldBestTheRankAndACaptionForANewBest) {
    {
        // 55 kills give 1000000 - 55 * 150 = 991750, or 99.175 percent, shown as 99.18.
        DeathScreen f(40, 55);
        f.deadUI->PressButtonConfirm();
        EXPECT_TRUE(f.deadUI->_RecrodScreen->ActiveSelf());
        EXPECT_EQ(f.Text(f.deadUI->_TextBestResult), "Best: 40 Kills");
        EXPECT_TRUE(f.Caption());
        EXPECT_EQ(f.Text(f.deadUI->_TextKillsCount), "55");
        EXPECT_EQ(f.Text(f.deadUI->_TextWorldPosRating), "# 991750 Worldwide");
        EXPECT_EQ(f.Text(f.deadUI->_TextBetterThanPercent), "Top 99.18% of players");
        EXPECT_EQ(f.Stored(), 55);
        // The first press stored 55, so the second shows it as the best; the caption stays
        // although 55 no longer beats the record.
        f.deadUI->PressButtonConfirm();
        EXPECT_EQ(f.Text(f.deadUI->_TextBestResult), "Best: 55 Kills");
        EXPECT_TRUE(f.Caption());
    }
    {
        DeathScreen f(55, 55);  // equal to the record: no caption
        f.deadUI->PressButtonConfirm();
        EXPECT_FALSE(f.Caption());
        EXPECT_EQ(f.Stored(), 55);
    }
    {
        // A missing record reads as 0, which 0 kills do not beat, yet the 0 is stored.
        DeathScreen f(-1, 0);  // the first run, without a kill
        f.deadUI->PressButtonConfirm();
        EXPECT_EQ(f.Text(f.deadUI->_TextBestResult), "Best: 0 Kills");
        EXPECT_FALSE(f.Caption());
        EXPECT_EQ(f.Text(f.deadUI->_TextWorldPosRating), "# 1000000 Worldwide");
        EXPECT_EQ(f.Text(f.deadUI->_TextBetterThanPercent), "Top 100.00% of players");
        EXPECT_EQ(f.Stored(), 0);
    }
}

TEST(DeadUI, ANewBestIsKeptWhenThePlayerLeavesThroughReloadWithoutConfirming) {
    DeathScreen f(40, 55);
    bool completed = false;
    // Ten seconds outlast the test, so this tween can be gone only because the reload removed it,
    // and removal must not run the completion callback.
    f.runtime.GetTweens()
        .Float(
            *f.deadUI, [] { return 0.0f; }, [](float) {}, 1.0f, 10.0f)
        .OnComplete([&completed] { completed = true; });
    f.deadUI->PressButtonReload();
    EXPECT_EQ(f.runtime.GetTweens().ActiveCount(), 0u);
    EXPECT_FALSE(completed);
    f.Frames(1);
    EXPECT_EQ(f.engine.ActiveScene().Name(), "Lobby");
    EXPECT_EQ(f.Stored(), 55);

    DeathScreen worse(55, 30);  // a worse run leaves the best alone
    worse.deadUI->PressButtonReload();
    worse.Frames(1);
    EXPECT_EQ(worse.Stored(), 55);
}
