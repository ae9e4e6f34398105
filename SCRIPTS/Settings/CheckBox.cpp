/*
 * A press only raises the event and plays a sound; the mark changes when the owner answers with
 * SetState. The mark's active flag is thus the only record of the state.
 */
#include "Settings/CheckBox.h"

#include "Sounds/SoundDirector.h"
#include "Sounds/SoundNames.h"
#include "engine/container/Container.h"
#include "engine/core/GameObject.h"

void CheckBox::Inject(engine::Container& c) {
    _sounds = c.Resolve<SoundDirector>();
}

void CheckBox::PressCheckBox() {
    CheckBoxEvent.Invoke();
    if (SoundDirector* sounds = _sounds.Get()) sounds->PlaySound(sounds::kPressButton, false, false, false);
}

void CheckBox::SetState(bool enabled) {
    if (engine::Image* mark = _ImageCheck.Get()) mark->gameObject().SetActive(enabled);
}

// Without a mark the box reads as unchecked.
bool CheckBox::IsChecked() const {
    const engine::Image* mark = _ImageCheck.Get();
    return mark && mark->gameObject().ActiveSelf();
}
