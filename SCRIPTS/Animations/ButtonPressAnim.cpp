#include "Animations/ButtonPressAnim.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/tween/TweenSystem.h"

void ButtonPressAnim::Press() {
    _rectTransform = &transform();
    engine::Ref<ButtonPressAnim> self(this);
    engine::TweenSystem::Of(GetEngine())
        .PunchScale(*_rectTransform, kPunch, kPunchSeconds, kVibrato, kElasticity)
        .SetEase(engine::Ease::InOutQuad)
        .SetLink(gameObject())
        .OnComplete([self] {
            if (ButtonPressAnim* anim = self.Get()) anim->OnPunchEnded();
        });
}

void ButtonPressAnim::OnPunchEnded() {
    if (engine::Transform* rect = _rectTransform.Get()) engine::TweenSystem::Of(GetEngine()).RewindAll(*rect);
}
