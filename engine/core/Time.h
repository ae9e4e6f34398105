#pragma once
// Frame time, the game clock and the one application-wide time scale.
// Values are fixed for the whole frame; a change of the time scale takes effect
// from the next frame, although TimeScale() reports the new value at once.

#include <cstdint>

namespace engine {

class Time {
public:
    static constexpr float kFixedDeltaTime = 0.02f;  // length of one physics step
    static constexpr float kMaxRealDeltaTime = 0.25f;  // a longer frame is capped to this
    static constexpr int kMaxPhysicsStepsPerFrame = 8;

    // Scaled seconds since the previous frame (0 while paused). Inside a physics step
    // it is the length of the step.
    float DeltaTime() const { return _inPhysicsStep ? kFixedDeltaTime : _deltaTime; }
    // Real seconds since the previous frame, unaffected by the time scale.
    float UnscaledDeltaTime() const { return _unscaledDeltaTime; }
    // The game clock: scaled seconds since the application started.
    float TimeSinceStart() const { return _time; }
    // Real seconds since the application started.
    float RealTimeSinceStart() const { return _realTime; }

    float TimeScale() const { return _timeScale; }
    void SetTimeScale(float scale) { _timeScale = scale < 0.0f ? 0.0f : scale; }

    int TargetFrameRate() const { return _targetFrameRate; }
    void SetTargetFrameRate(int fps) { _targetFrameRate = fps; }

    std::uint64_t FrameCount() const { return _frameCount; }
    bool InPhysicsStep() const { return _inPhysicsStep; }

    // Called by the engine's frame loop only.
    void BeginFrame(float realDeltaTime);
    bool TakePhysicsStep();  // true while the accumulator allows another fixed step
    void SetInPhysicsStep(bool v) { _inPhysicsStep = v; }

private:
    float _deltaTime = 0.0f;
    float _unscaledDeltaTime = 0.0f;
    float _time = 0.0f;
    float _realTime = 0.0f;
    float _timeScale = 1.0f;
    float _frameTimeScale = 1.0f;
    float _accumulator = 0.0f;
    int _stepsThisFrame = 0;
    int _targetFrameRate = -1;
    std::uint64_t _frameCount = 0;
    bool _inPhysicsStep = false;
};

}  // namespace engine
