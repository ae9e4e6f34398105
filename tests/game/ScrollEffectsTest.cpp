// Scroll effects: the step of every scroll class for each rarity, the stat block's limits, the
// rarities without a step, and the eleven classes without an effect. Scrolls are made as the
// asset library makes them, from the class named in a file.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Player/PlayerHealth.h"
#include "PlayerFixture.h"
#include "Scrolls/ScrollSO.h"
#include "content/ItemAssets.h"

using gametest::PlayerRun;

namespace {

// The order is that of the four result columns in the rows below, which are read by the same
// index. Uncommon is left out because no scroll has a step for it, as the second test shows.
constexpr std::array<Rarity, 4> kStepRarities{Rarity::Common, Rarity::Rare, Rarity::Epic, Rarity::Legendary};

// The scroll of the named class, made by the scroll asset type.
std::shared_ptr<ScrollSO> MakeScroll(const std::string& className) {
    // The cast is not checked at run time and relies on this asset type making scrolls. A null
    // pointer stays null through it, which the first test asserts against.
    return std::static_pointer_cast<ScrollSO>(content::ScrollAssetType().Make(className, className));
}

// One stat of the stat block, set and read as a float.
struct Stat {
    // Goes through the stat block's own setter, so a start value is subject to whatever limit that
    // setter keeps.
    std::function<void(PlayerStats&, float)> set;
    std::function<float(const PlayerStats&)> read;
};
const Stat kAttackSpeed{[](PlayerStats& s, float v) { s.SetAttackSpeed(v); },
                        [](const PlayerStats& s) { return s.AttackSpeed(); }};
// The setter and the getter have different names but work on the same stat: a start of 0.88 set
// through the one is read back with its step through the other.
const Stat kResistance{[](PlayerStats& s, float v) { s.SetMaxDamageResistance(v); },
                       [](const PlayerStats& s) { return s.DamageResistance(); }};
const Stat kCritChance{[](PlayerStats& s, float v) { s.SetCriticalChance(v); },
                       [](const PlayerStats& s) { return s.CritChance(); }};
const Stat kCritMultiplier{[](PlayerStats& s, float v) { s.SetCriticalMultiplier(v); },
                           [](const PlayerStats& s) { return s.CritMultiplier(); }};
const Stat kJump{[](PlayerStats& s, float v) { s.SetJumpPower(v); },
                 [](const PlayerStats& s) { return s.JumpHeight(); }};
const Stat kVampirism{[](PlayerStats& s, float v) { s.SetVampirismChance(v); },
                      [](const PlayerStats& s) { return s.Vampirism(); }};
const Stat kMoveSpeed{[](PlayerStats& s, float v) { s.SetMoveSpeed(v); },
                      [](const PlayerStats& s) { return s.MoveSpeed(); }};
// The stat is a whole number, and the cast cuts off any fraction, so start values for this stat
// and for regeneration have to be whole.
const Stat kMaxHealth{[](PlayerStats& s, float v) { s.SetMaxHealth(static_cast<int>(v)); },
                      [](const PlayerStats& s) { return static_cast<float>(s.MaxHealthHP()); }};
const Stat kRegen{[](PlayerStats& s, float v) { s.SetHealthRegen(static_cast<int>(v)); },
                  [](const PlayerStats& s) { return static_cast<float>(s.RegenHP()); }};
const Stat kLuck{[](PlayerStats& s, float v) { s.SetLuck(v); }, [](const PlayerStats& s) { return s.Luck(); }};

// Every stat of the block, to see that a scroll changes its own only.
std::vector<float> AllStats(const PlayerStats& s) {
    // Damage is included although no row below changes it, so a scroll that touched it by mistake
    // would be noticed. The order only has to be the same for both snapshots being compared.
    return {static_cast<float>(s.MaxHealthHP()), s.MoveSpeed(), s.DamageResistance(), s.Damage(),
            s.AttackSpeed(), s.CritChance(), s.CritMultiplier(), s.JumpHeight(),
            static_cast<float>(s.RegenHP()), s.Vampirism(), s.Luck()};
}

}  // namespace

