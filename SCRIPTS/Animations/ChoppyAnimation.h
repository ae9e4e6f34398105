#pragma once
// Stop-motion playback: the animator on the same object is taken off the engine's frames and
// stepped by hand about _FrameRate times a second, each time by all the scaled time gathered
// since the last step, so the animation jumps but loses no time. It holds its pose while the
// game is paused; a rate of 0 (or less) never steps it.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Animator.h"

class ChoppyAnimation : public engine::Component {
public:
    // Authored: steps per second.
    float _FrameRate = 8.0f;

    void OnCreate() override;
    void OnFrame() override;

    float Timer() const { return _timer; }
    float FrameTime() const { return _frameTime; }

private:
    engine::Ref<engine::Animator> _animator;
    float _timer = 0.0f;
    float _frameTime = 0.0f;
};
