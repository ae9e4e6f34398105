/*
 * Runs interface and object animations without a window or real sound, so that tests can step time
 * by hand and count what was played. The constructor registers one scene whose contents are
 * decided only when it loads: first the optional sounds, then the objects the test asks for. A
 * test therefore sets its options, calls Load, and only then runs frames and reads the clicks and
 * warnings. The scene callback keeps a pointer to the fixture, so the fixture must not be copied
 * or moved.
 */
#pragma once
// A headless engine with one scene built by the test, a recording audio backend, and a named
// sound "Sound_PressButton" under a SoundDirector bound in the scene's container when asked for.

#include <functional>
#include <memory>
#include <string>

#include "Sounds/SoundDirector.h"
#include "Sounds/SoundManager.h"
#include "Sounds/SoundNames.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/container/Container.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/runtime/Runtime.h"

namespace gametest {

// Binds the scene's sound director.
class SoundInstaller : public engine::Installer {
public:
    // Has to be set before the container asks for the bindings; AddSounds fills it in while the
    // scene is still being built.
    engine::Ref<SoundDirector> director;
    void InstallBindings(engine::Container& c) override { c.Bind<SoundDirector>(director.Get()); }
};

struct AnimationFixture {
    AnimationFixture()
        : runtime(engine::RuntimeOptions::Headless(1)),
          engine(runtime.GetEngine()),
          audio(runtime.GetAudio().UseBackend(std::make_unique<engine::RecordingAudioBackend>())) {
        // Capturing starts before the scene is loaded, so warnings from building it are counted
        // too.
        engine.GetLog().StartCapture();
        engine.RegisterScene("Test", [this](engine::Scene& s) {
            scene = &s;
            if (withSounds) AddSounds(s);
            if (build) build(s);
        });
    }

    // Stores the builder and loads at once, so when this returns the builder has run and the
    // references it filled can be used.
    void Load(std::function<void(engine::Scene&)> builder) {
        build = std::move(builder);
        engine.LoadSceneNow("Test");
    }

    // A sound director with the press click under it, bound in the container.
    void AddSounds(engine::Scene& s) {
        engine::GameObject& directorObject = s.CreateObject("SoundDirector");
        engine::GameObject& click =
            s.CreateObject(std::string(sounds::kPressButton), &directorObject.transform());
        engine::AudioSource& source = click.AddComponent<engine::AudioSource>();
        // 800 samples at 8000 per second make a click of 0.1 s. The clip's name is the key by
        // which Clicks counts the starts.
        source.clip = std::make_shared<engine::AudioClip>("click", 8000, std::vector<float>(800, 0.1f));
        click.AddComponent<SoundManager>().Sound = &source;
        SoundDirector& director = directorObject.AddComponent<SoundDirector>();
        s.CreateObject("Installer").AddComponent<SoundInstaller>().director = &director;
    }

    std::size_t Warnings() const {
        std::size_t n = 0;
        for (const auto& line : engine.GetLog().Captured())
            n += line.level == engine::LogLevel::Warning ? 1 : 0;
        return n;
    }
    std::size_t Clicks() const { return audio.StartCount("click"); }
    void Frames(int n, float dt = 0.02f) { runtime.StepFrames(n, dt); }
    // Sets the scale of game time only; frames still run and real time still passes, which is how
    // the tests tell the two apart.
    void SetPaused(bool paused) { engine.GetTime().SetTimeScale(paused ? 0.0f : 1.0f); }

    // Read while the scene loads, so a change has an effect only if made before Load.
    bool withSounds = true;
    std::function<void(engine::Scene&)> build;
    // Declared before the engine and audio references because members are initialised in this
    // order and both are taken from it.
    engine::Runtime runtime;
    engine::Engine& engine;
    engine::RecordingAudioBackend& audio;
    engine::Scene* scene = nullptr;
};

}  // namespace gametest
