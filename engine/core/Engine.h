#pragma once
// The engine core: owns the scenes, the lifecycle of objects and components, destruction, time,
// routines, the random source, the log and the registry of subsystems. It does not run frames
// itself: the frame loop (engine/runtime) owns the subsystems and calls the stage operations
// below in the frame's order (see engine/runtime/Runtime.h):
//   BeginFrame, TakeTimes, BeginPhysicsStep / EndPhysicsStep (while steps are due),
//   RunFrameCalls, RunRoutines, RunLateFrameCalls, EndFrame.

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"
#include "engine/core/Turns.h"

namespace engine {

class Component;
class Container;
class Log;
class Random;
class Routines;
class Scene;

class Engine {
public:
    using SceneBuilder = std::function<void(Scene&)>;

    explicit Engine(std::uint64_t seed = 1, bool logToStderr = true);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    Time& GetTime() { return _time; }
    const Time& GetTime() const { return _time; }
    // The random source; components receive it through injection (see AppContainer). A
    // replacement is bound there at once, for the scenes loaded after it.
    Random& GetRandom() { return *_random; }
    void SetRandom(std::unique_ptr<Random> random);
    Log& GetLog() { return *_log; }
    Routines& GetRoutines() { return *_routines; }
    // Turns applied once the frame calls have run (and before anything is freed), for what turns
    // every frame and whose rotation nothing reads before then.
    Turns& TurnsAfterFrameCalls() { return _turnsAfterFrameCalls; }

    // Scenes, registered by name. LoadScene switches at the end of the current frame;
    // LoadSceneNow switches at once and must not be called from inside a frame.
    void RegisterScene(const std::string& name, SceneBuilder builder);
    bool HasScene(const std::string& name) const { return _sceneBuilders.count(name) != 0; }
    // The registered scene names, sorted.
    std::vector<std::string> SceneNames() const {
        std::vector<std::string> names;
        for (const auto& entry : _sceneBuilders) names.push_back(entry.first);
        return names;
    }
    void LoadScene(const std::string& name);
    void LoadSceneNow(const std::string& name);
    Scene& ActiveScene() { return *_active; }
    Scene& PersistentScene() { return *_persistent; }
    // Moves a root object (with its children) out of its scene so that scene loads keep it.
    void KeepAcrossLoads(GameObject& root);
    // Raised when a scene is about to be left, before its objects are destroyed (subsystems end
    // what belongs to it, such as its tweens).
    ChangeEvent<const Scene&> OnSceneUnloading;

    // The container of the app-wide services (the random source, the preference store, the
    // analytics client...): every scene's container resolves from it what its own bindings
    // lack, so components receive these services in Inject like any other. It is the container
    // of the scene kept across loads; the engine binds the random source there.
    Container& AppContainer();

    // Destruction at the end of this frame, or after delay seconds of scaled time.
    // Destroying something already destroyed does nothing.
    void Destroy(GameObject& object, float delay = 0.0f);
    void Destroy(Component& component, float delay = 0.0f);

    // --- The frame's stages (the frame loop calls them in this order) ---------------------
    // The frame begins: from here on InFrame() is true (scene loads wait for EndFrame).
    void BeginFrame();
    // Times are taken: the real frame time (capped) and the scaled frame time.
    void TakeTimes(float realDeltaTime);
    // Takes one fixed physics step if the scaled-time accumulator allows one: first-frame
    // calls of components waiting for them, then physics-step calls. False when none is due;
    // after true, the caller steps the physics world and calls EndPhysicsStep.
    bool BeginPhysicsStep();
    void EndPhysicsStep();
    // First-frame calls of components that have not had one, then frame calls, then the turns
    // they left for after them.
    void RunFrameCalls();
    // Routines resume.
    void RunRoutines();
    void RunLateFrameCalls();
    // Delayed destroys fall due; destruction (every destroy call first, then the memory is
    // freed); a requested scene switch happens last. The frame ends.
    void EndFrame();
    bool InFrame() const { return _inFrame; }
    // Components live at some point whose first-frame call has not been made yet (tests and
    // benchmarks), and of them those that are live, which every stage that makes first-frame
    // calls walks: one no longer live waits aside, unwalked, until it is live again.
    std::size_t AwaitingFirstFrameCount() const { return _awaitingFirstFrame.size() + _dormant.size(); }
    std::size_t WalkedForFirstFrames() const { return _awaitingFirstFrame.size(); }

    // Destroys every object of every scene (destroy calls first, then the memory), while the
    // subsystems still exist; the owner of the subsystems calls it before they go.
    void DestroyAllScenes();

