#include "Weapons/SampleBullet.h"

#include "engine/core/Engine.h"
#include "engine/math/Math.h"

void SampleBullet::Init(const glm::vec3& startPos, engine::Transform& target, int damage) {
    BulletBase::Init(startPos, target, damage);
    _targetLastPos.y += kAimHeight;
}

void SampleBullet::MoveToTarget() {
    if (IsGone()) return;
    engine::Transform* target = _target.Get();
    if (!target) {
        DestroySelf();
        return;
    }
    const float step = _MoveSpeed * GetEngine().GetTime().DeltaTime();
    const glm::vec3 position = engine::math::MoveTowards(transform().Position(), _targetLastPos, step);
    const glm::vec3 ahead = _targetLastPos - position;
    if (glm::dot(ahead, ahead) > 0.0f)
        transform().SetPositionAndRotation(position, engine::math::LookRotation(ahead));
    else
        transform().SetPosition(position);

    if (glm::distance(position, target->Position()) <= kHitDistance) {
        OnHitTarget(*target);
        return;
    }
    if (glm::distance(position, _targetLastPos) <= kArrivalDistance) DestroySelf();
}
