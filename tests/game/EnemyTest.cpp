// EnemyBase: removal by distance and time, the attack's reach and cooldown, the scale-in, hits
// and the flash, death with its drops, and that an enemy out of play takes no hits.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "EnemyFixture.h"
#include "engine/core/Random.h"

using gametest::EnemyFixture;

namespace {

// Counts the life-steal rolls (the Value draws made outside the other kinds of draw); every draw
// stays seeded.
class CountingRandom : public engine::Random {
public:
    explicit CountingRandom(int* values) : _values(values) {}
    float Value() override {
        if (_depth == 0) ++*_values;
        return engine::Random::Value();
    }
    float RangeFloat(float min, float max) override {
        ++_depth;
        const float v = engine::Random::RangeFloat(min, max);
        --_depth;
        return v;
    }

private:
    int* _values;
    int _depth = 0;
};

// Frames of exactly representable length, so that game-clock boundaries are exact.
constexpr float kDt = 0.125f;

std::size_t CountNamed(engine::Engine& engine, const std::string& name) {
    std::size_t n = 0;
    for (engine::Transform* root : engine.ActiveScene().Roots()) n += root->gameObject().GetName() == name ? 1u : 0u;
    return n;
}

}  // namespace

TEST(Enemy, LeavesPlayAboveThirtyUnitsOrAfterTenSecondsButStaysAtEither) {
    const struct {
        float distance;
        int frames;  // of kDt after the activation
        bool stays;
    } rows[] = {
        {30.0f, 1, true}, {30.0001f, 1, false}, {20.0f, 80, true},  // exactly 10 s
        {20.0f, 81, false},
    };
    for (const auto& r : rows) {
        EnemyFixture f;
        f.typeA.MoveSpeed = 0.0f;  // it stays where it is put
        f.LoadEnemies({&f.typeA});
        EnemyBase& e = f.PutInPlay({r.distance, 0.0f, 0.0f});
        f.Frames(r.frames, kDt);
        EXPECT_EQ(f.crowd->IsActive(e), r.stays) << r.distance << " " << r.frames;
        // A removal drops nothing and counts no kill.
        EXPECT_EQ(f.stats->KillsCount(), 0);
        EXPECT_EQ(f.spawner->Orbs().ActiveCount(), 0u);
    }
}

TEST(Enemy, HitsThePlayerWithinOneUnitOnceItsCooldownHasPassed) {
    EnemyFixture f;
    f.typeA.MoveSpeed = 0.0f;
    f.LoadEnemies({&f.typeA});
    EnemyBase& far = f.PutInPlay({1.0001f, 0.0f, 0.0f});
    EnemyBase& near = f.PutInPlay({0.0f, 0.0f, -1.0f});
    // No hit during the scale-in.
    f.Frames(7, kDt);
    EXPECT_EQ(f.health->Health(), 100);
    f.Frames(1, kDt);  // 1 s: Activated at the end of this frame's tweens
    EXPECT_TRUE(near.Activated());
    EXPECT_EQ(f.health->Health(), 100);
    f.Frames(1, kDt);
    EXPECT_EQ(f.health->Health(), 90);  // near hits; far is out of reach
    const float first = near.LastAttackTime();
    f.Frames(7, kDt);  // 0.875 s later: still cooling down
    EXPECT_EQ(f.health->Health(), 90);
    f.Frames(1, kDt);  // exactly the cooldown
    EXPECT_EQ(f.health->Health(), 80);
    EXPECT_EQ(near.LastAttackTime(), first + 1.0f);
    EXPECT_TRUE(f.crowd->IsActive(far));
}

TEST(Enemy, InReachDuringAPauseItHitsOnceIfItsCooldownHadPassedAndNotAtAllIfNot) {
    struct Row {
        const char* what;
        int framesBeforePause;  // of kDt from the activation: 8 end the scale-in, the 9th hits
        int healthWhenPaused;
        int healthAfterPause;   // after 40 paused frames
    };
    const Row rows[] = {
        {"cooldown passed as the pause begins", 8, 100, 90},
        {"hit in the frame before the pause", 9, 90, 90},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        EnemyFixture f;
        f.typeA.MoveSpeed = 0.0f;
        f.LoadEnemies({&f.typeA});
        EnemyBase& near = f.PutInPlay({0.0f, 0.0f, -1.0f});
        f.Frames(row.framesBeforePause, kDt);
        ASSERT_TRUE(near.Activated());
        EXPECT_EQ(f.health->Health(), row.healthWhenPaused);
        f.gameManager->SetPauseGame(true);
        f.Frames(1, kDt);
        EXPECT_EQ(f.health->Health(), row.healthAfterPause);  // at once, in the first paused frame
        f.Frames(39, kDt);
        EXPECT_EQ(f.health->Health(), row.healthAfterPause);
        EXPECT_TRUE(f.crowd->IsActive(near));
        // The game clock stood still: the next hit comes a full cooldown after the last one.
        f.gameManager->SetPauseGame(false);
        f.Frames(7, kDt);
        EXPECT_EQ(f.health->Health(), row.healthAfterPause);
        f.Frames(1, kDt);
        EXPECT_EQ(f.health->Health(), row.healthAfterPause - 10);
    }
}

