#pragma once
// A toggle of the settings panel. It keeps no state of its own: its owner keeps the setting and
// shows it with SetState, which shows or hides the check mark. A press raises CheckBoxEvent
// (its listeners flip the setting) and then plays the press sound.

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"

class SoundDirector;

class CheckBox : public engine::Component {
public:
    // Raised on every press.
    engine::ChangeEvent<> CheckBoxEvent;
    // The check mark, whose object is active while the switch shows its setting as on (authored).
    engine::Ref<engine::Image> _ImageCheck;

    void Inject(engine::Container& c) override;

    // Bound to the switch's button.
    void PressCheckBox();
    void SetState(bool enabled);
    // The same as SetState.
    void Init(bool enabled) { SetState(enabled); }

    // Whether the check mark shows.
    bool IsChecked() const;

private:
    engine::Ref<SoundDirector> _sounds;
};