    // Subsystems (physics, tweens, input, renderer, interface, services...) registered by
    // type. They live until the engine ends, after every scene has been destroyed, and go in
    // reverse order.
    template <class T>
    T& Provide(std::unique_ptr<T> subsystem) {
        T& ref = *subsystem;
        _subsystems.emplace_back(typeid(T), std::shared_ptr<void>(std::move(subsystem)));
        return ref;
    }
    template <class T>
    T* Find() const {
        // Looked up every frame by many components (every mover asks for the physics world on
        // every step): the latest one found of a type is kept with the serial of its engine,
        // which no other engine has, and holds until that engine lets its subsystems go.
        struct Found {
            std::uint64_t serial = 0;
            T* subsystem = nullptr;
        };
        thread_local Found last;
        if (last.serial == _serial && _serial != 0) return last.subsystem;
        T* found = Search<T>();
        if (found && _serial != 0) last = Found{_serial, found};
        return found;
    }

    // Raised by the platform when the application goes to the background (true) or returns
    // from it (false): on a desktop, when the window is minimised and restored.
    ChangeEvent<bool> OnApplicationPause;

    void RequestQuit() { _quitRequested = true; }
    bool QuitRequested() const { return _quitRequested; }

    // Grows on every change of any placement (or of an object's layer or active state); lets
    // caches know when to refresh.
    std::uint64_t PlacementEpoch() const { return _placementEpoch; }
    void TouchPlacements() { ++_placementEpoch; }
    // Grows whenever an object that has components or children gets another parent: what an
    // object has above it is the same while this stays the same.
    std::uint64_t HierarchyEpoch() const { return _hierarchyEpoch; }
    void TouchHierarchy() { ++_hierarchyEpoch; }
    // Notes that one placement changed (its descendants moved with it), or its object's layer.
    void TouchPlacement(Transform& t);
    // Hands over the placements changed since the last call, each once (the physics world is
    // their one reader), of objects with physics parts on or beneath them. Placements of
    // destroyed objects are dropped from the list.
    void TakeTouchedPlacements(std::vector<Transform*>& out);

    // The interface keeps its layout from one frame to the next (engine/ui). It stamps the
    // objects it lays out (and those above its canvases), and the engine tells it what changed
    // since:
    //  - LayoutShape() grows when what is laid out, or its order, may have changed: a stamped
    //    object, or an object under a laid-out one, is activated or deactivated, gets another
    //    parent, gains or loses a component, a component of it starts or stops taking part, or
    //    it is destroyed; and when the interface's own components say so (TouchLayoutShape);
    //  - LayoutMoves() lists the laid-out objects whose placement (or rect, through
    //    TouchLayout) changed since: their own and their descendants' rects need working out
    //    again. Every object in it is alive: destroying a stamped object empties the list.
    std::uint64_t LayoutShape() const { return _layoutShape; }
    void TouchLayoutShape() {
        ++_layoutShape;
        _layoutMoves.clear();
    }
    void TouchLayout(GameObject& o);
    const std::vector<GameObject*>& LayoutMoves() const { return _layoutMoves; }
    void ClearLayoutMoves() { _layoutMoves.clear(); }
    // A new layout begins: earlier stamps no longer count and the list of moves is emptied.
    void BeginLayoutStamps() {
        ++_layoutGeneration;
        _layoutMoves.clear();
    }
    // o is laid out as the interface's node number node; above is an object above a canvas.
    void StampLaidOut(GameObject& o, std::size_t node) {
        o._layoutStamp = _layoutGeneration;
        o._layoutNode = node;
    }
    void StampAboveLayout(GameObject& o) { o._layoutAboveStamp = _layoutGeneration; }
    bool LaidOut(const GameObject& o) const { return o._layoutStamp == _layoutGeneration; }
    bool InLayout(const GameObject& o) const {
        return o._layoutStamp == _layoutGeneration || o._layoutAboveStamp == _layoutGeneration;
    }
    // The node number of a laid-out object.
    static std::size_t LayoutNode(const GameObject& o) { return o._layoutNode; }

    // True while something destroyed is not yet freed (IsDestroying may be true somewhere);
    // false, no object or component is destroying, and caches need not ask each one.
    bool DestructionPending() const {
        return _freeingDestroyed || !_destroyObjects.empty() || !_destroyComponents.empty();
    }

private:
    friend class Component;
    friend class GameObject;
    friend class Scene;

