/*
 * Gives weapons their shared parts: attachment to a parent, the cooldown and the search for
 * targets. A derived Attack first asks CanAttack, then walks CollidersNearestFirst, passes each
 * collider through TargetInReach, and ends with WeaponBase::Attack, which starts the next
 * cooldown. Init must run before that, as it sets the damage and the time of the last attack.
 */
#include "Weapons/WeaponBase.h"

#include <algorithm>
#include <glm/gtc/quaternion.hpp>

#include "Interfaces/IAttackable.h"
#include "Inventory/Inventory.h"
#include "Player/PlayerController.h"
#include "Player/PlayerStats.h"
#include "Weapons/WeaponSO.h"
#include "engine/container/Container.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"

void WeaponBase::Inject(engine::Container& c) {
    _player = c.Resolve<PlayerController>();
    _playerStats = c.Resolve<PlayerStats>();
}

void WeaponBase::Init(engine::Transform& parrent, Rarity rarity) {
    static_cast<void>(rarity);
    _transform = &transform();
    if (PlayerController* player = _player.Get()) {
        _playerTransform = &player->transform();
        _playerAttack = player->gameObject().GetComponent<IAttackable>();
    }
    // The parent comes first, because the local position and rotation below are measured from it.
    transform().SetParent(&parrent);
    transform().SetLocalPosition(glm::vec3(0.0f));
    transform().SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));

    if (!_WeaponSO) return;
    _damage = _WeaponSO->Damage;
    _cooldown = _WeaponSO->Cooldown;
    // Lets the weapon strike without an initial wait: with a cooldown of 2 and attack speed 1,
    // time 0 gives 0 - (-2) = 2, which is enough.
    _lastAttackTime = -_WeaponSO->Cooldown;
}

bool WeaponBase::CanAttack() {
    const PlayerStats* stats = _playerStats.Get();
    if (!_WeaponSO || !stats) return false;
    // Worked out anew on each call, so a change in attack speed counts at once: 2 seconds at speed
    // 4 become 0.5, but never less than kMinCooldown.
    float cooldown = _WeaponSO->Cooldown / stats->AttackSpeed();
    if (cooldown < kMinCooldown) cooldown = kMinCooldown;
    _cooldown = cooldown;
    return Now() - _lastAttackTime >= cooldown;
}

void WeaponBase::Attack() {
    _lastAttackTime = Now();
}

float WeaponBase::Now() const {
    return GetEngine().GetTime().TimeSinceStart();
}

Inventory* WeaponBase::PlayerInventory() const {
    const PlayerController* player = _player.Get();
    return player ? player->PlayerInventoryService() : nullptr;
}

int WeaponBase::InventoryLevel() const {
    const Inventory* inventory = PlayerInventory();
    // Level 0 is a valid answer for callers: a melee weapon then keeps size 1 and a ranged one
    // fires one bullet.
    return inventory ? inventory->GetItemLevel(_WeaponSO) : 0;
}

// Returns the member _found, which the next call refills; callers must finish their loop before
// searching again.
const std::vector<engine::Collider*>& WeaponBase::CollidersNearestFirst(float radius) {
    engine::PhysicsWorld& physics = engine::PhysicsWorld::Of(GetEngine());
    // An unnamed layer masks nothing: there is nothing to hit.
    const engine::LayerMask mask = engine::LayerBit(physics.NameToLayer(kTargetLayer));
    const glm::vec3 centre = transform().Position();
    physics.OverlapSphere(centre, radius, mask, _found);
    _byDistance.clear();
    for (engine::Collider* c : _found) {
        // Squared distances sort in the same order as real ones and need no root: an offset of (3,
        // 0, 4) gives 25.
        const glm::vec3 offset = c->transform().Position() - centre;
        _byDistance.emplace_back(glm::dot(offset, offset), c);
    }
    std::sort(_byDistance.begin(), _byDistance.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    _found.clear();
    for (const auto& [distance, c] : _byDistance) _found.push_back(c);
    return _found;
}

IAttackable* WeaponBase::TargetInReach(const engine::Collider& collider) const {
    IAttackable* target = collider.gameObject().GetComponent<IAttackable>();
    if (!target || !target->Activated() || !_WeaponSO) return nullptr;
    // Measured to the target's position, while the sphere search works on colliders and may use a
    // larger radius, so a collider it found can still be refused here. A distance equal to the
    // reach counts as within.
    const float distance = glm::distance(transform().Position(), target->GetTransform().Position());
    return distance > _WeaponSO->DistanceAttack ? nullptr : target;
}
