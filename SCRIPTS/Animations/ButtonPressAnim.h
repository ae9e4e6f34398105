#pragma once
// The squash of a pressed button: Press (bound to the button's click) punches the scale of its
// interface placement inwards and springs it back over 0.1 s of scaled time, so a press made
// while the game is paused plays out once it runs again. When the punch ends, every tween of
// the placement is rewound to its start and paused: the button is back at its starting scale
// and an attention pulse on it stops there. A press during a punch puts the button back at its
// starting scale and punches it anew. The click sound "Sound_PressButton" plays at the
// press, through the scene's SoundDirector (a scene without one presses silently).

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/tween/TweenHandle.h"

class SoundDirector;

class ButtonPressAnim : public engine::Component {
public:
    // How far the scale is punched, how long the punch lasts, how often it swings and how far
    // each back-swing goes past the starting scale.
    static constexpr glm::vec3 kPunch{-0.1f, -0.1f, -0.1f};
    static constexpr float kPunchSeconds = 0.1f;
    static constexpr int kVibrato = 10;
    static constexpr float kElasticity = 1.0f;

    void Inject(engine::Container& c) override;

    // Bound to the button's click.
    void Press();

private:
    void OnPunchEnded();

    engine::Ref<SoundDirector> _sounds;
    engine::TweenHandle _punch;
    engine::Ref<engine::Transform> _rectTransform;
};