    template <class T>
    T* Search() const {
        // The type's own record first (one compare of addresses each), then by name, as types from
        // another library may need.
        const std::type_index wanted(typeid(T));
        for (const auto& [type, ptr] : _subsystems)
            if (type.name() == wanted.name()) return static_cast<T*>(ptr.get());
        for (const auto& [type, ptr] : _subsystems)
            if (type == wanted) return static_cast<T*>(ptr.get());
        return nullptr;
    }

    void RunFirstFrameCalls();
    void Awaken(Component& c);
    template <class F>
    void ForLive(FrameStage stage, F&& call);
    void SetLive(Component& c, bool live);
    void JoinStageLists(Component& c);
    void LeaveStageLists(Component& c);
    void MarkLiveInStageLists(Component& c);
    void Create(Component& c);
    void OnObjectActivated(GameObject& o);
    void OnObjectDeactivated(GameObject& o);
    // Whether a component of o taken in a snapshot when _frees stood at freesBefore still exists.
    bool StillHas(const GameObject& o, const Component* c, std::uint64_t freesBefore) const;
    void MarkDestroying(GameObject& o);
    void RunDestroyCalls(GameObject& o);
    void RunDestroyCall(Component& c);
    void ProcessDestruction();
    void FreeDestroyed(const std::vector<GameObject*>& objects, const std::vector<Component*>& components);
    void SwitchScene(const std::string& name);
    void DestroySceneContents(Scene& scene);
    void CompactStageLists();

    void MakeActiveScene(const std::string& name);

    Time _time;
    std::unique_ptr<Log> _log;
    std::unique_ptr<Random> _random;
    std::unique_ptr<Routines> _routines;
    Turns _turnsAfterFrameCalls;
    std::vector<std::pair<std::type_index, std::shared_ptr<void>>> _subsystems;
    // This engine's own number for the subsystems found (Find); 0 once they are being let go.
    std::uint64_t _serial;

    std::map<std::string, SceneBuilder> _sceneBuilders;
    std::unique_ptr<Scene> _persistent;
    std::unique_ptr<Scene> _active;
    std::string _pendingScene;
    bool _hasPendingScene = false;

    // Per stage, the components whose class overrides its call, in the order they first went
    // live; a freed one leaves null until the end of the frame.
    // With whether each is live now beside it, so that a stage passes over those that are not
    // (a pool's put-away objects) without reading them.
    struct StageEntry {
        Component* component;
        bool live;
    };
    std::array<std::vector<StageEntry>, kFrameStageCount> _stageLists;
    std::array<bool, kFrameStageCount> _stageListHoles{};
    // Live at some point, first-frame call not yet made, in the order they first went live.
    std::vector<Component*> _awaitingFirstFrame;
    std::vector<Component*> _dormant;  // the same, found no longer live: they wait unwalked
    std::uint64_t _liveOrders = 0;
    bool _walkingFirstFrames = false;
    bool _awaitingOutOfOrder = false;  // one came back from the dormant ones during a walk
    std::vector<GameObject*> _destroyObjects;
    std::vector<Component*> _destroyComponents;
    struct DelayedDestroy {
        Ref<GameObject> object;
        Ref<Component> component;
        float remaining;
    };
    std::vector<DelayedDestroy> _delayedDestroys;
    // The delayed destroys an end of frame reads while those still waiting go back in the list
    // above: kept, so that neither list is grown anew every frame.
    std::vector<DelayedDestroy> _delayedDue;
    // Creation-order lists of builds (Scene::EndBuild) emptied with their room, for the builds to
    // come; one whose creation calls make another copy takes a second one meanwhile.
    std::vector<std::vector<Ref<Component>>> _spareCreationOrders;
    // The lists a freeing of destroyed objects works with, emptied with their room for the next.
    std::vector<GameObject*> _spareDying;
    std::vector<std::unique_ptr<GameObject>> _spareFreed;

    bool _inFrame = false;
    bool _freeingDestroyed = false;  // within ProcessDestruction, whose lists are taken out
    std::uint64_t _frees = 0;        // grows whenever destroyed objects or components are freed
    bool _quitRequested = false;
    std::uint64_t _placementEpoch = 0;
    std::uint64_t _hierarchyEpoch = 0;
    std::vector<Transform*> _touchedPlacements;  // a freed one leaves null until handed over
    std::uint64_t _layoutGeneration = 1;  // stamps of the interface's latest layout
    std::uint64_t _layoutShape = 0;
    std::vector<GameObject*> _layoutMoves;
};

}  // namespace engine
