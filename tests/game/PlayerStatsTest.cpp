// PlayerStats: the stat operations and their events, the chest price, the level curve and
// the handing over of chosen items.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "Artifacts/ArtifactSO.h"
#include "GameFixture.h"
#include "Scrolls/ScrollSO.h"
#include "Weapons/WeaponSO.h"

using gametest::RunFixture;
using gametest::RunSetup;

namespace {

using Raised = std::vector<std::pair<std::string, float>>;

// Listens to all fourteen events, recording which one was raised with what.
void RecordAll(PlayerStats& s, Raised& out) {
    // Wraps a listener for the events that carry an int. The cast to float lets both kinds share
    // one list, and the whole numbers compared through it (250, 1, 2) are exact as floats. The
    // list is held by reference, so the tests declare it before the fixture and it is destroyed
    // after it.
    auto i = [&out](const char* name) {
        return [&out, name](int v) { out.emplace_back(name, static_cast<float>(v)); };
    };
    auto f = [&out](const char* name) { return [&out, name](float v) { out.emplace_back(name, v); }; };
    s.OnMaxHealthChanged.AddListener(i("MaxHealth"));
    s.OnMoveSpeedChanged.AddListener(f("MoveSpeed"));
    s.OnMaxDamageResistChanged.AddListener(f("DamageResist"));
    s.OnAttackDamageChanged.AddListener(f("AttackDamage"));
    s.OnAttackSpeedChanged.AddListener(f("AttackSpeed"));
    s.OnCriticalChanceChanged.AddListener(f("CriticalChance"));
    s.OnCriticalMultiplierChanged.AddListener(f("CriticalMultiplier"));
    s.OnJumpPowerChanged.AddListener(f("JumpPower"));
    s.OnHealthRegenChanged.AddListener(f("HealthRegen"));
    s.OnLuckChanged.AddListener(f("Luck"));
    s.OnChestOpenCostChanged.AddListener(i("ChestOpenCost"));
    s.OnCurrentExpChanged.AddListener(f("CurrentExp"));
    s.OnKillsCountChanges.AddListener(i("KillsCount"));
    s.OnVampirismChanceChanged.AddListener(f("VampirismChance"));
}

struct TestWeapon : WeaponSO {};
struct TestScroll : ScrollSO {
    void Apply(PlayerStats&, Rarity, int) const override {}
};
struct TestArtifact : ArtifactSO {};
// Derives from the base directly, so it is neither weapon, scroll nor artifact and is reported as
// an unknown type.
struct OtherItem : EntitySO {};

}  // namespace

