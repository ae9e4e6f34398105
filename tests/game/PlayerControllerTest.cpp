// PlayerController: the one-time wiring, the fixed stepping of the parts, and the death
// sequence with the tilt on real time and the death screen after it.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Player/EnvironmentScaner.h"
#include "PlayerFixture.h"
#include "Weapons/WeaponsManager.h"
#include "engine/math/Math.h"
#include "engine/tween/TweenSystem.h"

using gametest::PlayerRun;

namespace {

using Journal = std::vector<std::string>;

struct SpyMove : PlayerMove {
    explicit SpyMove(Journal* j) : journal(j) {}
    void Tick() override {
        journal->push_back("move.Tick");
        PlayerMove::Tick();
    }
    void FixedTick() override {
        journal->push_back("move.FixedTick");
        PlayerMove::FixedTick();
    }
    Journal* journal;
};

struct SpyScanner : EnvironmentScaner {
    explicit SpyScanner(Journal* j) : journal(j) {}
    void Tick() override {
        journal->push_back("scanner.Tick");
        EnvironmentScaner::Tick();
    }
    Journal* journal;
};

struct SpyWeapons : WeaponsManager {
    explicit SpyWeapons(Journal* j) : journal(j) {}
    void Tick() override {
        journal->push_back("weapons.Tick");
        WeaponsManager::Tick();
    }
    Journal* journal;
};

struct SpyHealth : PlayerHealth {
    explicit SpyHealth(Journal* j) : journal(j) {}
    void Tick() override {
        journal->push_back("health.Tick");
        PlayerHealth::Tick();
    }
    Journal* journal;
};

}  // namespace

TEST(PlayerController, StepsItsPartsInFixedOrderOnlyOnceInitialised) {
    Journal j;
    engine::Runtime runtime(gametest::Headless());
    engine::Engine& engine = runtime.GetEngine();
    engine::Ref<Quillo> player;
    engine.RegisterScene("S", [&](engine::Scene& s) {
        engine::GameObject& o = s.CreateObject("Player");
        o.AddComponent<engine::Rigidbody>().SetUseGravity(false);
        player = &o.AddComponent<Quillo>();
        // Found by type, wherever they sit on the object.
        o.AddComponent<SpyHealth>(&j);
        o.AddComponent<SpyWeapons>(&j);
        o.AddComponent<SpyScanner>(&j);
        o.AddComponent<SpyMove>(&j);
    });
    engine.LoadSceneNow("S");

    runtime.StepFrames(3, 0.02f);
    EXPECT_TRUE(j.empty());  // nothing is stepped before Init

    player->Init();
    const Journal frame{"move.Tick", "scanner.Tick", "weapons.Tick", "health.Tick"};
    auto then = [](Journal first, const Journal& more) {
        first.insert(first.end(), more.begin(), more.end());
        return first;
    };
    runtime.Step(0.02f);
    EXPECT_EQ(j, then({"move.FixedTick"}, frame));

    j.clear();
    runtime.Step(0.045f);  // two physics steps, then the frame
    EXPECT_EQ(j, then({"move.FixedTick", "move.FixedTick"}, frame));

    j.clear();
    engine.GetTime().SetTimeScale(0.0f);
    runtime.StepFrames(2, 0.02f);  // paused: frame steps go on, physics steps do not
    EXPECT_EQ(j, then(frame, frame));
}

TEST(PlayerController, InitWiresThePartsOnceFromTheDefinitionAndPlacesTheCharacter) {
    PlayerRun f;
    f.so.MaxHealth = 120;
    f.so.MoveSpeed = 6.5f;
    f.so.JumpPower = 4.0f;
    f.setup.spawn = {3.0f, 0.05f, -2.0f};
    f.Load();  // GameManager initialises the player, then the entry point calls Init again

    EXPECT_TRUE(f.player->IsInited());
    EXPECT_EQ(f.player->PlayerMoveService(), f.move.Get());
    EXPECT_EQ(f.player->PlayerHealthService(), f.health.Get());
    EXPECT_EQ(f.stats->PlayerSO(), &f.so);
    // One listener each: the parts were initialised once.
    EXPECT_EQ(f.stats->OnMoveSpeedChanged.ListenerCount(), 1u);
    EXPECT_EQ(f.stats->OnMaxHealthChanged.ListenerCount(), 1u);
    EXPECT_EQ(f.hud->JumpButtonClickEvent.ListenerCount(), 1u);

    EXPECT_EQ(f.move->Speed(), 6.5f);
    EXPECT_EQ(f.move->JumpForce(), 4.0f);
    EXPECT_EQ(f.health->Health(), 120);
    EXPECT_EQ(f.HealthText(), "120/120");
    EXPECT_EQ(f.stats->DamageResistance(), 0.0f);

    EXPECT_EQ(f.player->transform().Position(), f.setup.spawn);
    EXPECT_FALSE(f.body->IsKinematic());
    EXPECT_TRUE(f.body->FreezeRotation());
    EXPECT_EQ(gametest::WarningCount(f.log()), 0u);
}

