/*
 * Fires at the nearest reachable targets once the cooldown has passed, one bullet each up to the
 * inventory's level. Each bullet is made at the weapon's position and then given its target and
 * damage; the attack time is stamped at the end, even if none was fired.
 */
#include "Weapons/RangeWeapon.h"

#include <glm/gtc/quaternion.hpp>

#include "Interfaces/IAttackable.h"
#include "Weapons/BulletBase.h"
#include "Weapons/WeaponSO.h"
#include "engine/container/Container.h"
#include "engine/physics/Collider.h"

void RangeWeapon::Inject(engine::Container& c) {
    WeaponBase::Inject(c);
    _diContainer = c.Resolve<engine::Container>();
}

void RangeWeapon::Attack() {
    if (!CanAttack()) return;
    const std::vector<engine::Collider*>& found = CollidersNearestFirst(_WeaponSO->DistanceAttack);
    const int level = InventoryLevel();
    const glm::vec3 from = transform().Position();
    int fired = 0;
    // Colliders without a reachable target do not use up a shot: at level 3 with five targets in
    // reach, the nearest three are chosen.
    for (engine::Collider* collider : found) {
        IAttackable* target = TargetInReach(*collider);
        if (!target) continue;
        if (_diContainer && _BulletTemplate) {
            BulletBase* bullet = _diContainer->InstantiateComponent<BulletBase>(
                _BulletTemplate, from, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
            if (bullet) {
                bullet->Init(from, target->GetTransform(), _damage);
                CountStrike();
            }
        }
        // Counted after the shot: one bullet even at level 0.
        if (++fired >= level) break;
    }
    WeaponBase::Attack();
}
