// PlayerHealth: damage with resistance, regeneration, life steal, and a death that nothing
// undoes.
#include <gtest/gtest.h>

#include <memory>
#include <variant>

#include "PlayerFixture.h"

using gametest::PlayerRun;
using gametest::ScriptedRandom;

namespace {

// Where the last copy of an effect was played: its parent (null for none).
engine::Transform* ParentOf(PlayerRun& f, const char* effect) {
    engine::GameObject* copy = f.Object(effect);
    return copy ? copy->transform().Parent() : nullptr;
}

}  // namespace

TEST(PlayerHealth, ResistanceTakesItsShareOffEveryHitRoundedHalfToEven) {
    PlayerRun f;
    f.Load();
    struct Case {
        float resistance;
        int damage;
        int loss;
    };
    const Case cases[] = {
        {0.0f, 10, 10}, {0.25f, 10, 8},  // 7.5 -> 8
        {0.25f, 6, 4},                   // 4.5 -> 4
        {0.5f, 7, 4},                    // 3.5 -> 4
        {0.5f, 5, 2},                    // 2.5 -> 2
        {0.9f, 10, 1},  {0.95f, 30, 3},  // held at 0.9: 3.0000007 -> 3
        {0.0f, 0, 0},   {0.0f, -20, 0},  // a negative hit heals nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.resistance << " x " << c.damage);
        f.stats->SetMaxHealth(100);  // back to full
        f.stats->SetMaxDamageResistance(c.resistance);
        f.health->TakeDamage(c.damage);
        EXPECT_EQ(f.health->Health(), 100 - c.loss);
        EXPECT_EQ(f.HealthText(), std::to_string(100 - c.loss) + "/100");
    }
}

TEST(PlayerHealth, AHitOfNoDamageStillSlowsPlaysTheEffectWhereItHappenedAndRefreshesTheBar) {
    PlayerRun f;
    f.Load();
    f.hud->_TextHealth->SetText("stale");
    EXPECT_EQ(f.Count("HitPlayer"), 0);
    f.health->TakeDamage(0);
    EXPECT_EQ(f.health->Health(), 100);
    EXPECT_EQ(f.move->SpeedCoef(), 0.3f);
    EXPECT_EQ(f.HealthText(), "100/100");
    EXPECT_EQ(f.Count("HitPlayer"), 1);
    EXPECT_EQ(ParentOf(f, "HitPlayer"), nullptr);
    EXPECT_EQ(f.Object("HitPlayer")->transform().Position(),
              f.player->transform().Position() + glm::vec3(0.0f, 1.5f, 0.0f));
}

TEST(PlayerHealth, RegeneratesEveryFiveSecondsOfPlayWhileHurtUpToTheMaximum) {
    PlayerRun f;
    f.Load();
    f.stats->SetHealthRegen(3);
    f.Frames(8, 0.25f);
    EXPECT_EQ(f.health->RegenTimer(), 0.0f);  // at full health the timer stands still

    f.health->TakeDamage(2);
    f.Frames(8, 0.25f);
    EXPECT_EQ(f.health->RegenTimer(), 2.0f);
    f.stats->SetMaxHealth(100);  // full again: the timer waits where it stands
    f.Frames(8, 0.25f);
    EXPECT_EQ(f.health->RegenTimer(), 2.0f);
    f.health->TakeDamage(2);  // 98; a hit does not reset the timer
    f.gameManager->SetPauseGame(true);
    f.Frames(8, 0.25f);  // nor does time pass while paused
    EXPECT_EQ(f.health->RegenTimer(), 2.0f);
    f.gameManager->SetPauseGame(false);

    f.Frames(12, 0.25f);
    EXPECT_EQ(f.health->RegenTimer(), 5.0f);
    EXPECT_EQ(f.health->Health(), 98);
    // A timer that has reached 5 heals on the next frame, paused or not: to 100, not 101.
    f.gameManager->SetPauseGame(true);
    f.Frames(1, 0.25f);
    EXPECT_EQ(f.health->Health(), 100);
    EXPECT_EQ(f.HealthText(), "100/100");
    EXPECT_EQ(f.health->RegenTimer(), 0.0f);
    EXPECT_EQ(ParentOf(f, "Heal"), &f.player->transform());  // the effect follows the character
}

