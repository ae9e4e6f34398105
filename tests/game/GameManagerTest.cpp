// GameManager: spawn placement, the pause protocol and resuming when the run scene is left.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "GameFixture.h"
#include "engine/core/Format.h"
#include "engine/core/Random.h"

using gametest::RunFixture;
using gametest::RunSetup;

namespace {

const glm::quat kIdentity(1.0f, 0.0f, 0.0f, 0.0f);

// Hands out a scripted index and records the ranges asked for.
struct ScriptedRandom : engine::Random {
    int RangeInt(int min, int maxExclusive) override {
        ranges.emplace_back(min, maxExclusive);
        return next;
    }
    int next = 0;
    std::vector<std::pair<int, int>> ranges;
};

void RecordPauses(RunFixture& f) {
    f.gameManager->OnGamePaused.AddListener([&f](bool pause) {
        f.journal.push_back(engine::Format("{0}@{1}", pause, f.engine.GetTime().TimeScale()));
    });
}

}  // namespace

TEST(GameManager, ListenersHearOfEveryPauseRequestBeforeTheTimeScaleChanges) {
    RunFixture f;
    f.Load();
    RecordPauses(f);
    f.gameManager->SetPauseGame(false);  // resuming a running game still raises
    f.gameManager->SetPauseGame(true);
    f.gameManager->SetPauseGame(true);
    EXPECT_EQ(f.engine.GetTime().TimeScale(), 0.0f);
    f.gameManager->SetPauseGame(false);  // one resume undoes two pauses
    EXPECT_EQ(f.journal, (std::vector<std::string>{"False@1", "True@1", "True@0", "False@0"}));
    EXPECT_EQ(f.engine.GetTime().TimeScale(), 1.0f);
}

TEST(GameManager, InitResumesAndPutsThePlayerAtTheSingleSpawnPointWithNoRotation) {
    RunFixture f;
    f.engine.GetTime().SetTimeScale(0.0f);  // the time scale outlives scene loads
    f.Load();  // the entry point lists GameManager before the player
    EXPECT_EQ(f.engine.GetTime().TimeScale(), 1.0f);
    EXPECT_EQ(f.player->transform().Position(), glm::vec3(3.0f, 1.0f, -2.0f));
    EXPECT_EQ(f.player->transform().Rotation(), kIdentity);
    // GameManager initialised the player first; the player's own entry then did nothing.
    EXPECT_EQ(f.player->initCalls, 2);
    EXPECT_TRUE(f.player->IsInited());
    EXPECT_EQ(f.stats->PlayerSO(), &f.playerSO);
    EXPECT_EQ(f.stats->ChestOpenCost(), 30);

    // A later Init of the player does not set up the stat block again.
    f.statsCanvas->SetActive(true);
    f.gameManager->Init();
    EXPECT_EQ(f.player->initCalls, 3);
    EXPECT_TRUE(f.statsCanvas->ActiveSelf());
}

TEST(GameManager, DrawsTheSpawnPointAmongThoseThatExist) {
    const std::vector<glm::vec3> points{{1, 0, 0}, {2, 0, 0}, {3, 0, 0}};
    for (int pick = 0; pick < 3; ++pick) {
        SCOPED_TRACE(pick);
        RunFixture f;
        auto random = std::make_unique<ScriptedRandom>();
        ScriptedRandom& r = *random;
        r.next = pick;
        f.engine.SetRandom(std::move(random));
        RunSetup setup;
        setup.spawnPoints = points;
        f.Load(setup);
        EXPECT_EQ(r.ranges, (std::vector<std::pair<int, int>>{{0, 3}}));
        EXPECT_EQ(f.player->transform().Position(), points[static_cast<std::size_t>(pick)]);
    }

    // An empty spawn point is skipped with a warning and takes no part in the draw.
    RunFixture f;
    auto random = std::make_unique<ScriptedRandom>();
    ScriptedRandom& r = *random;
    f.engine.SetRandom(std::move(random));
    RunSetup setup;
    setup.spawnPoints = {{5, 0, 0}};
    f.Load(setup);
    f.gameManager->_SpawnPoints.insert(f.gameManager->_SpawnPoints.begin(), nullptr);
    f.player->transform().SetPosition(glm::vec3(0.0f));
    f.gameManager->Init();
    EXPECT_EQ(r.ranges.back(), std::make_pair(0, 1));
    EXPECT_EQ(f.player->transform().Position(), glm::vec3(5, 0, 0));
    EXPECT_TRUE(f.log().HasLine(engine::LogLevel::Warning, "GameManager: spawn point 0 is empty; skipped"));
}

