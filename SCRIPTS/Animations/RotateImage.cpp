/*
 * Starts one endless rotation tween on the first frame, using the placement stored at creation.
 */
#include "Animations/RotateImage.h"

#include "engine/core/Engine.h"
#include "engine/tween/TweenSystem.h"

namespace {
constexpr float kFullTurn = 360.0f;
constexpr int kForever = -1;
}  // namespace

void RotateImage::OnCreate() {
    _rect = &transform();
}

void RotateImage::OnFirstFrame() {
    engine::Transform* rect = _rect.Get();
    if (!rect) return;
    // Euler mode matters: taken the shortest way, a full turn would be no movement.
    engine::TweenSystem::Of(GetEngine())
        .LocalRotate(*rect, _Axis * kFullTurn, _Speed, engine::RotateMode::Euler)
        .SetLoops(kForever, engine::LoopType::Restart)
        .SetEase(engine::Ease::Linear);
}
