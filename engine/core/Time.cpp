#include "engine/core/Time.h"

#include <algorithm>
#include <cmath>

namespace engine {

void Time::BeginFrame(float realDeltaTime) {
    if (!std::isfinite(realDeltaTime) || realDeltaTime < 0.0f) realDeltaTime = 0.0f;
    realDeltaTime = std::min(realDeltaTime, kMaxRealDeltaTime);
    _frameTimeScale = _timeScale;
    _unscaledDeltaTime = realDeltaTime;
    _deltaTime = realDeltaTime * _frameTimeScale;
    _time += _deltaTime;
    _realTime += realDeltaTime;
    _accumulator += _deltaTime;
    _stepsThisFrame = 0;
    ++_frameCount;
}

bool Time::TakePhysicsStep() {
    // A small tolerance keeps 0.02 s frames at exactly one step despite rounding.
    if (_accumulator + 1e-6f < kFixedDeltaTime) return false;
    if (_stepsThisFrame >= kMaxPhysicsStepsPerFrame) {
        _accumulator = 0.0f;  // drop what cannot be caught up
        return false;
    }
    _accumulator -= kFixedDeltaTime;
    if (_accumulator < 0.0f) _accumulator = 0.0f;
    ++_stepsThisFrame;
    return true;
}

}  // namespace engine
