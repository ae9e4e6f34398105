#include "Animations/ButtonPressAnim.h"

#include "Sounds/SoundDirector.h"
#include "Sounds/SoundNames.h"
#include "engine/container/Container.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/tween/TweenSystem.h"

void ButtonPressAnim::Inject(engine::Container& c) {
    // The lobby has no sounds of its own.
    _sounds = SoundDirector::Optional(c);
}

void ButtonPressAnim::Press() {
    _rectTransform = &transform();
    // A press during the last punch starts again from the starting scale, not from the squash.
    if (_punch.IsActive()) {
        _punch.Rewind();
        _punch.Kill();
    }
    engine::Ref<ButtonPressAnim> self(this);
    _punch = engine::TweenSystem::Of(GetEngine())
                 .PunchScale(*_rectTransform, kPunch, kPunchSeconds, kVibrato, kElasticity)
                 .SetEase(engine::Ease::InOutQuad)
                 .SetLink(gameObject())
                 .OnComplete([self] {
                     if (ButtonPressAnim* anim = self.Get()) anim->OnPunchEnded();
                 });
    // At once, not waiting for the punch.
    if (SoundDirector* sounds = _sounds.Get()) sounds->PlaySound(sounds::kPressButton, false, false, false);
}

void ButtonPressAnim::OnPunchEnded() {
    if (engine::Transform* rect = _rectTransform.Get()) engine::TweenSystem::Of(GetEngine()).RewindAll(*rect);
}