TEST(Enemy, AnEnemyOutOfPlayTakesNoHit) {
    // Each case brings the enemy into a state, then hits it for its whole health.
    struct Case {
        const char* state;
        std::function<void(EnemyFixture&, EnemyBase&)> bring;
        bool hit;
    };
    const std::vector<Case> cases{
        {"in play", [](EnemyFixture& f, EnemyBase&) { f.Frames(51); }, true},
        {"scaling in", [](EnemyFixture& f, EnemyBase&) { f.Frames(10); }, false},
        {"hiding",
         [](EnemyFixture& f, EnemyBase& e) {
             f.Frames(51);
             f.crowd->DeactivateEnemy(e);
             f.Frames(2);
         },
         false},
        {"in the reserve",
         [](EnemyFixture& f, EnemyBase& e) {
             f.Frames(51);
             f.crowd->DeactivateEnemy(e);
             f.Frames(15);
             ASSERT_TRUE(f.crowd->InReserve(e));
         },
         false},
    };
    for (const Case& c : cases) {
        int rolls = 0;
        EnemyFixture f;
        f.engine.SetRandom(std::make_unique<CountingRandom>(&rolls));
        f.LoadEnemies({&f.typeA});
        EnemyBase& e = f.PutInPlay({3.0f, 0.0f, 0.0f});
        c.bring(f, e);
        const int before = rolls;
        e.TakeDamage(f.typeA.MaxHealth);
        EXPECT_EQ(rolls - before, c.hit ? 1 : 0) << c.state;  // the life-steal roll
        EXPECT_EQ(f.stats->KillsCount(), c.hit ? 1 : 0) << c.state;
        EXPECT_EQ(f.spawner->Orbs().ActiveCount(), c.hit ? 1u : 0u) << c.state;
        EXPECT_FALSE(f.crowd->IsActive(e) && f.crowd->InReserve(e)) << c.state;
        f.Frames(20);
        EXPECT_FALSE(f.crowd->IsActive(e) && f.crowd->InReserve(e)) << c.state;
    }
}

TEST(Enemy, AKillingHitFlashesThenDropsOneOrbAndOneCoinWhereTheEnemyFellAndCountsAKill) {
    EnemyFixture f;
    f.typeA.MoveSpeed = 0.0f;
    f.LoadEnemies({&f.typeA});
    EnemyBase& e = f.PutInPlayActivated({4.0f, 0.0f, 2.0f});
    e.TakeDamage(f.typeA.MaxHealth - 1);
    EXPECT_EQ(e.Health(), 1);
    EXPECT_EQ(e.MoveService()->CurrentSpeed(), 0.0f);  // stopped dead
    engine::MeshRenderer& model = *e.gameObject().GetComponentInChildren<engine::MeshRenderer>();
    f.Frames(5);  // 0.1 s: white, or a hair short of it
    EXPECT_GT(model.GetMaterial().GetColor(engine::Material::kEmissionColor).r, 0.999f);
    f.Frames(6);  // and back to black
    EXPECT_EQ(model.GetMaterial().GetColor(engine::Material::kEmissionColor), glm::vec4(0.0f, 0.0f, 0.0f, 1.0f));

    e.TakeDamage(1);
    EXPECT_FALSE(f.crowd->IsActive(e));
    EXPECT_FALSE(e.Activated());
    EXPECT_EQ(e.Health(), f.typeA.MaxHealth);  // reset by its removal
    EXPECT_EQ(f.stats->KillsCount(), 1);
    ASSERT_EQ(f.spawner->Orbs().ActiveCount(), 1u);
    ASSERT_EQ(f.spawner->Coins().ActiveCount(), 1u);
    Exp& orb = *f.spawner->Orbs().Active()[0];
    Coin& coin = *f.spawner->Coins().Active()[0];
    EXPECT_EQ(orb.transform().Position(), glm::vec3(4.0f, 0.0f, 2.0f));
    EXPECT_EQ(coin.transform().Position(), glm::vec3(4.0f, 0.0f, 2.0f));
    EXPECT_FALSE(orb.IsLocked());  // the orb waits for the scanner
    EXPECT_TRUE(coin.IsLocked());  // the coin sets off at once
    f.Frames(1);
    EXPECT_EQ(CountNamed(f.engine, EnemyBase::kDeathEffect), 1u);
}

