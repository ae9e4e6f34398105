#pragma once
// The base of the weapons on the player character. A weapon is a scene object made from its
// definition's template and kept under the inventory's weapon container for the whole run. Its
// cooldown is measured on the game clock and divided by the player's attack speed, never below
// 0.1 s; its level counts how often it was taken and never changes the damage of one hit.
// MeleeWeapon and RangeWeapon replace Attack.

#include <string_view>
#include <utility>
#include <vector>

#include "Interfaces/IAttackable.h"
#include "Rarity.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace engine {
class Collider;
}
class IAttackable;
class Inventory;
class PlayerController;
class PlayerStats;
class WeaponSO;

class WeaponBase : public engine::Component {
public:
    // No weapon attacks more often than this, in seconds of the game clock.
    static constexpr float kMinCooldown = 0.1f;
    // The physics layer of what weapons hit.
    static constexpr std::string_view kTargetLayer = kEnemyLayerName;

    // The weapon's definition (authored on the template).
    const ::WeaponSO* _WeaponSO = nullptr;

    const ::WeaponSO* WeaponSO() const { return _WeaponSO; }
    int Level() const { return _level; }
    void SetLevel(int level) { _level = level; }

    void Inject(engine::Container& c) override;

    // Once, right after the weapon was made: places it under parrent at zero, takes its damage
    // and cooldown from the definition, and sets its last attack a full cooldown back, so that
    // with an attack speed of 1 or more it attacks at its first tick. rarity is not used.
    virtual void Init(engine::Transform& parrent, Rarity rarity);
    // Whether the cooldown has passed; recomputes the current cooldown from the attack speed.
    bool CanAttack();
    // The base attack only stamps the time of the attack.
    virtual void Attack();
    void LevelUp() { ++_level; }

    int Damage() const { return _damage; }
    float Cooldown() const { return _cooldown; }
    // Strikes in the run so far: targets hit by a melee weapon, bullets fired by a ranged one.
    long Strikes() const { return _strikes; }

protected:
    // The game clock.
    float Now() const;
    // The player's inventory, or null.
    Inventory* PlayerInventory() const;
    // The level the inventory reports for this weapon's definition (0 when not held).
    int InventoryLevel() const;
    // The colliders on the target layer within radius of the weapon, nearest first by the
    // position of each collider's own object (equal distances in any order). Valid until the
    // next call.
    const std::vector<engine::Collider*>& CollidersNearestFirst(float radius);
    // What collider's own object can be hit by, if it can be now: its IAttackable when that is
    // activated and stands within the weapon's plain reach. Null otherwise.
    IAttackable* TargetInReach(const engine::Collider& collider) const;
    void CountStrike() { ++_strikes; }

    int _damage = 0;
    float _cooldown = 1.0f;
    engine::Ref<IAttackable> _playerAttack;
    float _lastAttackTime = 0.0f;
    engine::Ref<engine::Transform> _playerTransform;
    engine::Ref<engine::Transform> _transform;

    engine::Ref<PlayerController> _player;
    engine::Ref<PlayerStats> _playerStats;

private:
    int _level = 1;
    long _strikes = 0;
    // Reused by every query.
    std::vector<engine::Collider*> _found;
    std::vector<std::pair<float, engine::Collider*>> _byDistance;
};
