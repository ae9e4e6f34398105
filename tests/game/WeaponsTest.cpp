// Weapons: the cooldown on the game clock, the ticker, melee hits with their critical rolls and
// the plain-reach filter, ranged bullets and their flight.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Inventory/Inventory.h"
#include "Player/PlayerHealth.h"
#include "PlayerFixture.h"
#include "WeaponFixture.h"
#include "Weapons/WeaponsManager.h"
#include "engine/container/Container.h"
#include "engine/math/Math.h"

using gametest::CountingWeapon;
using gametest::FakeEnemy;
using gametest::PlayerRun;
using gametest::TestItems;

namespace {

// A frame time whose sums are exact, so that a cooldown ends on a known frame.
constexpr float kFrame = 1.0f / 64.0f;

// A run whose character starts with the given weapon; enemies are placed around the weapon
// before the first frame, in which a new weapon attacks.
struct WeaponRun {
    explicit WeaponRun(WeaponSO& (*make)(TestItems&)) {
        weaponSO = &make(items);
        run.so.StartingWeapon = weaponSO;
        run.Load();
        inventory = run.parts.inventory.Get();
        weapon = inventory->Weapons()[0].Weapon();
        centre = weapon->transform().Position();
    }
    // A fake enemy at offset from the weapon.
    FakeEnemy& Enemy(const std::string& name, const glm::vec3& offset, int colliders = 1) {
        FakeEnemy& e =
            gametest::AddEnemy(run.scene(), run.runtime.GetPhysics(), name, centre + offset, colliders);
        e.journal = &journal;
        return e;
    }
    void Frames(int n) { run.Frames(n, kFrame); }

    TestItems items;
    PlayerRun run;
    WeaponSO* weaponSO = nullptr;
    Inventory* inventory = nullptr;
    WeaponBase* weapon = nullptr;
    glm::vec3 centre{0.0f};
    std::vector<std::string> journal;
};

WeaponSO& Counting(TestItems& items) {
    return items.Weapon("Counter", 10, 1.0f, 2.0f);
}
WeaponSO& Blade(TestItems& items) {
    return items.Melee("Blade", 10, 1.0f, 2.0f);
}
WeaponSO& Sling(TestItems& items) {
    return items.Ranged("Sling", 6, 1.0f, 9.0f);
}

}  // namespace

TEST(Weapons, TheCooldownIsDividedByTheAttackSpeedAndNeverBelowATenthOfASecond) {
    WeaponRun f(Counting);
    struct Row {
        float attackSpeed;
        float cooldown;
    };
    for (const Row& row :
         {Row{1.0f, 1.0f}, Row{2.0f, 0.5f}, Row{4.0f, 0.25f}, Row{20.0f, 0.1f}, Row{0.5f, 2.0f}}) {
        SCOPED_TRACE(row.attackSpeed);
        f.run.stats->SetAttackSpeed(row.attackSpeed);
        f.weapon->CanAttack();  // the speed is read on every test
        EXPECT_EQ(f.weapon->Cooldown(), row.cooldown);
    }
}

TEST(Weapons, ANewWeaponAttacksAtItsFirstTickThenWaitsItsCooldownOnTheGameClock) {
    WeaponRun f(Counting);
    auto& weapon = dynamic_cast<CountingWeapon&>(*f.weapon);
    f.Frames(1);
    EXPECT_EQ(weapon.attacks, 1);
    f.Frames(63);  // under a second of the game clock since the first attack
    EXPECT_EQ(weapon.attacks, 1);
    f.Frames(1);  // a second exactly
    EXPECT_EQ(weapon.attacks, 2);

    // Paused, the game clock stands still: no attack however long the pause lasts.
    f.run.engine.GetTime().SetTimeScale(0.0f);
    f.Frames(300);
    EXPECT_EQ(weapon.attacks, 2);
    f.run.engine.GetTime().SetTimeScale(1.0f);
    f.Frames(63);
    EXPECT_EQ(weapon.attacks, 2);
    f.Frames(1);
    EXPECT_EQ(weapon.attacks, 3);

    // A weapon taken later attacks at its first tick too.
    WeaponSO& second = f.items.Weapon("Second");
    f.inventory->AddWeapon(&second, Rarity::Common);
    f.Frames(1);
    EXPECT_EQ(dynamic_cast<CountingWeapon&>(*f.inventory->Weapons()[1].Weapon()).attacks, 1);
}

