#pragma once
// The frame loop: owns the engine core and the subsystems, and runs frames.
//
// One frame (Step), in this order:
//   1. input hooks: platform events become this frame's input (the input's report first,
//      then the social SDK's handlers, then hooks added with AddHook);
//   2. times are taken (real frame time, capped; scaled = real x time scale);
//   3. fixed physics steps of 0.02 s while the scaled-time accumulator allows:
//      physics-step calls, then the physics world step (none while paused);
//   4. interface hooks (pointer routing, button presses);
//   5. first-frame calls of components that have not had one, then frame calls;
//   6. routines resume;
//   7. tweens advance (scaled and real time);
//   8. late-frame calls;
//   9. render hooks (the 3D scene, then the interface over it, then the audio mix);
//  10. delayed destroys fall due; destruction (every destroy call first, then the memory is
//      freed); a requested scene switch happens last.
//
// A subsystem joins the application in one place, CreateSubsystems: it is made and provided to
// the engine (so that Xxx::Of(engine) finds it), its pass is added to the hook of its stage,
// and a service that game code uses is bound in the engine's container of app-wide services.
// Teardown: every scene's destroy calls run while all the subsystems still exist; the
// subsystems then go in the reverse order of their making.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"

namespace engine {

class AnalyticsClient;
class AudioSystem;
class Input;
class InterfaceSystem;
class PhysicsWorld;
class PreferenceStore;
class Renderer;
class SocialSdk;
class TweenSystem;

struct RuntimeOptions {
    std::uint64_t seed = 1;
    // Folder of the preference store and the analytics file; empty: the user's data folder.
    std::string dataDir;
    // Keep preferences in memory and record analytics in memory (tests).
    bool inMemoryServices = false;
    bool logToStderr = true;
    // Play through the sound device (false: the null audio backend, nothing is heard).
    bool soundDevice = true;

    // Tests and benchmarks: services in memory, nothing written to standard error.
    static RuntimeOptions Headless(std::uint64_t seed = 1) {
        RuntimeOptions o;
        o.seed = seed;
        o.inMemoryServices = true;
        o.logToStderr = false;
        o.soundDevice = false;
        return o;
    }
};

class Runtime {
public:
    enum class Hook { Input, Interface, Render };

    explicit Runtime(RuntimeOptions options = {});
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    Engine& GetEngine() { return _engine; }
    TweenSystem& GetTweens() { return *_tweens; }
    PhysicsWorld& GetPhysics() { return *_physics; }
    Input& GetInput() { return *_input; }
    PreferenceStore& GetPrefs() { return *_prefs; }
    AnalyticsClient& GetAnalytics() { return *_analytics; }
    Renderer& GetRenderer() { return *_renderer; }
    InterfaceSystem& GetInterface() { return *_interface; }
    AudioSystem& GetAudio() { return *_audio; }
    const std::string& DataDir() const { return _dataDir; }

    // Adds a pass to a stage's hook; it runs after the passes already there, from the next
    // time that stage runs (a hook added while its stage runs waits for the next frame).
    void AddHook(Hook hook, std::function<void()> fn);

    // Runs one frame of realDeltaTime seconds.
    void Step(float realDeltaTime);
    // Runs frames of the given length (tests).
    void StepFrames(int count, float realDeltaTime = 1.0f / 60.0f);

private:
    void CreateSubsystems();
    void RunHooks(Hook hook);

    RuntimeOptions _options;
    std::string _dataDir;
    Engine _engine;
    TweenSystem* _tweens = nullptr;
    PhysicsWorld* _physics = nullptr;
    Input* _input = nullptr;
    PreferenceStore* _prefs = nullptr;
    AnalyticsClient* _analytics = nullptr;
    Renderer* _renderer = nullptr;
    InterfaceSystem* _interface = nullptr;
    AudioSystem* _audio = nullptr;
    SocialSdk* _social = nullptr;
    std::vector<std::function<void()>> _hooks[3];
};

}  // namespace engine
