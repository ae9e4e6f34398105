// CrowdManager: the cap, activation around the player, the order of the reserve in play, the
// hiding, the clearing after the player's death, and that no enemy is ever in both sets.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <utility>
#include <vector>

#include "EnemyFixture.h"
#include "engine/core/Random.h"

using gametest::EnemyFixture;

namespace {

// Hands out the given points from InsideUnitSphere, then the origin, and counts the draws.
class ScriptedPoints : public engine::Random {
public:
    explicit ScriptedPoints(std::vector<glm::vec3> points, int* draws) : _points(std::move(points)), _draws(draws) {}
    glm::vec3 InsideUnitSphere() override {
        ++*_draws;
        return _next < _points.size() ? _points[_next++] : glm::vec3(0.0f);
    }

private:
    std::vector<glm::vec3> _points;
    std::size_t _next = 0;
    int* _draws;
};

}  // namespace

TEST(CrowdManager, TheCapIsTenPlusOnePerTenSecondsOfPlay) {
    const struct {
        float playTime;
        int cap;
    } rows[] = {{0.0f, 10}, {9.99f, 10}, {10.0f, 11}, {19.99f, 11}, {95.0f, 19}, {600.0f, 70}, {900.0f, 100}};
    for (const auto& r : rows) EXPECT_EQ(CrowdManager::ActiveCap(r.playTime), r.cap) << r.playTime;
}

TEST(CrowdManager, EnemiesComeIntoPlayInTheOrderTheyWereMadeTheFirstTypeFirst) {
    EnemyFixture f;
    // The crowd's first pass finds an empty reserve; the spawner fills it after.
    f.LoadEnemies({&f.typeA, &f.typeB}, {"Player", "Crowd", "Spawner", "Clocks"});
    const std::vector<EnemyBase*> made = f.ReserveInOrder();
    ASSERT_EQ(made.size(), 20u);
    for (std::size_t i = 0; i < made.size(); ++i) EXPECT_EQ(made[i]->GetEnemySO(), i < 10 ? &f.typeA : &f.typeB);

    // One activation every second frame, in the reserve's order.
    std::vector<EnemyBase*> activated;
    for (int frame = 0; frame < 20; ++frame) {
        f.Frames(1);
        for (EnemyBase* e : made)
            if (e->ActivationCount() == 1 && std::find(activated.begin(), activated.end(), e) == activated.end())
                activated.push_back(e);
    }
    ASSERT_EQ(activated.size(), 10u);
    for (std::size_t i = 0; i < activated.size(); ++i) EXPECT_EQ(activated[i], made[i]) << i;
    for (EnemyBase* e : activated) EXPECT_EQ(e->GetEnemySO(), &f.typeA);
}

TEST(CrowdManager, AnActivationTriesOneHundredRaysAndPutsTheEnemyWhereTheFirstHitIs) {
    int draws = 0;
    EnemyFixture f;
    // The first point's ray misses the small patch of ground; the second, the disc's centre, hits.
    f.engine.SetRandom(std::make_unique<ScriptedPoints>(std::vector<glm::vec3>{{0.9f, 0.0f, 0.9f}}, &draws));
    f.LoadEnemies({&f.typeA}, {"Player", "Spawner"}, false);
    engine::GameObject& patch = f.engine.ActiveScene().CreateObject("Patch");
    patch.AddComponent<engine::BoxCollider>(glm::vec3(4.0f, 1.0f, 4.0f));
    patch.transform().SetPosition({6.0f, -0.5f, 6.0f});

    EnemyBase* first = f.crowd->Reserve().Lowest();
    f.crowd->ActivateEnemy();
    EXPECT_EQ(draws, 2);
    ASSERT_TRUE(f.crowd->IsActive(*first));
    EXPECT_FALSE(f.crowd->InReserve(*first));
    EXPECT_EQ(first->transform().Position(), glm::vec3(6.0f, 0.0f, 6.0f));

    // With nothing under any point (the first enemy moved out of the way), 100 rays miss and the
    // enemy stays in the reserve.
    f.engine.Destroy(patch);
    f.Frames(1);
    first->transform().SetPosition({100.0f, 0.0f, 100.0f});
    draws = 0;
    EnemyBase* second = f.crowd->Reserve().Lowest();
    f.crowd->ActivateEnemy();
    EXPECT_EQ(draws, CrowdManager::kActivationTries);
    EXPECT_TRUE(f.crowd->InReserve(*second));
    EXPECT_EQ(f.crowd->ActiveCount(), 1u);
}