TEST(Weapons, NoWeaponAttacksAfterThePlayersDeath) {
    WeaponRun f(Counting);
    auto& weapon = dynamic_cast<CountingWeapon&>(*f.weapon);
    f.Frames(1);
    f.run.health->TakeDamage(100000);
    ASSERT_TRUE(f.run.health->IsDead());
    f.Frames(300);
    EXPECT_EQ(weapon.attacks, 1);
}

TEST(Weapons, CriticalHitsRoundTheProductUpAndComeWhenTheRollIsAtMostTheChance) {
    struct Row {
        int damage;
        float roll;
        float chance;
        float multiplier;
        int hit;
    };
    for (const Row& row : {Row{10, 0.3f, 0.5f, 1.5f, 15}, Row{7, 0.3f, 0.5f, 1.5f, 11},
                           Row{7, 0.6f, 0.5f, 1.5f, 7}, Row{7, 0.5f, 0.5f, 1.5f, 11},  // at the chance itself
                           Row{12, 1.0f, 1.0f, 2.0f, 24},  // a chance of 1: every roll
                           Row{12, 0.0f, 0.0f, 2.0f, 24},  // a chance of 0: only a roll of exactly 0
                           Row{12, 0.0001f, 0.0f, 2.0f, 12}, Row{9, 0.1f, 0.2f, 1.0f, 9}}) {
        SCOPED_TRACE(std::to_string(row.damage) + " " + std::to_string(row.roll));
        EXPECT_EQ(MeleeWeapon::HitDamage(row.damage, row.roll, row.chance, row.multiplier), row.hit);
    }
}

TEST(Weapons, AMeleeWeaponHitsEveryActivatedEnemyWithinItsPlainReachNearestFirst) {
    WeaponRun f(Blade);
    // Level 3: the query reaches 2.3 and the weapon grows to 1.375, but only 2.0 hits.
    f.inventory->AddWeapon(f.weaponSO, Rarity::Common);
    f.inventory->AddWeapon(f.weaponSO, Rarity::Common);
    f.run.stats->SetCriticalChance(0.0f);
    FakeEnemy& far = f.Enemy("Far", {0.0f, 0.0f, 1.95f});
    FakeEnemy& ring = f.Enemy("Ring", {2.2f, 0.0f, 0.0f});  // within the query, beyond the reach
    FakeEnemy& near = f.Enemy("Near", {-0.6f, 0.0f, 0.0f});
    FakeEnemy& scaling = f.Enemy("ScalingIn", {0.0f, 0.0f, -1.0f});
    scaling.activated = false;
    FakeEnemy& middle = f.Enemy("Middle", {1.0f, 0.0f, 1.0f});
    engine::ParticleEffect& swing = *dynamic_cast<MeleeWeapon&>(*f.weapon)._VFX;

    f.Frames(1);
    EXPECT_EQ(f.journal, (std::vector<std::string>{"Near 10", "Middle 10", "Far 10"}));
    EXPECT_TRUE(ring.hits.empty());
    EXPECT_TRUE(scaling.hits.empty());
    EXPECT_EQ(far.hits.size(), 1u);
    EXPECT_EQ(near.hits.size(), 1u);
    EXPECT_EQ(middle.hits.size(), 1u);
    EXPECT_EQ(f.weapon->transform().LocalScale(), glm::vec3(1.375f));
    EXPECT_TRUE(swing.IsPlaying());
    EXPECT_EQ(f.weapon->Strikes(), 3);  // a strike for each target hit
}

TEST(Weapons, AnEnemyIsHitOncePerColliderWhileItStaysActivated) {
    WeaponRun f(Blade);
    f.run.stats->SetCriticalChance(1.0f);  // every hit critical: 10 x 2
    FakeEnemy& tough = f.Enemy("Tough", {1.0f, 0.0f, 0.0f}, 2);
    FakeEnemy& frail = f.Enemy("Frail", {-1.0f, 0.0f, 0.0f}, 2);
    frail.health = 20;  // the first hit kills it and takes it out of play
    f.Frames(1);
    EXPECT_EQ(tough.hits, (std::vector<int>{20, 20}));
    EXPECT_EQ(frail.hits, (std::vector<int>{20}));
    EXPECT_EQ(f.weapon->transform().LocalScale(), glm::vec3(1.125f));
}

