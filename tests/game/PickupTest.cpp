// Orbs and coins: one start per collection, the take-off wait, the flight and the landing, and
// standing still while paused.
#include <gtest/gtest.h>

#include <memory>

#include "EnemyFixture.h"
#include "Spawner/Pickup.h"
#include "engine/core/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"

using gametest::EnemyFixture;

namespace {

// Draws every wait as the given value, and counts the waits drawn.
class FixedWait : public engine::Random {
public:
    // The counter belongs to the caller and is held by plain pointer, so it must outlive the
    // engine that owns this source.
    FixedWait(float wait, int* draws) : _wait(wait), _draws(draws) {}
    // A wait is recognised by its exact range. Draws with other bounds go to the base class,
    // uncounted, so they cannot disturb the number of waits a test expects.
    float RangeFloat(float min, float max) override {
        if (min == Pickup::kMinDelay && max == Pickup::kMaxDelay) {
            ++*_draws;
            return _wait;
        }
        return engine::Random::RangeFloat(min, max);
    }

private:
    float _wait;
    int* _draws;
};

// Frames of exactly representable length.
constexpr float kDt = 0.125f;

// Members are destroyed in reverse order, so the counter is declared before the fixture whose
// engine holds a pointer to it.
struct Pickups : ::testing::Test {
    void SetUp() override {
        // Set before the scene loads, so that draws made during loading already go through it.
        f.engine.SetRandom(std::make_unique<FixedWait>(0.5f, &draws));
        f.LoadEnemies({}, {"Player"});
    }
    Exp& Orb(const glm::vec3& at) {
        Exp& orb = *f.spawner->GetExp();
        orb.Init();
        orb.transform().SetPosition(at);
        return orb;
    }
    int draws = 0;
    EnemyFixture f;
};

}  // namespace

// A wait of 0.5 s lasts four frames of 0.125 s. If a repeated start drew again or restarted the
// wait, the orb would still lie there after the fourth frame.
TEST_F(Pickups, AnOrbStartedEveryFrameDrawsOneWaitAndTakesOffWhenItIsOver) {
    Exp& orb = Orb({20.0f, 0.0f, 0.0f});
    for (int i = 0; i < 3; ++i) {
        orb.TakeExp();
        f.Frames(1, kDt);
    }
    EXPECT_EQ(draws, 1);
    EXPECT_FALSE(orb.IsTaken());  // 0.375 s of the 0.5
    orb.TakeExp();
    f.Frames(1, kDt);
    EXPECT_TRUE(orb.IsTaken());
    EXPECT_EQ(draws, 1);
    // Then 50 units per second towards the player, wherever it is.
    f.Frames(1, kDt);
    EXPECT_EQ(orb.transform().Position(), glm::vec3(20.0f - 50.0f * kDt, 0.0f, 0.0f));
}

TEST_F(Pickups, InitDuringTheWaitStopsItAndThePickupLiesAgain) {
    Exp& orb = Orb({5.0f, 0.0f, 0.0f});
    orb.TakeExp();
    // Half of the wait has passed. The eight frames after Init make a full second, so a wait that
    // was still running would have ended.
    f.Frames(2, kDt);
    orb.Init();
    EXPECT_FALSE(orb.IsLocked());
    f.Frames(8, kDt);
    EXPECT_FALSE(orb.IsTaken());
    EXPECT_EQ(orb.transform().Position(), glm::vec3(5.0f, 0.0f, 0.0f));
}

TEST_F(Pickups, APickupWithinAFramesFlightLandsOnThePlayerAndIsCreditedAtOnce) {
    const struct {
        float distance;
        // The middle rows bracket the landing distance: after one flight of 6.25, a start at 6.34
        // leaves 0.09 and counts as landed, while 6.36 leaves 0.11 and needs a second frame.
        int flyingFrames;  // frames after take-off until it is credited (a frame flies 6.25)
    } rows[] = {{0.05f, 1}, {6.25f, 1}, {6.34f, 1}, {6.36f, 2}, {12.5f, 2}};
    for (const auto& r : rows) {
        Exp& orb = Orb({0.0f, 0.0f, r.distance});
        // Experience adds up over the rows, 10 per orb, so the baseline is read anew for each.
        const float exp = f.stats->CurrentExp();
        orb.TakeExp();
        f.Frames(4, kDt);  // the wait
        ASSERT_TRUE(orb.IsTaken());
        // For a one-frame row this runs no frames, so the next check shows that take-off itself
        // credits nothing.
        f.Frames(r.flyingFrames - 1, kDt);
        EXPECT_EQ(f.stats->CurrentExp(), exp) << r.distance;
        f.Frames(1, kDt);
        EXPECT_EQ(f.stats->CurrentExp(), exp + 10.0f) << r.distance;
        EXPECT_FALSE(orb.gameObject().ActiveSelf()) << r.distance;
    }
}

TEST_F(Pickups, AnOrbNextToThePlayerThatWasNotStartedIsNotCollected) {
    Exp& orb = Orb({0.05f, 0.0f, 0.0f});
    f.Frames(10, kDt);
    EXPECT_EQ(f.stats->CurrentExp(), 0.0f);
    EXPECT_TRUE(orb.gameObject().ActiveSelf());
}

TEST_F(Pickups, WhilePausedNothingFliesAndNoWaitAdvances) {
    Exp& waiting = Orb({3.0f, 0.0f, 0.0f});
    Exp& flying = Orb({20.0f, 0.0f, 0.0f});
    flying.TakeExp();
    // Four frames of waiting and one of flight leave the orb 13.75 units out, still in the air
    // when the pause begins.
    f.Frames(5, kDt);
    ASSERT_TRUE(flying.IsTaken());
    waiting.TakeExp();
    f.engine.GetTime().SetTimeScale(0.0f);
    f.Frames(1, kDt);
    const glm::vec3 at = flying.transform().Position();
    f.Frames(20, kDt);
    EXPECT_EQ(flying.transform().Position(), at);
    EXPECT_FALSE(waiting.IsTaken());
    f.engine.GetTime().SetTimeScale(1.0f);
    // These 0.75 s exceed the whole wait, none of which had passed before the pause.
    f.Frames(6, kDt);
    EXPECT_TRUE(waiting.IsTaken());
    EXPECT_NE(flying.transform().Position(), at);
}

TEST_F(Pickups, AStartedOrbIsLeftOutOfQueriesUntilItIsArmedAgain) {
    const glm::vec3 at(20.0f, 0.0f, 0.0f);
    Exp& orb = Orb(at);
    engine::PhysicsWorld& physics = engine::PhysicsWorld::Of(f.engine);
    // The search is centred on the orb's current position, so a miss in flight means it is
    // excluded, not that it has moved out of reach.
    const auto found = [&] {
        for (const engine::Collider* c : physics.OverlapSphere(orb.transform().Position(), 1.0f))
            if (&c->gameObject() == &orb.gameObject()) return true;
        return false;
    };
    EXPECT_TRUE(found());
    orb.TakeExp();
    EXPECT_FALSE(found());
    f.Frames(5, kDt);  // in the air
    EXPECT_TRUE(orb.IsTaken());
    EXPECT_FALSE(found());
    orb.Init();
    orb.transform().SetPosition(at);
    EXPECT_TRUE(found());
}