TEST(PlayerHealth, LifeStealHealsOnlyWhenTheDrawIsBelowTheChanceAndRefreshesTheBar) {
    PlayerRun f;
    f.engine.SetRandom(std::make_unique<ScriptedRandom>(std::vector<float>{0.0f, 0.3f, 0.29f, 0.0f}));
    f.Load();
    f.health->TakeDamage(10);

    f.health->Vampirism();  // a chance of 0 never heals, not even on a draw of 0
    EXPECT_EQ(f.health->Health(), 90);
    EXPECT_EQ(f.Count("HealVampirism"), 0);

    f.stats->SetVampirismChance(0.3f);
    f.health->TakeDamage(0);  // refreshed bar, hit effect: the life-steal rolls leave both alone
    f.health->Vampirism();    // 0.3 is not below 0.3
    EXPECT_EQ(f.health->Health(), 90);
    f.hud->_TextHealth->SetText("stale");
    f.health->Vampirism();  // 0.29
    EXPECT_EQ(f.health->Health(), 91);
    EXPECT_EQ(f.HealthText(), "91/100");
    EXPECT_EQ(ParentOf(f, "HealVampirism"), &f.player->transform());

    f.stats->SetMaxHealth(100);
    f.health->Vampirism();  // at full health: the effect plays, health stays at the maximum
    EXPECT_EQ(f.health->Health(), 100);
    EXPECT_EQ(f.Count("HealVampirism"), 2);
}

TEST(PlayerHealth, AHitForTheRemainingHealthOrMoreKillsOnceAndNothingBringsTheCharacterBack) {
    for (int damage : {100, 5000}) {
        SCOPED_TRACE(damage);
        PlayerRun f;
        f.Load();
        int gameOvers = 0;
        f.gameManager->OnGameOver.AddListener([&gameOvers] { ++gameOvers; });
        f.health->TakeDamage(damage);
        EXPECT_TRUE(f.health->IsDead());
        EXPECT_EQ(f.health->Health(), 0);
        EXPECT_EQ(f.HealthText(), "0/100");

        // A maximum-health scroll, regeneration and life steal after death change nothing.
        f.stats->SetMaxHealth(150);
        f.stats->SetHealthRegen(5);
        f.stats->SetVampirismChance(1.0f);
        f.health->Vampirism();
        f.Frames(40, 0.25f);
        f.health->TakeDamage(10);
        EXPECT_EQ(f.health->Health(), 0);
        EXPECT_TRUE(f.health->IsDead());
        EXPECT_EQ(f.HealthText(), "0/150");
        EXPECT_EQ(f.Count("HealVampirism"), 0);
        EXPECT_EQ(f.Count("Heal"), 0);
        EXPECT_EQ(gameOvers, 1);
        EXPECT_EQ(f.Deaths(), 1);
    }
}

TEST(PlayerHealth, TheDeathReportCarriesThePlayTimeBucketedOnce) {
    PlayerRun f;
    f.Load();
    f.Frames(280, 0.25f);  // 70 s of play: the bucket 180 (bucketed twice it would read 300)
    f.health->TakeDamage(1000);
    ASSERT_EQ(f.Deaths(), 1);
    const engine::AnalyticsEvent& e = f.analytics().events.back();
    ASSERT_EQ(e.name, "player_dead");
    ASSERT_EQ(e.params.size(), 1u);
    EXPECT_EQ(e.params[0].first, "playtime_seconds");
    EXPECT_EQ(std::get<float>(e.params[0].second), 180.0f);
}