TEST(PlayerStats, EachOperationClampsStoresAndRaisesOnlyItsOwnEventEveryTime) {
    // One operation per row. `expected` is the value after clamping and is checked twice, against
    // the event's argument and against what `read` returns, so a clamp applied to only one of them
    // fails.
    struct Row {
        const char* event;
        std::function<void(PlayerStats&)> apply;
        std::function<float(const PlayerStats&)> read;
        float expected;
    };
    // Resistance is held between 0 and 0.9 (0.95 gives 0.9, as a float 0.899999976), critical
    // chance and vampirism between 0 and 1. Attack damage and luck let negative values through: -3
    // and -5 come back unchanged.
    const std::vector<Row> rows{
        {"MaxHealth", [](PlayerStats& s) { s.SetMaxHealth(250); },
         [](auto& s) { return float(s.MaxHealthHP()); }, 250},
        {"MoveSpeed", [](PlayerStats& s) { s.SetMoveSpeed(7.5f); }, [](auto& s) { return s.MoveSpeed(); },
         7.5f},
        {"DamageResist", [](PlayerStats& s) { s.SetMaxDamageResistance(0.95f); },
         [](auto& s) { return s.DamageResistance(); }, 0.899999976f},
        {"DamageResist", [](PlayerStats& s) { s.SetMaxDamageResistance(-1.0f); },
         [](auto& s) { return s.DamageResistance(); }, 0.0f},
        {"AttackDamage", [](PlayerStats& s) { s.SetAttackDamage(-3.0f); }, [](auto& s) { return s.Damage(); },
         -3.0f},
        {"AttackSpeed", [](PlayerStats& s) { s.SetAttackSpeed(1.01f); },
         [](auto& s) { return s.AttackSpeed(); }, 1.01f},
        {"CriticalChance", [](PlayerStats& s) { s.SetCriticalChance(1.5f); },
         [](auto& s) { return s.CritChance(); }, 1.0f},
        {"CriticalChance", [](PlayerStats& s) { s.SetCriticalChance(-0.1f); },
         [](auto& s) { return s.CritChance(); }, 0.0f},
        {"CriticalMultiplier", [](PlayerStats& s) { s.SetCriticalMultiplier(3.0f); },
         [](auto& s) { return s.CritMultiplier(); }, 3.0f},
        {"JumpPower", [](PlayerStats& s) { s.SetJumpPower(6.0f); }, [](auto& s) { return s.JumpHeight(); },
         6.0f},
        {"HealthRegen", [](PlayerStats& s) { s.SetHealthRegen(3); },
         [](auto& s) { return float(s.RegenHP()); }, 3.0f},
        {"Luck", [](PlayerStats& s) { s.SetLuck(-5.0f); }, [](auto& s) { return s.Luck(); }, -5.0f},
        {"VampirismChance", [](PlayerStats& s) { s.SetVampirismChance(-0.2f); },
         [](auto& s) { return s.Vampirism(); }, 0.0f},
        {"VampirismChance", [](PlayerStats& s) { s.SetVampirismChance(1.2f); },
         [](auto& s) { return s.Vampirism(); }, 1.0f},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.event);
        Raised raised;
        RunFixture f;
        f.Load();
        RecordAll(*f.stats, raised);
        row.apply(*f.stats);
        row.apply(*f.stats);  // the same value again raises again
        // The whole list is compared, so an extra event from another stat, a missing repeat or an
        // unclamped value breaks the equality.
        EXPECT_EQ(raised, (Raised{{row.event, row.expected}, {row.event, row.expected}}));
        EXPECT_EQ(row.read(*f.stats), row.expected);
    }
}

TEST(PlayerStats, InitPricesTheFirstChestSilentlyAndHidesThePanel) {
    Raised raised;
    RunFixture f;
    RunSetup nothingInitialised;
    // With an empty init order, Load leaves the stats uninitialised, and the test can see the
    // state before Init: a price of 1, a visible panel and no player asset.
    nothingInitialised.initOrder.clear();
    f.Load(nothingInitialised);
    RecordAll(*f.stats, raised);
    EXPECT_EQ(f.stats->ChestOpenCost(), 1);
    EXPECT_TRUE(f.statsCanvas->ActiveSelf());
    EXPECT_EQ(f.stats->PlayerSO(), nullptr);

    f.stats->Init(f.playerSO);
    EXPECT_EQ(f.stats->ChestOpenCost(), 30);
    EXPECT_FALSE(f.statsCanvas->ActiveSelf());
    EXPECT_EQ(f.stats->PlayerSO(), &f.playerSO);
    EXPECT_TRUE(raised.empty());
}

TEST(PlayerStats, ChestPriceRisesGeometricallyAndSaturatesAtTheLargestInt) {
    std::vector<int> prices;
    RunFixture f;
    f.Load();
    f.stats->OnChestOpenCostChanged.AddListener([&prices](int p) { prices.push_back(p); });
    for (int i = 0; i < 300; ++i) f.stats->SetChestOpenCost();  // past the float overflow too
    ASSERT_EQ(prices.size(), 300u);
    // The values fit 30 x 1.45^n rounded up: 43.5 gives 44, 63.075 gives 64, 91.46 gives 92. The
    // rounding does not feed into the next price: 64 x 1.45 = 92.8 would have given 93.
    EXPECT_EQ(std::vector<int>(prices.begin(), prices.begin() + 10),
              (std::vector<int>{44, 64, 92, 133, 193, 279, 405, 587, 851, 1233}));
    for (std::size_t i = 1; i < 48; ++i) EXPECT_LT(prices[i - 1], prices[i]) << "chest " << i + 1;
    // 30 x 1.45^48 is about 1.67 billion, still below INT_MAX (2147483647). The next step, about
    // 2.42 billion, no longer fits and is held at the limit.
    EXPECT_LT(prices[47], INT_MAX);  // 48 chests paid
    for (std::size_t i = 48; i < prices.size(); ++i) EXPECT_EQ(prices[i], INT_MAX) << "chest " << i + 1;
    EXPECT_EQ(f.stats->ChestOpenCost(), INT_MAX);
}