TEST(Weapons, AMeleeAttackWithNothingInReachStillStampsItsTime) {
    WeaponRun f(Blade);
    f.Frames(1);  // nothing there
    FakeEnemy& late = f.Enemy("Late", {1.0f, 0.0f, 0.0f});
    f.Frames(63);
    EXPECT_TRUE(late.hits.empty());
    f.Frames(1);
    EXPECT_EQ(late.hits.size(), 1u);
}

TEST(Weapons, ARangedWeaponFiresOneBulletPerTargetUpToItsLevelAndAtLeastOne) {
    struct Row {
        int picks;  // how often the weapon was taken: its level
        std::vector<float> targets;  // activated enemies in reach, at these distances, made in this order
        std::vector<float> aimedAt;  // the distances of those the bullets fly at
    };
    const Row rows[] = {
        {3, {6.0f, 3.0f, 5.0f, 2.0f, 4.0f}, {2.0f, 3.0f, 4.0f}},  // the three nearest, whatever the order made
        {3, {3.0f}, {3.0f}},
        {1, {5.0f, 2.5f, 4.0f, 3.0f}, {2.5f}},
        {2, {}, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.picks) + " " + std::to_string(row.targets.size()));
        WeaponRun f(Sling);
        for (int i = 1; i < row.picks; ++i) f.inventory->AddWeapon(f.weaponSO, Rarity::Common);
        for (const float distance : row.targets)
            f.Enemy("E" + std::to_string(distance), {0.0f, 0.0f, distance});
        f.Enemy("Beyond", {0.0f, 0.0f, 9.5f});
        f.Frames(1);
        std::vector<float> aimedAt;
        for (engine::Transform* root : f.run.scene().Roots())
            if (root->gameObject().GetName() == gametest::kTestBullet)
                // Aimed at the middle of the enemy, half a unit above its position.
                aimedAt.push_back(root->gameObject().GetComponent<BulletBase>()->AimPoint().z - f.centre.z);
        std::sort(aimedAt.begin(), aimedAt.end());
        EXPECT_EQ(aimedAt, row.aimedAt);
        EXPECT_EQ(f.weapon->Strikes(), static_cast<long>(row.aimedAt.size()));  // a strike for each bullet fired
    }
}

TEST(Weapons, ARangedWeaponTheInventoryDoesNotKnowFiresOneBulletAtTheNearest) {
    WeaponRun f(Counting);
    WeaponSO& loose = f.items.Ranged("Loose", 6, 1.0f, 9.0f);
    engine::Container& container = f.run.scene().GetContainer();
    RangeWeapon& ranged = *container.InstantiateComponent<RangeWeapon>(loose.WeaponTemplate);
    ranged.Init(*f.run.parts.weaponsContainer, Rarity::Common);
    ASSERT_EQ(f.inventory->GetItemLevel(&loose), 0);
    FakeEnemy& near = f.Enemy("Near", {0.0f, 0.0f, 3.0f});
    f.Enemy("Next", {0.0f, 0.0f, 4.0f});
    ranged.Attack();
    ASSERT_EQ(f.run.Count(gametest::kTestBullet), 1);
    const engine::GameObject* bullet = f.run.Object(gametest::kTestBullet);
    EXPECT_EQ(bullet->GetComponent<BulletBase>()->AimPoint(),
              near.transform().Position() + glm::vec3(0.0f, 0.5f, 0.0f));
}

TEST(Weapons, WithNothingInReachNoBulletIsFiredAndTheNextTryWaitsAFullCooldown) {
    WeaponRun f(Sling);
    f.Frames(1);
    f.Enemy("Late", {0.0f, 0.0f, 5.0f});
    f.Frames(63);
    EXPECT_EQ(f.run.Count(gametest::kTestBullet), 0);
    f.Frames(1);
    EXPECT_EQ(f.run.Count(gametest::kTestBullet), 1);
}

