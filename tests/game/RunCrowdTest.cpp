// The run's crowd over a whole countdown of the real run scene: the authored list of enemy types
// fills a reserve big enough for the cap of 70 at ten minutes, and the enemies in play follow the
// cap all the way there. The pilot plays (it answers every level-up and runs from the enemies);
// the character is kept alive, so that the run lasts the ten minutes, by setting its maximum
// health again whenever it is down to half, which heals it fully.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "Enemies/CrowdManager.h"
#include "Enemies/EnemyBase.h"
#include "Enemies/EnemySO.h"
#include "Installer/SampleSceneInstaller.h"
#include "Player/PlayerController.h"
#include "Player/PlayerHealth.h"
#include "Player/PlayerStats.h"
#include "Spawner/SpawnManager.h"
#include "SceneFixture.h"
#include "TimeManager.h"
#include "content/EnemyDefinition.h"
#include "content/Pilot.h"
#include "content/Scenes.h"
#include "engine/core/Time.h"

using gametest::SceneFixture;

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr std::uint64_t kSeed = 20261227;
// The countdown's ten minutes, and a little beyond for the crowd to grow to the last cap.
constexpr float kCountdown = 600.0f;
constexpr float kPlayedSeconds = kCountdown + 2.0f;
// Enemies leave play all the time (too far, too long in play, killed) and come back one every
// second frame: following the cap, the crowd keeps within this many of it nearly all the time.
constexpr std::size_t kNear = 3;
constexpr double kShareNear = 0.85;
// Frames for that much play with the level-up screens on the way.
constexpr int kFrameLimit = static_cast<int>(kPlayedSeconds * 60.0f) + 12000;

}  // namespace

TEST(RunCrowd, TheReserveHoldsAHundredEnemiesOfEveryTypeInTheListsOrder) {
    SceneFixture f;
    f.engine.LoadSceneNow(content::kRunScene);
    f.Frames(1);  // the entry point has initialised the run; nothing is in play yet
    CrowdManager& crowd = *f.Get<SampleSceneInstaller>("SceneContext")._CrowdManager;
    ASSERT_EQ(crowd.ActiveCount(), 0u);
    const std::vector<const char*>& list = content::RunEnemyList();
    ASSERT_GE(crowd.ReserveCount(), 100u);
    ASSERT_EQ(crowd.ReserveCount(), list.size() * SpawnManager::kEnemiesPerType);

    // Place by place, ten of every entry of the list in turn; every type of the library is used.
    std::vector<const EnemyBase*> byPlace(crowd.ReserveCount(), nullptr);
    for (engine::Transform* root : f.engine.ActiveScene().Roots())
        if (const EnemyBase* e = root->gameObject().GetComponent<EnemyBase>(); e && crowd.InReserve(*e))
            byPlace.at(static_cast<std::size_t>(crowd.Reserve().PlaceOf(*e))) = e;
    std::set<std::string> types;
    std::size_t place = 0;
    for (const char* entry : list) {
        for (int n = 0; n < SpawnManager::kEnemiesPerType; ++n, ++place) {
            ASSERT_NE(byPlace[place], nullptr) << place;
            ASSERT_NE(byPlace[place]->GetEnemySO(), nullptr);
            EXPECT_EQ(byPlace[place]->GetEnemySO()->name, entry) << place;
        }
        types.insert(entry);
    }
    EXPECT_EQ(types.size(), content::Assets(f.engine.ActiveScene()).All<EnemySO>().size());
}

TEST(RunCrowd, TheEnemiesInPlayFollowTheCapToSeventyAtTheEndOfTheCountdown) {
    SceneFixture f(kSeed);
    f.engine.LoadSceneNow(content::kRunScene);
    SampleSceneInstaller& services = f.Get<SampleSceneInstaller>("SceneContext");
    CrowdManager& crowd = *services._CrowdManager;
    TimeManager& clocks = *services._TimeManager;
    PlayerStats& stats = *services._PlayerStats;
    PlayerHealth* health = services._PlayerController->gameObject().GetComponent<PlayerHealth>();
    ASSERT_NE(health, nullptr);
    content::Pilot pilot(f.runtime);
    pilot.SetRunSeconds(kPlayedSeconds + 60.0f);  // it stays in the run past the countdown
    pilot.Attach();

    // The most enemies in play while the cap held each value, the frames of play at it, and of
    // those the frames with the crowd close to it.
    std::map<int, std::size_t> mostAtCap;
    std::map<int, int> framesAtCap;
    std::map<int, int> framesNearCap;
    int frames = 0;
    for (; clocks.PlayTime() < kPlayedSeconds && frames < kFrameLimit; ++frames) {
        f.Frames(1, kFrame);
        if (health->Health() * 2 < stats.MaxHealthHP()) stats.SetMaxHealth(stats.MaxHealthHP());
        ASSERT_FALSE(health->IsDead()) << "frame " << frames;

        const int cap = CrowdManager::ActiveCap(clocks.PlayTime());
        // The crowd never grows past the cap (it may fall below it as enemies leave).
        ASSERT_LE(crowd.ActiveCount(), static_cast<std::size_t>(cap)) << "at " << clocks.PlayTime() << " s";
        std::size_t& most = mostAtCap[cap];
        most = std::max(most, crowd.ActiveCount());
        ++framesAtCap[cap];
        if (crowd.ActiveCount() + kNear >= static_cast<std::size_t>(cap)) ++framesNearCap[cap];
    }
    ASSERT_GE(clocks.PlayTime(), kPlayedSeconds) << "the run stalled after " << frames << " frames";
    EXPECT_LE(clocks.TimeFromStart(), 0.0f);

    // Every cap from 10 to 70 was reached while it held, and the crowd kept close to it.
    for (int cap = CrowdManager::kBaseActiveEnemies; cap <= CrowdManager::ActiveCap(kCountdown); ++cap) {
        ASSERT_TRUE(mostAtCap.contains(cap)) << cap;
        EXPECT_EQ(mostAtCap[cap], static_cast<std::size_t>(cap)) << "the crowd fell short of the cap " << cap;
        EXPECT_GE(static_cast<double>(framesNearCap[cap]), kShareNear * static_cast<double>(framesAtCap[cap])) << "the crowd lagged behind the cap " << cap;
    }
    EXPECT_EQ(CrowdManager::ActiveCap(kCountdown), 70);
    RecordProperty("frames", frames);
    RecordProperty("kills", stats.KillsCount());
    RecordProperty("level", stats.CurrentLevel());
}