TEST(PlayerStats, LevelCurveInSinglePrecision) {
    // Each level needs 1.2 times the one before, starting from 100. The digits beyond 120, 172.8
    // and so on are float rounding, and EXPECT_EQ allows no tolerance, so computing the curve in
    // another precision can fail here.
    const float need[] = {100.0f,     120.0000076f, 144.0f,     172.80002f,
                          207.36003f, 248.83206f,   298.59848f, 358.31818f};
    for (int level = 1; level <= 8; ++level)
        EXPECT_EQ(PlayerStats::ExpNeeded(level), need[level - 1]) << "level " << level;
    // 1.2f is slightly above 1.2, which puts the need of level 2 one float step above 120. The orb
    // counts in the next tests depend on it.
    EXPECT_GT(PlayerStats::ExpNeeded(2), 120.0f);
}

TEST(PlayerStats, OrbsOfTenRaiseOneLevelAtATimeAndKeepTheRest) {
    Raised raised;
    RunFixture f;
    f.Load();
    RecordAll(*f.stats, raised);
    for (int orb = 1; orb <= 10; ++orb) f.stats->AddExp(10.0f);
    // The tenth orb brings exactly 100, and meeting the need is enough. The event carries what is
    // left once the level is paid, so it reports 0, not 100.
    EXPECT_EQ(raised, (Raised{{"CurrentExp", 10},
                              {"CurrentExp", 20},
                              {"CurrentExp", 30},
                              {"CurrentExp", 40},
                              {"CurrentExp", 50},
                              {"CurrentExp", 60},
                              {"CurrentExp", 70},
                              {"CurrentExp", 80},
                              {"CurrentExp", 90},
                              {"CurrentExp", 0}}));
    EXPECT_EQ(f.stats->CurrentLevel(), 2);
    EXPECT_EQ(f.stats->ExpToNextLevel(), 120.0000076f);

    for (int orb = 1; orb <= 12; ++orb) f.stats->AddExp(10.0f);
    EXPECT_EQ(f.stats->CurrentLevel(), 2);  // 120 is just below the need
    EXPECT_EQ(f.stats->CurrentExp(), 120.0f);
    // The thirteenth orb makes 130, and 130 - 120.0000076 leaves 9.9999924, so the rounding
    // carries on into the next level.
    f.stats->AddExp(10.0f);
    EXPECT_EQ(f.stats->CurrentLevel(), 3);
    EXPECT_EQ(f.stats->CurrentExp(), 9.9999924f);
}

TEST(PlayerStats, OrbsNeededForEachLevel) {
    RunFixture f;
    f.Load();
    std::vector<int> reachedAt;  // reachedAt[i]: orbs that reached level i + 2
    for (int orb = 1; orb <= 100; ++orb) {
        const int before = f.stats->CurrentLevel();
        f.stats->AddExp(10.0f);
        // An orb of 10 is far below the smallest need of 100, so it raises one level at most. This
        // also keeps index i matched to level i + 2.
        ASSERT_LE(f.stats->CurrentLevel(), before + 1);
        if (f.stats->CurrentLevel() > before) reachedAt.push_back(orb);
    }
    // Leftovers shorten the next level. Level 3 starts with 9.9999924 and needs 144, so 14 orbs
    // (149.99999) are enough: 23 + 14 = 37. The 5.99999 left over then makes 17 orbs enough for
    // 172.80002: 37 + 17 = 54.
    EXPECT_EQ(reachedAt, (std::vector<int>{10, 23, 37, 54, 75, 100}));
}

TEST(PlayerStats, OneLargeGainRaisesSeveralLevelsAndRaisesItsEventOnce) {
    Raised raised;
    RunFixture f;
    f.Load();
    RecordAll(*f.stats, raised);
    // 230 pays 100 for level 1 and 120.0000076 for level 2, leaving the same 9.9999924 that single
    // orbs arrive at. Listeners do not see the 130 in between.
    f.stats->AddExp(230.0f);
    EXPECT_EQ(f.stats->CurrentLevel(), 3);
    EXPECT_EQ(f.stats->CurrentExp(), 9.9999924f);
    EXPECT_EQ(raised, (Raised{{"CurrentExp", 9.9999924f}}));
}

