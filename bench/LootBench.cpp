// The run's loot: one headless frame of the run scene once the scatterer has placed its jugs
// and chests (the player's scanner running among them) beside the same run with all of them
// deactivated, and the scatter's own start-up frames.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "JugSpawner/JugChestSpawner.h"
#include "content/GameAssets.h"
#include "content/Scenes.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/runtime/Runtime.h"

namespace {

constexpr float kFrame = 1.0f / 50.0f;  // one physics step per frame

struct Run {
    Run() : runtime(engine::RuntimeOptions::Headless()), engine(runtime.GetEngine()) {
        std::vector<std::string> errors;
        ok = content::ProvideGameAssets(engine, errors);
        if (!ok) return;
        content::RegisterScenes(engine);
        engine.LoadSceneNow("SampleScene");
        for (engine::Transform* root : engine.ActiveScene().Roots())
            if (auto* s = root->gameObject().GetComponent<JugChestSpawner>()) scatterer = s;
    }
    // The scattered jugs and chests.
    std::vector<engine::GameObject*> Loot() {
        std::vector<engine::GameObject*> out;
        for (engine::Transform* root : engine.ActiveScene().Roots()) {
            const std::string& name = root->gameObject().GetName();
            if (name == "Jug" || name == "SampleChest") out.push_back(&root->gameObject());
        }
        return out;
    }
    engine::Runtime runtime;
    engine::Engine& engine;
    JugChestSpawner* scatterer = nullptr;
    bool ok = false;
};

// Arg 1: the 500 objects in the level; arg 0: the same run with them deactivated.
void BM_RunFrameWithLoot(benchmark::State& state) {
    Run run;
    if (!run.ok || !run.scatterer) return state.SkipWithError("no run scene with a scatterer");
    run.runtime.GetInput().PressKey(engine::Key::W);
    while (!run.scatterer->Done()) run.runtime.Step(kFrame);
    const std::vector<engine::GameObject*> loot = run.Loot();
    if (state.range(0) == 0)
        for (engine::GameObject* o : loot) o->SetActive(false);
    run.runtime.StepFrames(30, kFrame);
    for (auto _ : state) run.runtime.Step(kFrame);
    state.counters["objects"] = static_cast<double>(state.range(0) ? loot.size() : 0);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RunFrameWithLoot)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The frames from the run's start until the scatterer has placed its objects (about 250).
void BM_ScatterStartupFrames(benchmark::State& state) {
    int frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto run = std::make_unique<Run>();
        if (!run->ok || !run->scatterer) return state.SkipWithError("no run scene with a scatterer");
        state.ResumeTiming();
        frames = 0;
        while (!run->scatterer->Done()) {
            run->runtime.Step(kFrame);
            ++frames;
        }
        state.PauseTiming();
        run.reset();
        state.ResumeTiming();
    }
    state.counters["frames"] = frames;
}
BENCHMARK(BM_ScatterStartupFrames)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
