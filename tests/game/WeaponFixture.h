#pragma once
// Items for tests of the inventory and the weapons: weapon definitions whose templates make a
// weapon that counts its attacks, scrolls that write each application into a journal, and
// artifacts. The definitions live in the test, as the asset library's would.

#include <deque>
#include <string>
#include <vector>

#include "Artifacts/ArtifactSO.h"
#include "Scrolls/ScrollSO.h"
#include "Weapons/WeaponBase.h"
#include "Weapons/WeaponSO.h"
#include "engine/container/Container.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Template.h"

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

}  // namespace gametest
