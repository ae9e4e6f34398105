// Per-frame overhead of the engine core: frame-call dispatch, routine resumption, components
// that take part in no stage, destroying one root object among many and spawning a copy among many.
#include <benchmark/benchmark.h>

#include <deque>

#include "engine/container/Container.h"
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Routines.h"
#include "engine/core/Scene.h"
#include "engine/core/Template.h"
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

// A component that takes part in no stage: a renderer, a collider or a marker.
struct Idle : engine::Component {};

// One headless frame (one physics step) with `range(0)` components that override none of the
// frame, physics-step and late-frame calls, plus 100 that override the frame call.
void BM_FrameIdleComponents(benchmark::State& state) {
    constexpr int kTickers = 100;
    constexpr float kOneStepFrame = 0.02f;  // one fixed physics step per frame
    const int count = static_cast<int>(state.range(0));
    engine::Runtime runtime(engine::RuntimeOptions::Headless());
    engine::Engine& engine = runtime.GetEngine();
    engine.RegisterScene("Bench", [](engine::Scene&) {});
    engine.LoadSceneNow("Bench");
    for (int i = 0; i < count; ++i) engine.ActiveScene().CreateObject("idle").AddComponent<Idle>();
    for (int i = 0; i < kTickers; ++i) engine.ActiveScene().CreateObject("t").AddComponent<Ticker>();
    runtime.Step(kOneStepFrame);
    for (auto _ : state) runtime.Step(kOneStepFrame);
    state.counters["idle_components"] = static_cast<double>(count);
}
BENCHMARK(BM_FrameIdleComponents)->Arg(0)->Arg(43000)->Unit(benchmark::kMicrosecond);

// A frame of the engine core alone that destroys the oldest of `range(0)` root objects and
// creates a new one (destroy calls and freeing at its end): the cost of one destroy among that
// many roots, with a component on each object.
void BM_DestroyRoot(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    engine::Engine engine(1, /*logToStderr=*/false);
    engine::Scene& scene = engine.ActiveScene();
    std::deque<engine::GameObject*> roots;
    for (int i = 0; i < count; ++i) {
        engine::GameObject& o = scene.CreateObject("r");
        o.AddComponent<Idle>();
        roots.push_back(&o);
    }
    for (auto _ : state) {
        engine.BeginFrame();
        engine.RunFrameCalls();
        engine.Destroy(*roots.front());
        roots.pop_front();
        engine::GameObject& o = scene.CreateObject("r");
        o.AddComponent<Idle>();
        roots.push_back(&o);
        engine.EndFrame();
    }
    state.counters["roots"] = static_cast<double>(count);
}
BENCHMARK(BM_DestroyRoot)->Arg(500)->Arg(20000)->Unit(benchmark::kMicrosecond);

// A frame that makes a copy of a two-object template and destroys the oldest copy among
// `range(0)` copies: the cost of one spawn and one despawn in a crowd.
void BM_SpawnCopy(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    engine::Engine engine(1, /*logToStderr=*/false);
    engine::Container& container = engine.ActiveScene().GetContainer();
    const engine::Template orb("Orb", [](engine::Scene& scene) -> engine::GameObject& {
        engine::GameObject& root = scene.CreateObject("orb");
        root.AddComponent<Idle>();
        scene.CreateObject("glow", &root.transform()).AddComponent<Idle>();
        return root;
    });
    std::deque<engine::GameObject*> copies;
    for (int i = 0; i < count; ++i) copies.push_back(&container.Instantiate(orb));
    for (auto _ : state) {
        engine.BeginFrame();
        engine.RunFrameCalls();
        engine.Destroy(*copies.front());
        copies.pop_front();
        copies.push_back(&container.Instantiate(orb));
        engine.EndFrame();
    }
    state.counters["copies"] = static_cast<double>(count);
}
BENCHMARK(BM_SpawnCopy)->Arg(500)->Arg(20000)->Unit(benchmark::kMicrosecond);

}  // namespace
