#pragma once
// The engine: owns the scenes, time, routines, tweens, physics, the random source, the log
// and the platform services, and runs frames.
//
// One frame (Step), in this order:
//   1. input hooks (platform events become this frame's input);
//   2. times are taken (real frame time, capped; scaled = real x time scale);
//   3. fixed physics steps of 0.02 s while the scaled-time accumulator allows:
//      physics-step calls, then the physics world step (none while paused);
//   4. interface hooks (pointer routing, button presses);
//   5. first-frame calls of components that have not had one, then frame calls;
//   6. routines resume;
//   7. tweens advance (scaled and real time);
//   8. late-frame calls;
//   9. render hooks;
//  10. delayed destroys fall due; destruction (every destroy call first, then the memory is
//      freed); a requested scene switch happens last.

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

namespace engine {

class AnalyticsClient;
class Component;
class Input;
class Log;
class PhysicsWorld;
class PreferenceStore;
class Random;
class Routines;
class Scene;
class TweenSystem;

struct EngineOptions {
    std::uint64_t seed = 1;
    // Folder of the preference store and the analytics file; empty: the user's data folder.
    std::string dataDir;
    // Keep preferences in memory and record analytics in memory (tests).
    bool inMemoryServices = false;
    bool logToStderr = true;

    // Tests and benchmarks: services in memory, nothing written to standard error.
    static EngineOptions Headless(std::uint64_t seed = 1) {
        EngineOptions o;
        o.seed = seed;
        o.inMemoryServices = true;
        o.logToStderr = false;
        return o;
    }
};

// The user's data folder: $XDG_DATA_HOME/velmarsh, else ~/.local/share/velmarsh.
std::string DefaultDataDir();

class Engine {
public:
    using SceneBuilder = std::function<void(Scene&)>;
    enum class Hook { Input, Interface, Render };

    explicit Engine(EngineOptions options = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    Time& GetTime() { return _time; }
    const Time& GetTime() const { return _time; }
    Random& GetRandom() { return *_random; }
    void SetRandom(std::unique_ptr<Random> random);
    Log& GetLog() { return *_log; }
    Routines& GetRoutines() { return *_routines; }
    TweenSystem& GetTweens() { return *_tweens; }
    PhysicsWorld& GetPhysics() { return *_physics; }
    PreferenceStore& GetPrefs() { return *_prefs; }
    AnalyticsClient& GetAnalytics() { return *_analytics; }
    Input& GetInput() { return *_input; }
    void SetPrefs(std::unique_ptr<PreferenceStore> prefs);
    void SetAnalytics(std::unique_ptr<AnalyticsClient> analytics);
    const std::string& DataDir() const { return _dataDir; }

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

    // Destruction at the end of this frame, or after delay seconds of scaled time.
    // Destroying something already destroyed does nothing.
    void Destroy(GameObject& object, float delay = 0.0f);
    void Destroy(Component& component, float delay = 0.0f);

    // Runs one frame of realDeltaTime seconds.
    void Step(float realDeltaTime);
    // Runs frames of the given length (tests).
    void StepFrames(int count, float realDeltaTime = 1.0f / 60.0f);
    bool InFrame() const { return _inFrame; }

    void AddHook(Hook hook, std::function<void()> fn);

    // Platform subsystems (renderer, interface, audio...) registered by type. They live until
    // the engine ends, after every scene has been destroyed, and go in reverse order.
    template <class T>
    T& Provide(std::unique_ptr<T> subsystem) {
        T& ref = *subsystem;
        _subsystems.emplace_back(typeid(T), std::shared_ptr<void>(std::move(subsystem)));
        return ref;
    }
    template <class T>
    T* Find() const {
        for (const auto& [type, ptr] : _subsystems)
            if (type == typeid(T)) return static_cast<T*>(ptr.get());
        return nullptr;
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
    // Notes that one placement changed (its descendants moved with it).
    void TouchPlacement(Transform& t);
    // Hands over the placements changed since the last call, each once (the physics world is
    // their one reader). Placements of destroyed objects are dropped from the list.
    void TakeTouchedPlacements(std::vector<Transform*>& out);

private:
    friend class Component;
    friend class GameObject;
    friend class Scene;

    void RunHooks(Hook hook);
    void RunFirstFrameCalls();
    template <class F>
    void ForLive(F&& call);
    void SetLive(Component& c, bool live);
    void Create(Component& c);
    void OnObjectActivated(GameObject& o);
    void OnObjectDeactivated(GameObject& o);
    void MarkDestroying(GameObject& o);
    void RunDestroyCalls(GameObject& o);
    void RunDestroyCall(Component& c);
    void ProcessDestruction();
    void SwitchScene(const std::string& name);
    void DestroySceneContents(Scene& scene);
    void CompactFrameList();

    EngineOptions _options;
    std::string _dataDir;
    Time _time;
    std::unique_ptr<Log> _log;
    std::unique_ptr<Random> _random;
    std::unique_ptr<Routines> _routines;
    std::unique_ptr<TweenSystem> _tweens;
    std::unique_ptr<PhysicsWorld> _physics;
    std::unique_ptr<PreferenceStore> _prefs;
    std::unique_ptr<AnalyticsClient> _analytics;
    std::unique_ptr<Input> _input;
    std::vector<std::pair<std::type_index, std::shared_ptr<void>>> _subsystems;

    std::map<std::string, SceneBuilder> _sceneBuilders;
    std::unique_ptr<Scene> _persistent;
    std::unique_ptr<Scene> _active;
    std::string _pendingScene;
    bool _hasPendingScene = false;

    std::vector<Component*> _frameList;  // components in the order they first went live
    bool _frameListDirty = false;
    std::vector<Component*> _awaitingFirstFrame;  // live at some point, first-frame call not yet made
    std::vector<GameObject*> _destroyObjects;
    std::vector<Component*> _destroyComponents;
    struct DelayedDestroy {
        Ref<GameObject> object;
        Ref<Component> component;
        float remaining;
    };
    std::vector<DelayedDestroy> _delayedDestroys;

    std::vector<std::function<void()>> _hooks[3];
    bool _inFrame = false;
    bool _quitRequested = false;
    std::uint64_t _placementEpoch = 0;
    std::vector<Transform*> _touchedPlacements;
};

}  // namespace engine
