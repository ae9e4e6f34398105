// Per-frame overhead of the engine core: frame-call dispatch and routine resumption.
#include <benchmark/benchmark.h>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Routines.h"
#include "engine/core/Scene.h"
#include "engine/runtime/Runtime.h"

namespace {

struct Ticker : engine::Component {
    int ticks = 0;
    void OnFrame() override { benchmark::DoNotOptimize(++ticks); }
};

struct Waiter : engine::Component {
    int resumes = 0;
    engine::Routine Loop() {
        for (;;) {
            ++resumes;
            co_await engine::NextFrame();
        }
    }
};

// One frame with 10,000 components that have frame calls. Reported per component.
void BM_FrameDispatch(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    engine::Runtime runtime(engine::RuntimeOptions::Headless());
    engine::Engine& engine = runtime.GetEngine();
    engine.RegisterScene("Bench", [](engine::Scene&) {});
    engine.LoadSceneNow("Bench");
    engine.GetTime().SetTimeScale(0.0f);  // no physics steps: frame calls only
    for (int i = 0; i < count; ++i) engine.ActiveScene().CreateObject("t").AddComponent<Ticker>();
    runtime.Step(1.0f / 60.0f);
    for (auto _ : state) runtime.Step(1.0f / 60.0f);
    state.SetItemsProcessed(state.iterations() * count);
    // Seconds per component, printed with an SI prefix (n = nanoseconds).
    state.counters["per_component"] =
        benchmark::Counter(count, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameDispatch)->Arg(10000);

// One frame with 1,000 routines waiting for the next frame. Reported per routine.
void BM_RoutineResume(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    engine::Runtime runtime(engine::RuntimeOptions::Headless());
    engine::Engine& engine = runtime.GetEngine();
    engine.RegisterScene("Bench", [](engine::Scene&) {});
    engine.LoadSceneNow("Bench");
    engine.GetTime().SetTimeScale(0.0f);
    for (int i = 0; i < count; ++i) {
        auto& w = engine.ActiveScene().CreateObject("w").AddComponent<Waiter>();
        w.StartRoutine(w.Loop());
    }
    runtime.Step(1.0f / 60.0f);
    for (auto _ : state) runtime.Step(1.0f / 60.0f);
    state.SetItemsProcessed(state.iterations() * count);
    state.counters["per_routine"] =
        benchmark::Counter(count, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_RoutineResume)->Arg(1000);

}  // namespace
