#pragma once
// A behaviour attached to a scene object. The engine calls:
//   Inject(container)  before anything else, when the scene or copy it belongs to is built;
//   OnCreate()         when it comes to life on an active object (once);
//   OnEnabled()/OnDisabled() when it starts or stops taking part in frames;
//   OnFirstFrame()     once, just before its first frame call;
//   OnFrame(), OnPhysicsStep(), OnLateFrame()  while its object is active and it is enabled;
//   OnDestroyed()      once, at the end of the frame in which it or its object was destroyed,
//                      while every other object still exists (only if OnCreate ran).

#include <functional>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {

class Container;
class Engine;
class GameObject;
class Transform;

class Component : public Lifetime {
public:
    Component() = default;
    ~Component() override = default;

    GameObject& gameObject() const { return *_object; }
    Transform& transform() const;
    Engine& GetEngine() const;

    bool Enabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const;
    bool IsCreated() const { return _created; }
    bool IsDestroying() const { return _destroying; }

    virtual void Inject(Container&) {}
    virtual void OnCreate() {}
    virtual void OnEnabled() {}
    virtual void OnDisabled() {}
    virtual void OnFirstFrame() {}
    virtual void OnFrame() {}
    virtual void OnPhysicsStep() {}
    virtual void OnLateFrame() {}
    virtual void OnDestroyed() {}

    // Routines owned by this component.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle& handle);
    void StopAllRoutines();

    // Calls fn after the given seconds of scaled time; repeated calls go on every period
    // seconds until cancelled. Both end with the component.
    RoutineHandle CallLater(float seconds, std::function<void()> fn);
    RoutineHandle CallRepeating(float firstDelay, float period, std::function<void()> fn);
    void CancelCall(RoutineHandle& handle) { StopRoutine(handle); }

private:
    friend class GameObject;
    friend class Scene;
    friend class Engine;
    friend class Container;

    GameObject* _object = nullptr;
    bool _enabled = true;
    bool _created = false;
    bool _started = false;
    bool _injected = false;
    bool _live = false;  // currently counted as enabled on an active object
    bool _destroying = false;
    bool _destroyCalled = false;
    bool _inBuild = false;  // added during a scene build that has not ended yet
    long _frameSlot = -1;   // index in the engine's frame list
    bool _awaitingFirstFrame = false;  // in the engine's list of components awaiting their first frame
};

}  // namespace engine
