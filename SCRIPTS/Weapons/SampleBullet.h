#pragma once
// A bullet that flies in a straight line at a constant speed on scaled time (it stands still
// while the game is paused, though its hit test still runs) to half a unit above where its
// target stood when fired, hits the target once when within 2 units of its current position,
// and is gone on arrival (within 0.1 of the aim point) without a hit.

#include "Weapons/BulletBase.h"

class SampleBullet : public BulletBase {
public:
    static constexpr float kAimHeight = 0.5f;
    static constexpr float kHitDistance = 2.0f;
    static constexpr float kArrivalDistance = 0.1f;

    // World units per second (authored).
    float _MoveSpeed = 10.0f;

    void Init(const glm::vec3& startPos, engine::Transform& target, int damage) override;
    void MoveToTarget() override;
    void OnFrame() override { MoveToTarget(); }
};
