// Where the run plays its sounds: an enemy hit and its death, the character taking a blow, a
// pickup arriving and a level-up, each heard once.
#include <gtest/gtest.h>

#include <memory>

#include "EnemyFixture.h"
#include "Sounds/SoundDirector.h"
#include "Spawner/Coin.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/RecordingAudioBackend.h"

using gametest::EnemyFixture;

namespace {

struct SoundsRun : EnemyFixture {
    SoundsRun() {
        typeA.MoveSpeed = 0.0f;
        LoadEnemies({&typeA});
        rec.ClearCalls();
    }
    engine::RecordingAudioBackend& rec =
        engine::AudioSystem::Of(engine).UseBackend(std::make_unique<engine::RecordingAudioBackend>());
};

}  // namespace

TEST(GameSounds, AHitSoundsUnlessItKillsAndThenTheDeathAndTheCoinsArrivalSound) {
    SoundsRun f;
    EnemyBase& e = f.PutInPlayActivated({4.0f, 0.0f, 2.0f});
    e.TakeDamage(1);
    EXPECT_EQ(f.rec.StartCount("EnemyHit"), 1u);
    f.Frames(5);
    e.TakeDamage(f.typeA.MaxHealth);
    EXPECT_EQ(f.rec.StartCount("EnemyHit"), 1u);
    EXPECT_EQ(f.rec.StartCount("EnemyDeath"), 1u);
    // The dropped coin flies to the player within a second and a half.
    f.Frames(75);
    EXPECT_EQ(f.spawner->Coins().ActiveCount(), 0u);
    EXPECT_EQ(f.rec.StartCount("PickupCoin"), 1u);
    EXPECT_EQ(f.rec.StartCount("PlayerHit"), 0u);
}

TEST(GameSounds, ABlowToTheCharacterAndALevelUpEachSoundOnce) {
    SoundsRun f;
    f.health->TakeDamage(5);
    EXPECT_EQ(f.rec.StartCount("PlayerHit"), 1u);
    f.stats->AddExp(121.0f);  // one level
    f.Frames(1);
    EXPECT_EQ(f.rec.StartCount("LevelUp"), 1u);
}