TEST(PlayerController, TheLevelUpEffectPlaysAndStops) {
    PlayerRun f;
    f.Load();
    engine::ParticleEffect& fx = *f.parts.levelUpEffect;
    EXPECT_FALSE(fx.IsEmitting());
    f.player->ShowLevelUPVFX(true);
    EXPECT_TRUE(fx.IsEmitting());
    f.player->ShowLevelUPVFX(false);
    EXPECT_FALSE(fx.IsEmitting());
    f.player->ShowLevelUPVFX(false);
    EXPECT_FALSE(fx.IsEmitting());
}

namespace {

// Records the death sequence: each step with the camera in use, the tweens running and the
// deaths reported at that moment.
struct DeathRun : PlayerRun {
    DeathRun() {
        Load();
        Frames(10);
        engine::TweenSystem& tweens = runtime.GetTweens();
        auto note = [this, &tweens](const std::string& what) {
            journal.push_back(what + " cam=" + cameras->ActiveCamera()->gameObject().GetName() + " tweens=" +
                              std::to_string(tweens.ActiveCount()) + " deaths=" + std::to_string(Deaths()));
        };
        gameManager->OnGameOver.AddListener([note] { note("over"); });
        gameManager->OnGamePaused.AddListener([note](bool p) { note(p ? "pause" : "resume"); });
        baseTweens = tweens.ActiveCount();
    }
    bool DeathScreenShown() { return deadUI->_Canvas->ActiveSelf(); }
    std::size_t baseTweens = 0;
};

}  // namespace

TEST(PlayerDeath, EventCameraResumeTiltThenTheDeathScreenThreeRealSecondsLaterWhilePaused) {
    DeathRun f;
    f.gameManager->SetPauseGame(true);  // a death while paused still resumes the game
    f.journal.clear();
    const std::string base = "tweens=" + std::to_string(f.baseTweens);

    f.health->TakeDamage(1000);
    EXPECT_EQ(f.journal, (std::vector<std::string>{"over cam=CM Run " + base + " deaths=0",
                                                   "resume cam=CM GameOver " + base + " deaths=0"}));
    // The tilt has started and the death is reported right after it.
    EXPECT_EQ(f.runtime.GetTweens().ActiveCount(), f.baseTweens + 1);
    EXPECT_EQ(f.Deaths(), 1);
    EXPECT_EQ(f.engine.GetTime().TimeScale(), 1.0f);

    // Paused again a second in: the tilt runs on real time all the same.
    f.Frames(8, 0.125f);
    f.gameManager->SetPauseGame(true);
    f.Frames(15, 0.125f);
    EXPECT_FALSE(f.DeathScreenShown());
    f.Frames(1, 0.125f);  // 3 s of real time since the death
    EXPECT_TRUE(f.DeathScreenShown());
    EXPECT_FALSE(f.deadUI->_RecrodScreen->ActiveSelf());

    // The body lies with its x angle 90 degrees lower, in the container that kept its facing.
    const glm::quat expected = engine::math::EulerToQuat({-90.0f, 0.0f, 0.0f});
    EXPECT_LT(engine::math::AngleBetween(f.parts.vis->LocalRotation(), expected), 1e-3f);
}

TEST(PlayerDeath, RunsOnlyOnce) {
    DeathRun f;
    f.health->TakeDamage(1000);
    f.Frames(4, 0.125f);
    const std::size_t tweens = f.runtime.GetTweens().ActiveCount();
    f.journal.clear();

    f.health->TakeDamage(1000);
    f.player->OnDie();
    EXPECT_TRUE(f.journal.empty());
    EXPECT_EQ(f.runtime.GetTweens().ActiveCount(), tweens);
    EXPECT_EQ(f.Deaths(), 1);
    f.Frames(30, 0.125f);
    EXPECT_TRUE(f.DeathScreenShown());
}

TEST(PlayerDeath, LeavingTheRunDuringTheTiltEndsItWithoutReachingTheDeathScreen) {
    DeathRun f;
    f.health->TakeDamage(1000);
    f.Frames(8, 0.125f);
    f.hud->PressButtonHome();
    f.Frames(40, 0.125f);  // well past the end of the tilt
    EXPECT_EQ(f.engine.ActiveScene().Name(), "Lobby");
    EXPECT_FALSE(f.deadUI);
    EXPECT_EQ(f.runtime.GetTweens().ActiveCount(), 0u);
}