TEST(Weapons, ABulletHitsItsTargetOnceWithThePlainDamageAndIsGone) {
    WeaponRun f(Sling);
    f.run.stats->SetCriticalChance(1.0f);  // never for bullets
    // The aim point is level with the weapon, 7 units ahead; the bullet flies from the next
    // frame on, 10 units per second, and hits once within 2 units of the target (at 5.06).
    FakeEnemy& target = f.Enemy("Target", {0.0f, -0.5f, 7.0f});
    f.Frames(1);
    ASSERT_EQ(f.run.Count(gametest::kTestBullet), 1);
    f.Frames(32);  // 5 units flown
    EXPECT_TRUE(target.hits.empty());
    f.Frames(1);
    EXPECT_EQ(target.hits, (std::vector<int>{6}));
    EXPECT_EQ(f.run.Count(gametest::kTestBullet), 0);
    f.Frames(30);
    EXPECT_EQ(target.hits, (std::vector<int>{6}));
}

TEST(Weapons, ABulletMissesATargetThatMovedAndEndsAtTheAimPointAfterItsFlight) {
    WeaponRun f(Sling);
    FakeEnemy& target =
        f.Enemy("Target", {0.0f, -0.5f, 7.0f});  // the aim point is then level with the weapon
    f.Frames(1);
    const BulletBase& bullet = *f.run.Object(gametest::kTestBullet)->GetComponent<BulletBase>();
    EXPECT_EQ(bullet.AimPoint(), f.centre + glm::vec3(0.0f, 0.0f, 7.0f));
    target.transform().SetPosition(f.centre + glm::vec3(6.0f, 0.0f, 7.0f));
    target.activated = false;  // out of reach of the next shots
    f.Frames(44);              // 0.6875 s of flight, 6.875 units: not there yet
    EXPECT_EQ(f.run.Count(gametest::kTestBullet), 1);
    f.Frames(1);  // 0.703 s: on the aim point, and gone
    EXPECT_EQ(f.run.Count(gametest::kTestBullet), 0);
    EXPECT_TRUE(target.hits.empty());
}

TEST(Weapons, AtTheEndOfEachFrameOfItsFlightABulletFacesItsAimPointFromWhereItIsNow) {
    WeaponRun f(Sling);
    f.Enemy("Target", {3.0f, 1.0f, 7.0f});  // off every axis: the facing has no exact shortcut
    f.Frames(1);
    const engine::GameObject& bullet = *f.run.Object(gametest::kTestBullet);
    const glm::vec3 aim = bullet.GetComponent<BulletBase>()->AimPoint();
    for (int frame = 0; frame < 20; ++frame) {
        f.Frames(1);
        const glm::vec3 now = bullet.transform().Position();
        SCOPED_TRACE(frame);
        EXPECT_EQ(bullet.transform().Rotation(), glm::normalize(engine::math::LookRotation(aim - now)));
    }
}

TEST(Weapons, APausedBulletStandsStillButStillHitsATargetThatComesNear) {
    WeaponRun f(Sling);
    FakeEnemy& target = f.Enemy("Target", {0.0f, 0.0f, 8.0f});
    f.Frames(10);
    const engine::GameObject& bullet = *f.run.Object(gametest::kTestBullet);
    const glm::vec3 stopped = bullet.transform().Position();
    f.run.engine.GetTime().SetTimeScale(0.0f);
    f.Frames(60);
    EXPECT_EQ(bullet.transform().Position(), stopped);
    EXPECT_TRUE(target.hits.empty());
    // Taken out of play and moved next to the bullet: a bullet does not ask.
    target.activated = false;
    target.transform().SetPosition(stopped + glm::vec3(1.0f, 0.0f, 0.0f));
    f.Frames(1);
    EXPECT_EQ(target.hits, (std::vector<int>{6}));
}

TEST(Weapons, ABulletWhoseTargetIsGoneIsDestroyedWithoutAHit) {
    WeaponRun f(Sling);
    FakeEnemy& target = f.Enemy("Target", {0.0f, 0.0f, 8.0f});
    f.Frames(2);
    ASSERT_EQ(f.run.Count(gametest::kTestBullet), 1);
    EXPECT_TRUE(target.hits.empty());
    f.run.engine.Destroy(target.gameObject());
    f.Frames(1);  // the target is freed at the end of this frame
    f.Frames(1);  // the bullet finds it gone
    EXPECT_EQ(f.run.Count(gametest::kTestBullet), 0);
}
