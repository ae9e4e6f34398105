#include "Animations/ButtonAttention.h"

#include "engine/core/Engine.h"
#include "engine/tween/TweenSystem.h"

namespace {
// Endless: the pulse lasts as long as its button.
constexpr int kForever = -1;
}  // namespace

void ButtonAttention::OnFirstFrame() {
    _rectTransform = &transform();
    engine::Transform& rect = *_rectTransform;
    // Not linked to the object: the tween still ends when its placement goes.
    engine::TweenSystem::Of(GetEngine())
        .LocalScale(rect, rect.LocalScale() * _ScaleFactor, kLegSeconds)
        .SetLoops(kForever, engine::LoopType::Yoyo)
        .SetEase(engine::Ease::InOutQuad)
        .SetRealTime();
}
