/*
 * Builds the subsystems around the engine core and runs the frames. Each subsystem is handed to
 * the engine, which owns it, while a raw pointer stays here; most per-frame work is attached as
 * callbacks to one of three stage lists. Step runs those lists between the engine's own phases and
 * calls physics and tweens directly, so a frame's order comes from Step's fixed sequence and,
 * within a stage, from the order in which hooks were added.
 */
#include "engine/runtime/Runtime.h"

#include <memory>
#include <utility>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSystem.h"
#include "engine/container/Container.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Renderer.h"
#include "engine/services/AnalyticsClient.h"
#include "engine/services/DataDir.h"
#include "engine/services/PreferenceStore.h"
#include "engine/services/SocialSdk.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/InterfaceSystem.h"

namespace engine {

Runtime::Runtime(RuntimeOptions options)
    : _options(std::move(options)),
      _dataDir(_options.dataDir.empty() ? DefaultDataDir() : _options.dataDir),
      _engine(_options.seed, _options.logToStderr) {
    CreateSubsystems();
}

// The engine ends every scene first (destroy calls while all subsystems exist), then lets the
// subsystems go in reverse order.
Runtime::~Runtime() = default;

void Runtime::CreateSubsystems() {
    // This frame's input is taken before anything else.
    _input = &_engine.Provide(std::make_unique<Input>());
    // Hooks capture raw pointers. _hooks is declared after _engine, so the callbacks are destroyed
    // before the subsystems they point to.
    AddHook(Hook::Input, [input = _input] { input->BeginFrame(); });

    _tweens = &_engine.Provide(std::make_unique<TweenSystem>(_engine));
    _physics = &_engine.Provide(std::make_unique<PhysicsWorld>(_engine));

    _renderer = &_engine.Provide(std::make_unique<Renderer>(_engine));
    AddHook(Hook::Render, [renderer = _renderer] { renderer->Render(); });

    _interface = &_engine.Provide(std::make_unique<InterfaceSystem>(_engine));
    AddHook(Hook::Interface, [ui = _interface] { ui->Route(); });
    AddHook(Hook::Render, [ui = _interface] { ui->DrawFrame(); });  // over the 3D scene
    AddHook(Hook::Render, [renderer = _renderer] { renderer->RenderOverlayCameras(); });  // over the interface

    // Sound: the frame's plays, stops and volumes reach the backend once the frame's calls are done.
    _audio = &_engine.Provide(std::make_unique<AudioSystem>(_engine));
    if (_options.soundDevice) _audio->UseDevice();
    // The time is captured by reference so that each frame's value is read; it is the unscaled
    // one, so the time scale does not slow the mixer.
    AddHook(Hook::Render, [audio = _audio, &time = _engine.GetTime()] { audio->Update(time.UnscaledDeltaTime()); });
    _engine.AppContainer().Bind<AudioMixer>(&_audio->Mixer());
    _engine.AppContainer().Bind<AudioSystem>(_audio);

    if (_options.inMemoryServices) {
        _prefs = &_engine.Provide<PreferenceStore>(MakeMemoryPreferenceStore());
        // The explicit type makes both branches provide an AnalyticsClient; deduced, it would be
        // RecordingAnalyticsClient here.
        _analytics = &_engine.Provide<AnalyticsClient>(std::make_unique<RecordingAnalyticsClient>());
    } else {
        _prefs = &_engine.Provide<PreferenceStore>(
            MakeSqlitePreferenceStore(_dataDir + "/preferences.sqlite3", _engine.GetLog()));
        _analytics = &_engine.Provide<AnalyticsClient>(
            MakeFileAnalyticsClient(_dataDir + "/analytics.jsonl", _engine.GetLog()));
    }
    _engine.AppContainer().Bind<PreferenceStore>(_prefs);
    _engine.AppContainer().Bind<AnalyticsClient>(_analytics);

    _social = &_engine.Provide(std::make_unique<SocialSdk>());
    AddHook(Hook::Input, [social = _social] { social->OnFrame(); });
}

void Runtime::AddHook(Hook hook, std::function<void()> fn) {
    // An empty function is dropped, since calling it in RunHooks would throw.
    if (fn) _hooks[static_cast<int>(hook)].push_back(std::move(fn));
}

void Runtime::RunHooks(Hook hook) {
    // By index: a hook may add hooks (they run from the next frame on).
    auto& list = _hooks[static_cast<int>(hook)];
    const std::size_t count = list.size();
    for (std::size_t i = 0; i < count; ++i) {
        // Runs a copy: a hook that adds to this list may reallocate it, which would destroy the
        // function while it runs.
        std::function<void()> fn = list[i];
        fn();
    }
}

void Runtime::Step(float realDeltaTime) {
    _engine.BeginFrame();
    RunHooks(Hook::Input);
    _engine.TakeTimes(realDeltaTime);
    // From an empty accumulator at time scale 1, a 1/60 s frame gathers 0.0167 s and takes no
    // step; the next reaches 0.0333 s, takes one and leaves 0.0133 s.
    while (_engine.BeginPhysicsStep()) {
        _physics->StepSimulation(Time::kFixedDeltaTime);
        _engine.EndPhysicsStep();
    }
    RunHooks(Hook::Interface);
    _engine.RunFrameCalls();
    _engine.RunRoutines();
    const Time& time = _engine.GetTime();
    _tweens->Update(time.DeltaTime(), time.UnscaledDeltaTime());
    // The main camera is placed in these calls, so they follow everything that may move its
    // targets and precede the render hooks that draw from it.
    _engine.RunLateFrameCalls();
    RunHooks(Hook::Render);
    _engine.EndFrame();
}

void Runtime::StepFrames(int count, float realDeltaTime) {
    for (int i = 0; i < count; ++i) Step(realDeltaTime);
}

}  // namespace engine