// Each row is tried at four rarities and two levels, and the result is compared exactly, without a
// tolerance. That is why the table holds values to nine digits: 1.0f plus a step of 0.01f is
// stored as 1.00999999f.
TEST(ScrollEffects, EachScrollAddsItsStepForTheRarityWithinTheStatsLimits) {
    // From a start value, the stored value after one pick at Common, Rare, Epic and Legendary.
    struct Row {
        const char* scroll;
        // A reference, so a row must name one of the constants above, which last as long as the
        // program. A temporary would be gone before the loop reads it.
        const Stat& stat;
        float start;
        std::array<float, 4> after;
    };
    // Several scrolls appear twice, with the second start near a limit or well above the first.
    // Critical chance from 0.97 gives 0.98, 0.99 and 1.0, then 1.01 is cut to 1.0. Attack speed
    // from 3 and critical multiplier from 40 still get their full step.
    const std::vector<Row> rows{
        {"ScrollAttackSpeed", kAttackSpeed, 1.0f, {1.00999999f, 1.01999998f, 1.02999997f, 1.03999996f}},
        {"ScrollAttackSpeed", kAttackSpeed, 3.0f, {3.00999999f, 3.01999998f, 3.02999997f, 3.03999996f}},
        {"ScrollDamageResistance", kResistance, 0.0f,
         {0.00999999978f, 0.0199999996f, 0.0299999993f, 0.0399999991f}},
        // Resistance stops at 0.9, not 0.92.
        {"ScrollDamageResistance", kResistance, 0.88f, {0.889999986f, 0.899999976f, 0.899999976f, 0.899999976f}},
        {"ScrollDamageResistance", kResistance, 0.9f, {0.899999976f, 0.899999976f, 0.899999976f, 0.899999976f}},
        {"ScrollSarcasm", kCritChance, 0.05f, {0.0600000024f, 0.0700000003f, 0.0799999982f, 0.0900000036f}},
        {"ScrollSarcasm", kCritChance, 0.97f, {0.980000019f, 0.99000001f, 1.0f, 1.0f}},
        {"ScrollFinalBoss", kCritMultiplier, 2.0f, {2.00999999f, 2.02999997f, 2.05999994f, 2.08999991f}},
        {"ScrollFinalBoss", kCritMultiplier, 40.0f, {40.0099983f, 40.0299988f, 40.0600014f, 40.0900002f}},
        {"ScrollFlight", kJump, 5.0f, {5.01000023f, 5.03000021f, 5.05999994f, 5.09000015f}},
        {"ScrollsVampirism", kVampirism, 0.0f, {0.00999999978f, 0.0299999993f, 0.0599999987f, 0.0799999982f}},
        {"ScrollsVampirism", kVampirism, 0.95f, {0.959999979f, 0.979999959f, 1.0f, 1.0f}},
        {"ScrollHyperspeed", kMoveSpeed, 5.0f, {5.07999992f, 5.0999999f, 5.1500001f, 5.19999981f}},
        {"ScrollGigaHealth", kMaxHealth, 100.0f, {105.0f, 110.0f, 115.0f, 120.0f}},
        {"ScrollHPRegen", kRegen, 0.0f, {1.0f, 2.0f, 3.0f, 4.0f}},
        {"ScrollMemeLuck", kLuck, 0.0f, {1.0f, 2.0f, 3.0f, 4.0f}},
        {"ScrollMemeLuck", kLuck, 150.0f, {151.0f, 152.0f, 153.0f, 154.0f}},
    };
    // One loaded run serves every row, so each pass has to put its stat back to the start before
    // it applies a scroll.
    PlayerRun run;
    run.Load();
    PlayerStats& stats = *run.stats;
    for (const Row& row : rows) {
        const std::shared_ptr<ScrollSO> scroll = MakeScroll(row.scroll);
        ASSERT_NE(scroll, nullptr) << row.scroll;
        for (std::size_t i = 0; i < kStepRarities.size(); ++i) {
            row.stat.set(stats, row.start);
            // Taken after the start value is set, so it holds that value together with whatever
            // the other stats are at this moment.
            std::vector<float> expected = AllStats(stats);
            // The step does not depend on the level: the first and the ninth pick add the same.
            for (int level : {1, 9}) {
                // Set again for each level so that the steps do not add up. Without it, a Common
                // luck scroll from 0 would read 1 at level 1 and then 2 at level 9.
                row.stat.set(stats, row.start);
                scroll->Apply(stats, kStepRarities[i], level);
                // The message prints the position in kStepRarities, not the rarity's own value: 1
                // means Rare.
                EXPECT_EQ(row.stat.read(stats), row.after[i])
                    << row.scroll << " from " << row.start << " rarity " << i << " level " << level;
            }
            // Nothing else changed.
            row.stat.set(stats, row.start);
            // The row's own stat is back at its start, so any difference from the first snapshot
            // is a change the scroll made to some other stat.
            std::vector<float> now = AllStats(stats);
            EXPECT_EQ(now, expected) << row.scroll;
        }
    }
    EXPECT_EQ(gametest::WarningCount(run.log()), 0u);
}