TEST(CrowdManager, ARemovedEnemyIsBackInTheReserveAfterAFifthOfASecondButStaysWhileePaused) {
    EnemyFixture f;
    f.LoadEnemies({&f.typeA});
    EnemyBase& e = f.PutInPlay({3.0f, 0.0f, 3.0f});
    f.crowd->DeactivateEnemy(e);
    EXPECT_FALSE(f.crowd->IsActive(e));
    EXPECT_FALSE(f.crowd->InReserve(e));
    f.Frames(9);  // 0.18 s
    EXPECT_FALSE(f.crowd->InReserve(e));
    EXPECT_TRUE(e.gameObject().ActiveSelf());
    f.Frames(2);
    EXPECT_TRUE(f.crowd->InReserve(e));
    EXPECT_FALSE(e.gameObject().ActiveSelf());

    EnemyBase& paused = f.PutInPlay({3.0f, 0.0f, 3.0f});
    f.crowd->DeactivateEnemy(paused);
    f.engine.GetTime().SetTimeScale(0.0f);
    f.Frames(50);
    EXPECT_FALSE(f.crowd->InReserve(paused));
    EXPECT_TRUE(paused.gameObject().ActiveSelf());
    f.engine.GetTime().SetTimeScale(1.0f);
    f.Frames(12);
    EXPECT_TRUE(f.crowd->InReserve(paused));
}

TEST(CrowdManager, RegisteringOrRemovingTwiceKeepsAnEnemyInTheReserveOnce) {
    EnemyFixture f;
    f.LoadEnemies({&f.typeA});
    EnemyBase& e = *f.crowd->Reserve().Lowest();
    f.crowd->RegisterEnemy(e);
    EXPECT_EQ(f.crowd->ReserveCount(), 10u);

    EnemyBase& played = f.PutInPlay({2.0f, 0.0f, 0.0f});
    f.crowd->DeactivateEnemy(played);
    f.crowd->DeactivateEnemy(played);
    f.Frames(15);
    EXPECT_TRUE(f.crowd->InReserve(played));
    EXPECT_EQ(f.crowd->ReserveCount(), 10u);
    EXPECT_EQ(played.Health(), f.typeA.MaxHealth);
}

TEST(CrowdManager, AStaleHideLeavesAnEnemyThatIsInPlayAgainAlone) {
    EnemyFixture f;
    f.LoadEnemies({&f.typeA});
    EnemyBase& e = f.PutInPlay({2.0f, 0.0f, 0.0f});
    f.crowd->DeactivateEnemy(e);   // first hide due in 0.2 s
    f.Frames(5);
    f.crowd->DeactivateEnemy(e);   // a second one, due 0.1 s after the first
    f.Frames(6);
    ASSERT_TRUE(f.crowd->InReserve(e));
    // The enemy is the lowest in the reserve again (it took its old place) and goes back in play.
    ASSERT_EQ(f.crowd->Reserve().Lowest(), &e);
    f.PutInPlay({2.0f, 0.0f, 0.0f});
    ASSERT_TRUE(f.crowd->IsActive(e));
    f.Frames(10);  // the second hide falls due
    EXPECT_TRUE(f.crowd->IsActive(e));
    EXPECT_FALSE(f.crowd->InReserve(e));
    EXPECT_TRUE(e.gameObject().ActiveSelf());
}

TEST(CrowdManager, WithAnEmptyReserveTheRoutineRunsAndActivatesNothing) {
    // The routine tries an activation as it starts and then every second frame, whether or not
    // the reserve holds anyone: a reserve filled after an even number of frames sees its first
    // enemy come in two frames later, after an odd number one frame later.
    for (const int emptyFrames : {30, 31}) {
        SCOPED_TRACE(emptyFrames);
        EnemyFixture f;
        f.LoadEnemies({&f.typeA}, {"Player", "Crowd", "Clocks"});  // the spawner has made nobody yet
        f.Frames(emptyFrames);
        EXPECT_TRUE(f.crowd->Monitoring());
        EXPECT_EQ(f.crowd->ActiveCount(), 0u);
        EXPECT_EQ(f.crowd->ReserveCount(), 0u);
        f.spawner->Init();
        ASSERT_EQ(f.crowd->ReserveCount(), 10u);
        const int wait = emptyFrames % 2 == 0 ? 2 : 1;
        f.Frames(wait - 1);
        EXPECT_EQ(f.crowd->ActiveCount(), 0u);
        f.Frames(1);
        EXPECT_EQ(f.crowd->ActiveCount(), 1u);
        f.Frames(1);
        EXPECT_EQ(f.crowd->ActiveCount(), 1u);  // and the next one a second frame after
        f.Frames(1);
        EXPECT_EQ(f.crowd->ActiveCount(), 2u);
    }
}

