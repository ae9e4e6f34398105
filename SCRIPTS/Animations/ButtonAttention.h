#pragma once
// Draws the eye to a button: its interface placement pulses between its scale and _ScaleFactor
// times it, back and forth, for as long as the button lives. The pulse runs on real time, so it
// goes on while the game is paused. A press punch on the same button (ButtonPressAnim) rewinds
// it to the starting scale and stops it.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

class ButtonAttention : public engine::Component {
public:
    // Authored: the largest scale of the pulse, as a factor of the starting scale.
    float _ScaleFactor = 1.1f;

    // The length of one leg of the pulse (out, or back), in seconds.
    static constexpr float kLegSeconds = 0.3f;

    void OnFirstFrame() override;

private:
    engine::Ref<engine::Transform> _rectTransform;
};