TEST(Enemy, ARemovalEndsTheScaleInSoTheNextActivationStartsAFreshOne) {
    EnemyFixture f;
    f.LoadEnemies({&f.typeA});
    EnemyBase& e = f.PutInPlay({3.0f, 0.0f, 0.0f});
    f.Frames(10);  // 0.2 s into the scale-in
    f.crowd->DeactivateEnemy(e);
    f.Frames(60);  // past where the old scale-in would have ended
    EXPECT_FALSE(e.Activated());
    ASSERT_TRUE(f.crowd->InReserve(e));
    ASSERT_EQ(f.crowd->Reserve().Lowest(), &e);
    f.PutInPlay({3.0f, 0.0f, 0.0f});
    EXPECT_EQ(e.transform().LocalScale(), glm::vec3(0.0f));
    f.Frames(40);
    EXPECT_FALSE(e.Activated());
    e.TakeDamage(1000);  // not yet hittable
    EXPECT_EQ(f.stats->KillsCount(), 0);
    f.Frames(11);
    EXPECT_TRUE(e.Activated());
    EXPECT_EQ(e.transform().LocalScale(), glm::vec3(1.0f));
}

TEST(Enemy, ShowsTheRunOnItsAnimatorOnceActivatedAndOnAnyAnimatorItIsGivenLater) {
    EnemyFixture f;
    f.LoadEnemies({&f.typeA});
    EnemyBase& e = f.PutInPlay({3.0f, 0.0f, 0.0f});
    engine::Animator* first = e._Anim.Get();
    ASSERT_NE(first, nullptr);
    f.Frames(40);  // still scaling in
    EXPECT_FALSE(first->HasParameter(EnemyBase::kMovingParameter));
    f.Frames(12);
    ASSERT_TRUE(e.Activated());
    EXPECT_EQ(first->GetInt(EnemyBase::kMovingParameter), EnemyBase::kMovingRun);

    // Another animator takes over: the next step shows the run there too, the first keeps it.
    engine::Animator& second = e.gameObject().AddComponent<engine::Animator>();
    e._Anim = &second;
    f.Frames(1);
    EXPECT_EQ(second.GetInt(EnemyBase::kMovingParameter), EnemyBase::kMovingRun);
    EXPECT_EQ(first->GetInt(EnemyBase::kMovingParameter), EnemyBase::kMovingRun);

    // And with its animator gone the enemy still chases and stays in play.
    f.engine.Destroy(second);
    const glm::vec3 before = e.transform().Position();
    f.Frames(2);
    EXPECT_EQ(e._Anim.Get(), nullptr);
    EXPECT_TRUE(f.crowd->IsActive(e));
    EXPECT_LT(glm::length(e.transform().Position()), glm::length(before));
}

TEST(Enemy, NoEnemyIsEverInBothSetsWhileTheCrowdRunsAndEverythingIsHit) {
    EnemyFixture f;
    f.LoadEnemies({&f.typeA, &f.typeB}, {"Player", "Spawner", "Crowd", "Clocks"});
    std::vector<EnemyBase*> all = f.ReserveInOrder();
    ASSERT_EQ(all.size(), 20u);
    for (int frame = 0; frame < 900; ++frame) {
        f.Frames(1);
        // Hit every enemy, in or out of play, a little each frame.
        for (EnemyBase* e : all) e->TakeDamage(1);
        for (EnemyBase* e : all) {
            ASSERT_FALSE(f.crowd->IsActive(*e) && f.crowd->InReserve(*e)) << frame;
            if (f.crowd->InReserve(*e)) {
                ASSERT_FALSE(e->gameObject().ActiveSelf()) << frame;
            }
            if (f.crowd->IsActive(*e)) {
                ASSERT_TRUE(e->gameObject().ActiveSelf()) << frame;
            }
        }
    }
    EXPECT_GT(f.stats->KillsCount(), 0);
    EXPECT_LE(f.crowd->ActiveCount() + f.crowd->ReserveCount(), 20u);
}