TEST(CrowdManager, WhilePausedTheRoutineFillsToTheCapAndThoseEnemiesStayAtScaleZeroAndHarmless) {
    int draws = 0;
    EnemyFixture f;
    // Every enemy is put down right on the player, within its reach: r = (-0.2, 0, -0.2)
    // cancels the disc's offset. (The pass in Init misses a hundred times: the ground comes
    // after the load.)
    f.engine.SetRandom(
        std::make_unique<ScriptedPoints>(std::vector<glm::vec3>(200, glm::vec3(-0.2f, 0.0f, -0.2f)), &draws));
    f.LoadEnemies({&f.typeA, &f.typeB}, {"Player", "Spawner", "Crowd", "Clocks"});
    f.gameManager->SetPauseGame(true);
    f.Frames(60);
    // The cap stays 10 (the play time stands still), and the routine has reached it.
    EXPECT_EQ(f.clocks->PlayTime(), 0.0f);
    ASSERT_EQ(f.crowd->ActiveCount(), 10u);
    for (const engine::Ref<EnemyBase>& e : f.crowd->ActiveEnemies()) {
        EXPECT_EQ(e->transform().LocalScale(), glm::vec3(0.0f));
        EXPECT_FALSE(e->Activated());
        EXPECT_LT(glm::length(e->transform().Position() - f.player->transform().Position()), 1.0f);
    }
    EXPECT_EQ(f.health->Health(), 100);

    // Their scale-in starts with the end of the pause: a second of play later (in frames of
    // exact length) they are in play.
    f.gameManager->SetPauseGame(false);
    f.Frames(7, 0.125f);
    EXPECT_EQ(f.health->Health(), 100);
    for (const engine::Ref<EnemyBase>& e : f.crowd->ActiveEnemies()) EXPECT_FALSE(e->Activated());
    f.Frames(1, 0.125f);
    for (const engine::Ref<EnemyBase>& e : f.crowd->ActiveEnemies()) {
        EXPECT_TRUE(e->Activated());
        EXPECT_EQ(e->transform().LocalScale(), glm::vec3(1.0f));
    }
}

TEST(CrowdManager, AfterThePlayersDeathEnemiesLeaveOnePerFrameAndNoneComesBack) {
    EnemyFixture f;
    f.typeA.MoveSpeed = 0.0f;
    f.LoadEnemies({&f.typeA}, {"Player", "Spawner", "Crowd", "Clocks"});
    f.Frames(12);
    // Keep everyone in play near the player (nothing leaves by distance).
    for (const engine::Ref<EnemyBase>& e : f.crowd->ActiveEnemies()) e->transform().SetPosition({5.0f, 0.0f, 5.0f});
    const std::size_t before = f.crowd->ActiveCount();
    ASSERT_GE(before, 5u);

    f.health->TakeDamage(100000);
    ASSERT_TRUE(f.health->IsDead());
    std::vector<std::size_t> counts;
    for (int frame = 0; frame < 14; ++frame) {
        f.Frames(1);
        counts.push_back(f.crowd->ActiveCount());
    }
    // At most one more comes in before the clearing starts; then one leaves per frame.
    std::size_t peak = counts.front();
    EXPECT_LE(peak, before + 1);
    for (std::size_t i = 1; i < counts.size(); ++i)
        EXPECT_TRUE(counts[i] == counts[i - 1] - 1 || (counts[i] == 0 && counts[i - 1] == 0)) << i;
    EXPECT_EQ(counts.back(), 0u);
    EXPECT_FALSE(f.crowd->Monitoring());
    f.Frames(100);
    EXPECT_EQ(f.crowd->ActiveCount(), 0u);
    EXPECT_EQ(f.crowd->ReserveCount(), 10u);
}
