/*
 * Passes a component's changes on to the engine: the enabled flag goes to SetLive, and routines go
 * to the engine's Routines with this component as owner. Delayed and repeated calls are coroutines
 * started the same way, so StopAllRoutines ends them too.
 */
#include "engine/core/Component.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routines.h"

namespace engine {

bool Component::IsActiveAndEnabled() const { return _enabled && _object->ActiveInHierarchy() && !_destroying; }

void Component::SetEnabled(bool enabled) {
    if (_enabled == enabled) return;
    _enabled = enabled;
    // Before creation only the flag is kept: Engine::Create reads it after OnCreate and goes live
    // then.
    if (!_created || _destroying) return;
    GetEngine().SetLive(*this, enabled && _object->ActiveInHierarchy());
}

RoutineHandle Component::StartRoutine(Routine routine) { return GetEngine().GetRoutines().Start(*this, std::move(routine)); }

void Component::StopRoutine(RoutineHandle& handle) {
    GetEngine().GetRoutines().Stop(handle);
    handle = {};
}

void Component::StopAllRoutines() { GetEngine().GetRoutines().StopAll(*this); }

namespace {
Routine LaterRoutine(float seconds, std::function<void()> fn) {
    co_await WaitSeconds(seconds);
    fn();
}
Routine RepeatRoutine(float firstDelay, float period, std::function<void()> fn) {
    co_await WaitSeconds(firstDelay);
    for (;;) {
        fn();
        // With firstDelay 2 and period 0, fn runs after two seconds and then once a frame.
        if (period <= 0.0f) {
            co_await NextFrame();
        } else {
            co_await WaitSeconds(period);
        }
    }
}
}  // namespace

RoutineHandle Component::CallLater(float seconds, std::function<void()> fn) {
    return StartRoutine(LaterRoutine(seconds, std::move(fn)));
}

RoutineHandle Component::CallRepeating(float firstDelay, float period, std::function<void()> fn) {
    return StartRoutine(RepeatRoutine(firstDelay, period, std::move(fn)));
}

}  // namespace engine
