/*
 * Starts one endless rotation tween on the first frame and leaves the turning to the tween system.
 */
#include "Animations/RotateObj.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/tween/TweenSystem.h"

namespace {
constexpr int kForever = -1;
}  // namespace

void RotateObj::OnCreate() {
    _Transform = &transform();
}

void RotateObj::OnFirstFrame() {
    engine::Transform* own = _Transform.Get();
    if (!own) return;
    // The link to the object ends this endless tween when the object goes, so nothing here has to
    // stop it.
    engine::TweenSystem::Of(GetEngine())
        .LocalRotate(*own, _RotationVector, _Speed, engine::RotateMode::Euler)
        .SetLoops(kForever, engine::LoopType::Restart)
        .SetEase(engine::Ease::Linear)
        .SetLink(gameObject());
}
