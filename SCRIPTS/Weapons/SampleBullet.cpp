#include "Weapons/SampleBullet.h"

#include "engine/core/Engine.h"
#include "engine/math/Math.h"

void SampleBullet::Init(const glm::vec3& startPos, engine::Transform& target, int damage) {
    BulletBase::Init(startPos, target, damage);
    // Comes after the base Init, which overwrites _targetLastPos.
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
    transform().SetPosition(position);
    // Its facing is worked out with the other bullets' once every frame call has run: nothing
    // reads a bullet's rotation before it is drawn, and it has no collider.
    if (glm::dot(ahead, ahead) > 0.0f) GetEngine().TurnsAfterFrameCalls().Look(transform(), ahead);

    if (glm::distance(position, target->Position()) <= kHitDistance) {
        OnHitTarget(*target);
        return;
    }
    if (glm::distance(position, _targetLastPos) <= kArrivalDistance) DestroySelf();
}
