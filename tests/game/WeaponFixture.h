#pragma once
// Items for tests of the inventory and the weapons: weapon definitions whose templates make a
// weapon that counts its attacks, scrolls that write each application into a journal, and
// artifacts. The definitions live in the test, as the asset library's would.

#include <deque>
#include <string>
#include <vector>

#include "Artifacts/ArtifactSO.h"
#include "Interfaces/IAttackable.h"
#include "Scrolls/ScrollSO.h"
#include "Weapons/MeleeWeapon.h"
#include "Weapons/RangeWeapon.h"
#include "Weapons/SampleBullet.h"
#include "Weapons/WeaponBase.h"
#include "Weapons/WeaponSO.h"
#include "engine/container/Container.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Template.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/ParticleEffect.h"

namespace gametest {

// A weapon that attacks whenever its cooldown allows and counts the attacks.
class CountingWeapon : public WeaponBase {
public:
    void Attack() override {
        if (!CanAttack()) return;
        ++attacks;
        WeaponBase::Attack();
    }
    int attacks = 0;
};

// A scroll that records every application as "<asset> <rarity> <level>".
class JournalScroll : public ScrollSO {
public:
    void Apply(PlayerStats&, Rarity rarity, int level) const override {
        if (journal)
            journal->push_back(name + " " + std::to_string(static_cast<int>(rarity)) + " " +
                               std::to_string(level));
    }
    std::vector<std::string>* journal = nullptr;
};

// An enemy that stands still: hits come off its health, and the one that takes it to 0 or below
// takes it out of play. Every hit is written into the journal, if any, as "<name> <damage>".
class FakeEnemy : public engine::Component, public IAttackable {
public:
    bool Activated() const override { return activated; }
    void TakeDamage(int damage) override {
        hits.push_back(damage);
        if (journal) journal->push_back(gameObject().GetName() + " " + std::to_string(damage));
        health -= damage;
        if (health <= 0) activated = false;
    }
    engine::Transform& GetTransform() override { return transform(); }

    bool activated = true;
    int health = 1000;
    std::vector<int> hits;
    std::vector<std::string>* journal = nullptr;
};

// The name of a test bullet's object.
inline constexpr const char* kTestBullet = "TestBullet";

inline engine::Template TestBulletTemplate(float speed = 10.0f) {
    return engine::Template(kTestBullet, [speed](engine::Scene& scene) -> engine::GameObject& {
        engine::GameObject& o = scene.CreateObject(kTestBullet);
        o.AddComponent<SampleBullet>()._MoveSpeed = speed;
        return o;
    });
}

// Definitions made by a test; each weapon's template names its own definition.
struct TestItems {
    WeaponSO& Weapon(const std::string& name, int damage = 10, float cooldown = 1.0f, float reach = 2.0f) {
        WeaponSO& w = weapons.emplace_back();
        w.name = name + "_asset";
        w.EntityName = name;
        w.Damage = damage;
        w.Cooldown = cooldown;
        w.DistanceAttack = reach;
        w.Source = {ItemSource::LevelUp};
        const WeaponSO* self = &w;
        w.WeaponTemplate = engine::Template(name, [self, name](engine::Scene& scene) -> engine::GameObject& {
            engine::GameObject& o = scene.CreateObject(name);
            o.AddComponent<CountingWeapon>()._WeaponSO = self;
            return o;
        });
        return w;
    }
    // A melee weapon with its swing effect, and a ranged weapon firing test bullets.
    WeaponSO& Melee(const std::string& name, int damage, float cooldown, float reach) {
        WeaponSO& w = Weapon(name, damage, cooldown, reach);
        const WeaponSO* self = &w;
        w.WeaponTemplate = engine::Template(name, [self, name](engine::Scene& scene) -> engine::GameObject& {
            engine::GameObject& o = scene.CreateObject(name);
            MeleeWeapon& weapon = o.AddComponent<MeleeWeapon>();
            weapon._WeaponSO = self;
            weapon._VFX = &scene.CreateObject("Swing", &o.transform()).AddComponent<engine::ParticleEffect>();
            return o;
        });
        return w;
    }
    WeaponSO& Ranged(const std::string& name, int damage, float cooldown, float reach,
                     float bulletSpeed = 10.0f) {
        WeaponSO& w = Weapon(name, damage, cooldown, reach);
        const WeaponSO* self = &w;
        const engine::Template bullet = TestBulletTemplate(bulletSpeed);
        w.WeaponTemplate =
            engine::Template(name, [self, name, bullet](engine::Scene& scene) -> engine::GameObject& {
                engine::GameObject& o = scene.CreateObject(name);
                RangeWeapon& weapon = o.AddComponent<RangeWeapon>();
                weapon._WeaponSO = self;
                weapon._BulletTemplate = bullet;
                return o;
            });
        return w;
    }
    JournalScroll& Scroll(const std::string& asset, const std::string& entityName) {
        JournalScroll& s = scrolls.emplace_back();
        s.name = asset;
        s.EntityName = entityName;
        s.journal = &journal;
        return s;
    }
    ArtifactSO& Artifact(const std::string& name) {
        ArtifactSO& a = artifacts.emplace_back();
        a.name = name + "_asset";
        a.EntityName = name;
        return a;
    }

    // Deques: the definitions stay where they are as more are made.
    std::deque<WeaponSO> weapons;
    std::deque<JournalScroll> scrolls;
    std::deque<ArtifactSO> artifacts;
    std::vector<std::string> journal;
};

// Names the layer that weapons hit, unless the scene's composition already has.
inline int EnemyLayer(engine::PhysicsWorld& physics) {
    constexpr int kTestEnemyLayer = 12;
    int layer = physics.NameToLayer(WeaponBase::kTargetLayer);
    if (layer < 0) {
        physics.SetLayerName(kTestEnemyLayer, WeaponBase::kTargetLayer);
        layer = kTestEnemyLayer;
    }
    return layer;
}

// A fake enemy at position on the weapons' layer, with one small query-only collider per
// entry of colliders.
inline FakeEnemy& AddEnemy(engine::Scene& scene, engine::PhysicsWorld& physics, const std::string& name,
                           const glm::vec3& position, int colliders = 1) {
    engine::GameObject& o = scene.CreateObject(name);
    o.SetLayer(EnemyLayer(physics));
    o.transform().SetPosition(position);
    for (int i = 0; i < colliders; ++i) o.AddComponent<engine::SphereCollider>(0.2f).SetQueryOnly(true);
    return o.AddComponent<FakeEnemy>();
}

}  // namespace gametest
