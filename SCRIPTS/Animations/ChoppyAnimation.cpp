/*
 * Gathers frame time and feeds it to a disabled animator in lumps.
 */
#include "Animations/ChoppyAnimation.h"

#include <limits>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

void ChoppyAnimation::OnCreate() {
    _animator = gameObject().GetComponent<engine::Animator>();
    // No positive rate: an endless interval, so the animator never moves.
    _frameTime = _FrameRate > 0.0f ? 1.0f / _FrameRate : std::numeric_limits<float>::infinity();
    if (engine::Animator* animator = _animator.Get())
        animator->SetEnabled(false);
    else
        GetEngine().GetLog().Warning("ChoppyAnimation: no animator on " + gameObject().GetName());
}

void ChoppyAnimation::OnFrame() {
    _timer += GetEngine().GetTime().DeltaTime();
    if (_timer < _frameTime) return;
    // The whole timer is passed, not _frameTime: at 8 steps a second the interval is 0.125 s, so
    // with 0.05 s frames the third one steps by 0.15 s. That is why zeroing the timer drops
    // nothing.
    if (engine::Animator* animator = _animator.Get()) animator->Update(_timer);
    _timer = 0.0f;
}
