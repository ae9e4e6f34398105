// The stats panel: shown on every pause with the stats of that moment, hidden on resume, one row
// per stat by position.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "Player/StatUI.h"
#include "PlayerFixture.h"

using gametest::PlayerRun;
using gametest::PlayerRunSetup;

namespace {

using Rows = std::vector<std::pair<std::string, std::string>>;

Rows Read(PlayerStats& stats) {
    Rows rows;
    for (StatUI* row : stats.gameObject().GetComponentsInChildren<StatUI>(true))
        rows.emplace_back(row->_TextName->GetText(), row->_TextValue->GetText());
    return rows;
}

// A panel of count bare rows under the stat block, each row's labels reading "-".
PlayerRunSetup PanelOf(int count) {
    PlayerRunSetup s;
    s.statsPanel = [count](engine::Scene& scene, PlayerStats& stats) {
        engine::GameObject& panel = scene.CreateObject("Panel", &stats.transform());
        stats._Canvas = &panel;
        for (int i = 0; i < count; ++i) {
            engine::GameObject& row = scene.CreateObject("Row", &panel.transform());
            StatUI& ui = row.AddComponent<StatUI>();
            ui._TextName = &scene.CreateObject("Name", &row.transform()).AddComponent<engine::Text>();
            ui._TextValue = &scene.CreateObject("Value", &row.transform()).AddComponent<engine::Text>();
            ui._TextName->SetText("-");
            ui._TextValue->SetText("-");
        }
    };
    return s;
}

}  // namespace

TEST(StatsPanel, EveryPauseShowsTheStatsOfThatMomentAndEveryResumeHidesAndRewritesThem) {
    PlayerRun f;
    f.so.MaxHealth = 120;
    f.so.MoveSpeed = 6.5f;
    f.so.JumpPower = 4.0f;
    f.Load();
    engine::GameObject& panel = *f.stats->_Canvas;
    EXPECT_FALSE(panel.ActiveSelf());

    f.gameManager->SetPauseGame(true);
    EXPECT_TRUE(panel.ActiveSelf());
    EXPECT_EQ(Read(*f.stats), (Rows{{"Max Health HP", "120"},
                                    {"Regen HP", "0"},
                                    {"Move Speed", "6.5"},
                                    {"Damage Resistance", "0"},
                                    {"Damage", "10"},
                                    {"Attack Speed", "1"},
                                    {"Crit Chance", "0.05"},
                                    {"Crit Multiplier", "2"},
                                    {"Jump Height", "4"},
                                    {"Luck", "0"},
                                    {"Vampirism", "0"}}));

    // A change while the panel is open shows on the resume's rewrite, not before.
    f.stats->SetAttackSpeed(1.0f + 0.01f);
    EXPECT_EQ(Read(*f.stats)[5].second, "1");
    f.gameManager->SetPauseGame(false);
    EXPECT_FALSE(panel.ActiveSelf());
    EXPECT_EQ(Read(*f.stats)[5].second, "1.01");
}

TEST(StatsPanel, FillsAtMostAsManyRowsAsThereAreStats) {
    {
        PlayerRun f(PanelOf(9));  // the last two stats are not shown
        f.Load();
        f.gameManager->SetPauseGame(true);
        const Rows rows = Read(*f.stats);
        ASSERT_EQ(rows.size(), 9u);
        EXPECT_EQ(rows[8], (std::pair<std::string, std::string>{"Jump Height", "5"}));
    }
    {
        PlayerRun f(PanelOf(13));  // rows past the eleventh are left as authored
        f.Load();
        f.gameManager->SetPauseGame(true);
        const Rows rows = Read(*f.stats);
        ASSERT_EQ(rows.size(), 13u);
        EXPECT_EQ(rows[10], (std::pair<std::string, std::string>{"Vampirism", "0"}));
        EXPECT_EQ(rows[11], (std::pair<std::string, std::string>{"-", "-"}));
        EXPECT_EQ(rows[12], (std::pair<std::string, std::string>{"-", "-"}));
    }
}
