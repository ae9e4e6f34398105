// Cost of advancing running tweens: one tween update per iteration over N tweens.
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/runtime/Runtime.h"
#include "engine/tween/TweenSystem.h"

namespace {

// Tween i runs a little longer than tween i - 1, so the tweens do not all turn at the same frame.
float StaggeredDuration(int i) { return 1.0f + 0.001f * static_cast<float>(i); }

// Times each update by hand and reports the mean cost of one tween step in ns_per_tween.
template <class Setup>
void RunTweenUpdates(benchmark::State& state, Setup setup) {
    const auto count = static_cast<int>(state.range(0));
    engine::Runtime runtime(engine::RuntimeOptions::Headless());
    engine::Engine& eng = runtime.GetEngine();
    eng.RegisterScene("Bench", [](engine::Scene&) {});
    eng.LoadSceneNow("Bench");
    for (int i = 0; i < count; ++i) setup(runtime, i);
    engine::TweenSystem& tweens = runtime.GetTweens();
    if (tweens.ActiveCount() != static_cast<std::size_t>(count)) state.SkipWithError("tweens did not start");

    constexpr float dt = 1.0f / 60.0f;
    double totalNs = 0.0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        tweens.Update(dt, dt);
        const auto end = std::chrono::steady_clock::now();
        const double ns = std::chrono::duration<double, std::nano>(end - start).count();
        totalNs += ns;
        state.SetIterationTime(ns * 1e-9);
    }
    if (tweens.ActiveCount() != static_cast<std::size_t>(count)) state.SkipWithError("tweens ended early");
    state.SetItemsProcessed(state.iterations() * count);
    state.counters["ns_per_tween"] = totalNs / (static_cast<double>(state.iterations()) * count);
}

// Endless back-and-forth position tweens on root objects: the common placement case.
void BM_LocalPositionTweens(benchmark::State& state) {
    RunTweenUpdates(state, [](engine::Runtime& runtime, int i) {
        engine::GameObject& o = runtime.GetEngine().ActiveScene().CreateObject("Mover");
        o.transform().SetLocalPosition(glm::vec3(static_cast<float>(i), 0.0f, 0.0f));
        runtime.GetTweens()
            .LocalPosition(o.transform(), glm::vec3(static_cast<float>(i), 5.0f, 3.0f), StaggeredDuration(i))
            .SetLoops(-1, engine::LoopType::Yoyo)
            .SetEase(engine::Ease::InOutQuad);
    });
}
BENCHMARK(BM_LocalPositionTweens)->Arg(10000)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The same through a world-position write on children (a matrix per write).
void BM_PositionTweensOnChildren(benchmark::State& state) {
    RunTweenUpdates(state, [](engine::Runtime& runtime, int i) {
        engine::GameObject& parent = runtime.GetEngine().ActiveScene().CreateObject("Parent");
        parent.transform().SetLocalEulerAngles(glm::vec3(0.0f, 30.0f, 0.0f));
        engine::GameObject& o = runtime.GetEngine().ActiveScene().CreateObject("Mover", &parent.transform());
        runtime.GetTweens()
            .Position(o.transform(), glm::vec3(static_cast<float>(i), 5.0f, 3.0f), StaggeredDuration(i))
            .SetLoops(-1, engine::LoopType::Yoyo);
    });
}
BENCHMARK(BM_PositionTweensOnChildren)->Arg(10000)->UseManualTime()->Unit(benchmark::kMicrosecond);

// Value tweens through a getter and setter (one std::function call per step).
void BM_FloatTweens(benchmark::State& state) {
    static std::vector<float> values;
    values.assign(static_cast<std::size_t>(state.range(0)), 0.0f);
    RunTweenUpdates(state, [](engine::Runtime& runtime, int i) {
        float* v = &values[static_cast<std::size_t>(i)];
        runtime.GetTweens()
            .Float([v] { return *v; }, [v](float x) { *v = x; }, 1.0f, StaggeredDuration(i))
            .SetLoops(-1, engine::LoopType::Restart);
    });
}
BENCHMARK(BM_FloatTweens)->Arg(10000)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