TEST(PlayerStats, ExperienceThatIsNotFiniteIsRefused) {
    Raised raised;
    RunFixture f;
    f.Load();
    f.stats->AddExp(30.0f);
    RecordAll(*f.stats, raised);
    // Infinity stays infinity whatever need is subtracted, and NaN compares false with every
    // number, so neither would leave a usable remainder.
    f.stats->AddExp(std::numeric_limits<float>::infinity());
    f.stats->AddExp(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(f.stats->CurrentExp(), 30.0f);
    EXPECT_EQ(f.stats->CurrentLevel(), 1);
    EXPECT_TRUE(raised.empty());
    EXPECT_EQ(f.log().CountLines(engine::LogLevel::Warning,
                                 "PlayerStats: experience that is not a finite number is ignored"),
              2u);
}

TEST(PlayerStats, AddKillCountsAndRaisesTheNewCount) {
    Raised raised;
    RunFixture f;
    f.Load();
    RecordAll(*f.stats, raised);
    f.stats->AddKill();
    f.stats->AddKill();
    EXPECT_EQ(raised, (Raised{{"KillsCount", 1}, {"KillsCount", 2}}));
    EXPECT_EQ(f.stats->KillsCount(), 2);
}

TEST(PlayerStats, ApplyStatLogsTheAssetNameAndReportsNothingWithoutAnInventory) {
    // The log line names the asset, not the item's shown name.
    TestWeapon weapon;
    weapon.name = "sword_asset";
    weapon.EntityName = "Sword";
    TestScroll scroll;
    scroll.name = "scroll_of_speed";
    scroll.EntityName = "Hyperspeed";
    TestArtifact artifact;
    artifact.name = "old_coin";
    artifact.EntityName = "Old Coin";
    OtherItem other;
    other.name = "odd_thing";
    other.EntityName = "Odd Thing";
    struct Row {
        const EntitySO* item;
        bool unknown;
    };
    for (const Row& row :
         {Row{&weapon, false}, Row{&scroll, false}, Row{&artifact, false}, Row{&other, true}}) {
        SCOPED_TRACE(row.item->name);
        RunFixture f;
        f.Load();
        // Drops the lines written during Load, because the captured lines must match the expected
        // ones exactly.
        f.log().ClearCaptured();
        f.stats->ApplyStat(row.item, Rarity::Rare);
        std::vector<engine::LogLine> expected{{engine::LogLevel::Info, "Applying stat: " + row.item->name}};
        // The test player carries no inventory: nothing can take the item.
        expected.push_back({engine::LogLevel::Warning, row.unknown
                                                           ? "Unknown content type"
                                                           : "PlayerStats: no inventory to take the item"});
        ASSERT_EQ(f.log().Captured().size(), expected.size());
        for (std::size_t i = 0; i < expected.size(); ++i) {
            EXPECT_EQ(f.log().Captured()[i].level, expected[i].level);
            EXPECT_EQ(f.log().Captured()[i].text, expected[i].text);
        }
        // Nothing was accepted, so nothing is reported.
        EXPECT_TRUE(f.analytics().events.empty());
    }

    RunFixture f;
    f.Load();
    // A null item is turned away before the info line, which would have to read its name.
    f.stats->ApplyStat(nullptr, Rarity::Common);
    EXPECT_TRUE(f.log().HasLine(engine::LogLevel::Warning, "PlayerStats: no item to apply"));
    EXPECT_EQ(f.log().CountLines(engine::LogLevel::Info, "Applying stat: "), 0u);
}

TEST(PlayerStats, ExperienceRedrawsTheHeadsUpDisplaysBarAndLevel) {
    RunFixture f;
    f.Load();
    engine::Slider& bar = *f.hud->_SliderProgress;
    engine::Text& level = *f.hud->_TextLevel;
    f.stats->AddExp(30.0f);  // 30 of 100: the bar rises towards 30 percent
    // Forty frames of 0.02 s give the bar 0.8 s to finish its rise.
    f.runtime.StepFrames(40, 0.02f);
    EXPECT_NEAR(bar.Value(), 30.0f, 1e-3f);
    EXPECT_EQ(level.GetText(), "LVL 1");
    f.stats->AddExp(100.0f);  // level 2 with 30 of 120 left: the bar drops to 25 percent at once
    // No frame is stepped before this check, so a drop animated like the rise would fail.
    EXPECT_NEAR(bar.Value(), 25.0f, 1e-3f);
    EXPECT_EQ(level.GetText(), "LVL 2");
}