TEST(GameManager, WithNoSpawnPointThePlayerStaysWhereItStands) {
    RunFixture f;
    f.engine.GetTime().SetTimeScale(0.0f);
    RunSetup setup;
    setup.spawnPoints.clear();
    setup.initOrder = {"GameManager"};  // the player is initialised through GameManager only
    f.Load(setup);
    EXPECT_TRUE(f.log().HasLine(engine::LogLevel::Warning,
                                "GameManager: no spawn points; the player stays where it stands"));
    EXPECT_EQ(f.player->transform().Position(), setup.playerStart);
    EXPECT_EQ(f.player->transform().Rotation(), setup.playerStartRotation);
    EXPECT_EQ(f.engine.GetTime().TimeScale(), 1.0f);
    EXPECT_TRUE(f.player->IsInited());
}

TEST(GameManager, ThePlayersRigidBodyIsLeftDynamicAtTheSpawnPoint) {
    for (bool kinematicBefore : {false, true}) {
        SCOPED_TRACE(kinematicBefore);
        RunFixture f;
        RunSetup setup;
        setup.playerRigidbody = true;
        setup.playerKinematic = kinematicBefore;
        f.Load(setup);
        ASSERT_TRUE(f.body);
        EXPECT_FALSE(f.body->IsKinematic());
        EXPECT_EQ(f.body->Position(), glm::vec3(3.0f, 1.0f, -2.0f));
        EXPECT_EQ(f.body->Rotation(), kIdentity);
    }
}

TEST(GameManager, LeavingTheRunSceneResumesTheGame) {
    RunFixture f;
    f.Load();
    RecordPauses(f);
    f.gameManager->SetPauseGame(true);
    f.Frames(2);
    f.engine.LoadSceneNow("Other");
    EXPECT_FALSE(f.gameManager);
    EXPECT_EQ(f.journal, (std::vector<std::string>{"True@1", "False@0"}));
    EXPECT_EQ(f.engine.GetTime().TimeScale(), 1.0f);
}

TEST(GameManager, AskingForTheOpenOrAWaitingPausingScreenAgainDoesNothing) {
    RunFixture f;
    f.Load();
    RecordPauses(f);
    // The menu asked for twice, then closed once: the game runs again and nothing is left behind.
    f.hud->PressButtonOpenMenu();
    f.hud->PressButtonOpenMenu();
    EXPECT_EQ(f.gameManager->WaitingScreens(), 0u);
    f.hud->PressButtonCloseMenu();
    f.Frames(2);
    EXPECT_EQ(f.engine.GetTime().TimeScale(), 1.0f);
    EXPECT_EQ(f.gameManager->OpenScreen(), nullptr);
    EXPECT_EQ(f.journal, (std::vector<std::string>{"True@1", "False@0"}));

    // A screen that waits, asked for again, waits once; each opens once, in turn.
    using Turn = GameManager::ScreenTurn;
    GameManager& game = *f.gameManager;
    std::vector<std::string> opened;
    const auto open = [&opened, &game](const char* name) {
        return [&opened, &game, name] {
            opened.emplace_back(name);
            game.SetPauseGame(true);
        };
    };
    EXPECT_EQ(game.OpenPausingScreen(*f.settings, open("settings"), {}), Turn::OpensNow);
    EXPECT_EQ(game.OpenPausingScreen(*f.settings, open("settings"), {}), Turn::Refused);
    EXPECT_EQ(game.OpenPausingScreen(*f.chestUI, open("chest"), {}), Turn::Waits);
    EXPECT_EQ(game.OpenPausingScreen(*f.chestUI, open("chest"), {}), Turn::Refused);
    EXPECT_EQ(game.WaitingScreens(), 1u);
    game.ClosePausingScreen(*f.settings);
    f.Frames(1);
    EXPECT_EQ(game.OpenScreen(), f.chestUI.Get());
    game.ClosePausingScreen(*f.chestUI);
    f.Frames(1);
    EXPECT_EQ(opened, (std::vector<std::string>{"settings", "chest"}));
    EXPECT_EQ(f.engine.GetTime().TimeScale(), 1.0f);
}
