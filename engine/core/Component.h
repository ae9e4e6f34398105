#pragma once
// A behaviour attached to a scene object. The engine calls:
//   Inject(container)  before anything else, when the scene or copy it belongs to is built;
//   OnCreate()         when it comes to life on an active object (once);
//   OnEnabled()/OnDisabled() when it starts or stops taking part in frames;
//   OnFirstFrame()     once, just before its first frame call;
//   OnFrame(), OnPhysicsStep(), OnLateFrame()  while its object is active and it is enabled;
//   OnDestroyed()      once, at the end of the frame in which it or its object was destroyed,
//                      while every other object still exists (only if OnCreate ran).
// A component takes part only in the per-frame stages its class overrides: one that overrides
// none of OnFrame, OnPhysicsStep and OnLateFrame costs nothing per frame.

#include <array>
#include <cstdint>
#include <functional>
#include <type_traits>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {

class Container;
class Engine;
class GameObject;
class Transform;

// The per-frame stages, in the order their lists are kept by the engine.
enum class FrameStage : std::uint8_t { Frame, PhysicsStep, LateFrame };
inline constexpr std::size_t kFrameStageCount = 3;
// A class that overrides OnFirstFrame: the bit beside the stages' in StagesOf.
inline constexpr std::uint8_t kFirstFrameCall = 1u << kFrameStageCount;
inline constexpr std::uint8_t kEveryStage = ((1u << kFrameStageCount) - 1u) | kFirstFrameCall;

class Component : public Lifetime {
public:
    Component() = default;
    ~Component() override = default;

    GameObject& gameObject() const { return *_object; }
    // Whether it has been added to an object yet.
    bool Attached() const { return _object != nullptr; }
    // Both kept from when it was added: every mover reaches them several times a frame.
    Transform& transform() const { return *_transform; }
    Engine& GetEngine() const { return *_engine; }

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

    // The stages a component class takes part in, one bit per FrameStage: those whose call it
    // (or a class between it and Component) overrides; kFirstFrameCall when it overrides
    // OnFirstFrame. A class whose call cannot be looked at from here (an override that is not
    // public) counts as overriding it. A class with none of these never waits for a first frame.
    template <class T>
    static constexpr std::uint8_t StagesOf() {
        using Call = void (Component::*)();
        std::uint8_t stages = 0;
        if (!requires { requires std::is_same_v<decltype(&T::OnFrame), Call>; }) stages |= StageBit(FrameStage::Frame);
        if (!requires { requires std::is_same_v<decltype(&T::OnPhysicsStep), Call>; })
            stages |= StageBit(FrameStage::PhysicsStep);
        if (!requires { requires std::is_same_v<decltype(&T::OnLateFrame), Call>; })
            stages |= StageBit(FrameStage::LateFrame);
        if (!requires { requires std::is_same_v<decltype(&T::OnFirstFrame), Call>; }) stages |= kFirstFrameCall;
        return stages;
    }
    static constexpr std::uint8_t StageBit(FrameStage stage) {
        return static_cast<std::uint8_t>(1u << static_cast<unsigned>(stage));
    }

private:
    friend class GameObject;
    friend class Scene;
    friend class Engine;
    friend class Container;
    friend class Routines;

    GameObject* _object = nullptr;
    Transform* _transform = nullptr;  // its object's
    Engine* _engine = nullptr;        // its object's (the same for every scene the object moves to)
    bool _enabled = true;
    bool _created = false;
    bool _started = false;
    bool _injected = false;
    bool _live = false;  // currently counted as enabled on an active object
    bool _destroying = false;
    bool _destroyCalled = false;
    bool _inBuild = false;  // added during a scene build that has not ended yet
    bool _awaitingOrder = false;  // not yet put in creation order by the build that is ending
    bool _freeing = false;  // its memory is freed by the destruction under way
    std::uint8_t _stages = kEveryStage;  // StagesOf its class: the engine's stage lists it joins
    std::array<long, kFrameStageCount> _stageSlots{-1, -1, -1};  // index in each stage list of the engine
    bool _awaitingFirstFrame = false;  // in the engine's list of components awaiting their first frame
    long _dormantSlot = -1;            // in the engine's list of those awaiting it while not live
    std::uint64_t _liveOrder = 0;      // when it first went live, among those awaiting a first frame
    std::uint32_t _routines = 0;       // its routines that have not ended
};

}  // namespace engine