TEST(ScrollEffects, ARarityWithoutAStepWarnsAndChangesNothingAndScrollsWithoutEffectStaySilent) {
    PlayerRun run;
    run.Load();
    PlayerStats& stats = *run.stats;
    const std::vector<float> before = AllStats(stats);
    const std::vector<std::string> classes = content::ScrollAssetType().ClassNames();
    ASSERT_EQ(classes.size(), 21u);
    // The split goes by position: the first ten names must be the classes with an effect, the same
    // ten that the rows of the previous test cover. A class added to the list fails the size check
    // above, and the split then has to be looked at again.
    const std::vector<std::string> withEffect(classes.begin(), classes.begin() + 10);
    const std::vector<std::string> withoutEffect(classes.begin() + 10, classes.end());

    for (const std::string& name : withEffect) {
        // Uncommon is a named rarity for which these scrolls have no step. The other two are raw
        // numbers cast to the type, and they must end in the same warning.
        for (Rarity rarity : {Rarity::Uncommon, static_cast<Rarity>(-1), static_cast<Rarity>(5)}) {
            // Cleared before every pick, so the single warning counted below belongs to this one
            // call.
            run.log().ClearCaptured();
            MakeScroll(name)->Apply(stats, rarity, 1);
            EXPECT_TRUE(run.log().HasLine(engine::LogLevel::Warning, "Unknown rarity")) << name;
            EXPECT_EQ(gametest::WarningCount(run.log()), 1u) << name;
            EXPECT_EQ(AllStats(stats), before) << name;
        }
    }
    run.log().ClearCaptured();
    for (const std::string& name : withoutEffect) {
        // Seven values, from -1 to 5, for each of eleven classes make 77 picks. The log is cleared
        // only once before them, so a line from any pick is still there at the end.
        for (int r = -1; r <= 5; ++r) MakeScroll(name)->Apply(stats, static_cast<Rarity>(r), 1);
        EXPECT_EQ(AllStats(stats), before) << name;
    }
    // Stricter than counting warnings: no captured line of any level is accepted.
    EXPECT_TRUE(run.log().Captured().empty());
}

TEST(ScrollEffects, GigaHealthRefillsAHurtCharacterAndRegenRaisesItsEventAsAFloat) {
    std::vector<float> raised;  // before the run, whose teardown may still raise events
    PlayerRun run;
    run.Load();
    PlayerHealth& health = *run.health;
    health.TakeDamage(40);
    // Without a real loss of health, the refill below would prove nothing.
    ASSERT_LT(health.Health(), 100);
    MakeScroll("ScrollGigaHealth")->Apply(*run.stats, Rarity::Common, 1);
    EXPECT_EQ(run.stats->MaxHealthHP(), 105);
    // The Common step raises the maximum from 100 to 105 and the character ends at that full
    // value, not at its reduced health plus 5.
    EXPECT_EQ(health.Health(), 105);

    // Added after the health scroll and right before the regeneration one, so the list holds only
    // what this last pick raises.
    run.stats->OnHealthRegenChanged.AddListener([&raised](float v) { raised.push_back(v); });
    MakeScroll("ScrollHPRegen")->Apply(*run.stats, Rarity::Rare, 1);
    EXPECT_EQ(run.stats->RegenHP(), 2);
    // The Rare step takes regeneration from 0 to 2. The stat is read as a whole number while the
    // event carries 2.0f, and comparing the whole list also shows that it was raised exactly once.
    EXPECT_EQ(raised, std::vector<float>{2.0f});
}
