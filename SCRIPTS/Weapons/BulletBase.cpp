/*
 * Holds what a bullet needs in flight and ends it once: OnHitTarget and DestroySelf both test
 * _gone, so damage is dealt at most once.
 */
#include "Weapons/BulletBase.h"

#include "Interfaces/IAttackable.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

void BulletBase::Init(const glm::vec3& startPos, engine::Transform& target, int damage) {
    _transform = &transform();
    _target = &target;
    transform().SetPosition(startPos);
    _damage = damage;
    // A copy of the position, which stays put when the target moves on.
    _targetLastPos = target.Position();
}

void BulletBase::OnHitTarget(engine::Transform& target) {
    if (_gone) return;
    if (IAttackable* attackable = target.gameObject().GetComponent<IAttackable>())
        attackable->TakeDamage(_damage);
    DestroySelf();
}

void BulletBase::DestroySelf() {
    if (_gone) return;
    _gone = true;
    GetEngine().Destroy(gameObject());
}
