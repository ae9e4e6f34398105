#pragma once
// A headless engine with one empty scene loaded, for engine tests.

#include <memory>

#include "engine/container/Container.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace enginetest {

inline engine::EngineOptions HeadlessOptions(std::uint64_t seed = 1) { return engine::EngineOptions::Headless(seed); }

struct EngineFixture {
    EngineFixture() : engine(HeadlessOptions()) {
        engine.RegisterScene("Test", [](engine::Scene&) {});
        engine.LoadSceneNow("Test");
        engine.GetLog().StartCapture();
    }
    engine::Scene& scene() { return engine.ActiveScene(); }
    engine::GameObject& Make(const char* name, engine::Transform* parent = nullptr) {
        return scene().CreateObject(name, parent);
    }
    void Frames(int n, float dt = 0.02f) { engine.StepFrames(n, dt); }

    engine::Engine engine;
};

}  // namespace enginetest
