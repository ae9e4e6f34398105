/*
 * Builds the runtime, registers and loads the scene, and only then starts log capture, so messages
 * from the setup stay out of what a test sees. Tests add objects through the active scene and
 * advance time in fixed steps.
 */
#pragma once
// A headless engine with one empty scene loaded, for engine tests.

#include <memory>

#include "engine/container/Container.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/runtime/Runtime.h"

namespace enginetest {

inline engine::RuntimeOptions HeadlessOptions(std::uint64_t seed = 1) { return engine::RuntimeOptions::Headless(seed); }

struct EngineFixture {
    EngineFixture() : runtime(HeadlessOptions()), engine(runtime.GetEngine()) {
        engine.RegisterScene("Test", [](engine::Scene&) {});
        engine.LoadSceneNow("Test");
        engine.GetLog().StartCapture();
    }
    engine::Scene& scene() { return engine.ActiveScene(); }
    engine::GameObject& Make(const char* name, engine::Transform* parent = nullptr) {
        return scene().CreateObject(name, parent);
    }
    void Frames(int n, float dt = 0.02f) { runtime.StepFrames(n, dt); }

    // Must stay declared before engine, which is initialised from it.
    engine::Runtime runtime;
    engine::Engine& engine;
};

}  // namespace enginetest
