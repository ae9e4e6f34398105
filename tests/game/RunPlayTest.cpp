// A whole run of the real run scene, played headless for two minutes of game time at 60 frames
// per second by the game's pilot (content/Pilot.h): a finger on the joystick runs from the
// enemies and walks to the orbs, and every level-up screen is answered by pressing its first
// card. The run must bring enemies into play and kill some, put coins into the wallet, open and
// close a level-up screen, and never hold an enemy in the reserve and the active set at once.
//
// The checks do not depend on how the run goes, but a change of the game's balance can move
// every figure (the properties recorded at the end say where a run went).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "Enemies/CrowdManager.h"
#include "Enemies/EnemyBase.h"
#include "Installer/SampleSceneInstaller.h"
#include "MoneyManager/MoneyManager.h"
#include "Player/PlayerController.h"
#include "Player/PlayerHealth.h"
#include "Player/PlayerStats.h"
#include "SceneFixture.h"
#include "Sounds/SoundDirector.h"
#include "UI/LevelUpUI.h"
#include "content/Pilot.h"
#include "engine/core/Time.h"

using gametest::SceneFixture;

namespace {

constexpr float kFrame = 1.0f / 60.0f;
// Two minutes of game time; frames spent paused on a level-up screen do not count.
constexpr int kRunFrames = 120 * 60;
// A frame limit that a pilot stuck on a screen would reach.
constexpr int kFrameLimit = kRunFrames + 6000;
constexpr std::uint64_t kSeed = 20261227;

}  // namespace

TEST(RunPlay, TwoMinutesOfPilotedPlayKillEnemiesCollectCoinsAndAnswerLevelUps) {
    SceneFixture f(kSeed);
    f.engine.LoadSceneNow(content::kRunScene);
    SampleSceneInstaller& services = f.Get<SampleSceneInstaller>("SceneContext");
    CrowdManager& crowd = *services._CrowdManager;
    PlayerStats& stats = *services._PlayerStats;
    MoneyManager& wallet = *services._MoneyManager;
    LevelUpUI& screen = *services._LevelUpUI;
    PlayerHealth* health = services._PlayerController->gameObject().GetComponent<PlayerHealth>();
    ASSERT_NE(health, nullptr);
    content::Pilot pilot(f.runtime);
    pilot.Attach();
    const engine::Time& time = f.engine.GetTime();

    std::size_t mostActive = 0;
    int screensOpened = 0;
    bool wasOpen = false;
    int played = 0;
    int frames = 0;
    int deathFrame = -1;
    for (; played < kRunFrames && frames < kFrameLimit; ++frames) {
        const bool running = time.TimeScale() > 0.0f;
        f.Frames(1, kFrame);
        played += running ? 1 : 0;

        for (const engine::Ref<EnemyBase>& enemy : crowd.ActiveEnemies()) {
            ASSERT_TRUE(enemy) << "frame " << frames;
            ASSERT_FALSE(crowd.InReserve(*enemy)) << "an enemy in both sets at frame " << frames;
        }
        mostActive = std::max(mostActive, crowd.ActiveCount());
        if (screen.IsOpen() && !wasOpen) ++screensOpened;
        wasOpen = screen.IsOpen();
        if (deathFrame < 0 && health->IsDead()) deathFrame = frames;
    }
    RecordProperty("kills", stats.KillsCount());
    RecordProperty("coins", wallet.CuprumCoins());
    RecordProperty("level", stats.CurrentLevel());
    RecordProperty("deathFrame", deathFrame);  // -1: lived

    EXPECT_EQ(played, kRunFrames);
    EXPECT_GT(mostActive, 0u);
    EXPECT_GT(stats.KillsCount(), 0);
    EXPECT_GT(wallet.CuprumCoins(), 0);
    EXPECT_GT(screensOpened, 0);
    EXPECT_EQ(pilot.LevelUpsAnswered(), screensOpened);
    EXPECT_FALSE(screen.IsOpen());
    EXPECT_EQ(screen.WaitingLevelUps(), 0);
}
