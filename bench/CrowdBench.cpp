// The crowd stand-in (CrowdScene.h) measured two ways: one headless frame (engine loop,
// physics, queries and building the frame's draw list, which the null renderer is asked to
// build although it draws nothing), and frames per
// second in a real window at 1280x720 under SDL's offscreen driver (Mesa's software rasteriser
// on a machine without a GPU). Arguments: enemies, orbs, and for the window its samples per
// pixel. "caps" is 100 and 5,000, "stress" 1,000 and 20,000; the same without orbs shows what
// the lying orbs cost. The draw list alone shows the renderer's part of a headless frame.
// Skipped, with a message, where no window can be opened.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>

#include "CrowdScene.h"
#include "engine/core/Engine.h"
#include "engine/platform/AppOptions.h"
#include "engine/platform/Application.h"
#include "engine/render/DrawList.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/Runtime.h"

namespace {

constexpr float kFrameTime = 1.0f / 60.0f;
constexpr int kWarmUpFrames = 30;  // the crowd gets going, first uploads and allocations settle
constexpr int kRenderedFrames = 150;

bench::CrowdSize SizeOf(const benchmark::State& state) {
    return {static_cast<int>(state.range(0)), static_cast<int>(state.range(1))};
}

// Resident memory of this process in megabytes (Linux), 0 when it cannot be read.
double ResidentMegabytes() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::strtod(line.c_str() + 6, nullptr) / 1024.0;
    return 0.0;
}

void ReportFrame(benchmark::State& state, engine::Engine& engine) {
    const engine::FrameStats& stats = engine::Renderer::Of(engine).LastFrameStats();
    state.counters["drawn"] = static_cast<double>(stats.instances);
    state.counters["culled"] = static_cast<double>(stats.culled);
    state.counters["distant"] = static_cast<double>(stats.distant);
    state.counters["batches"] = static_cast<double>(stats.batches);
}

// The headless frame, with lists 1 building the draw list as a drawn frame does (what the
// frame costs the main thread before the GPU's part), with lists 0 as the engine's headless
// runs do (the null renderer builds no list nobody reads).
void BM_CrowdHeadlessFrame(benchmark::State& state) {
    engine::Runtime runtime(engine::RuntimeOptions::Headless());
    engine::Engine& engine = runtime.GetEngine();
    engine::Renderer::Of(engine).Settings().listsWithoutDrawing = state.range(2) != 0;
    bench::RegisterCrowdScene(engine, "Crowd", SizeOf(state));
    engine.LoadSceneNow("Crowd");
    runtime.StepFrames(kWarmUpFrames, kFrameTime);
    for (auto _ : state) runtime.Step(kFrameTime);
    ReportFrame(state, engine);
}
BENCHMARK(BM_CrowdHeadlessFrame)
    ->ArgNames({"enemies", "orbs", "lists"})
    ->Args({100, 5000, 1})
    ->Args({100, 0, 1})
    ->Args({1000, 20000, 1})
    ->Args({1000, 0, 1})
    ->Args({100, 5000, 0})
    ->Args({100, 0, 0})
    ->Unit(benchmark::kMillisecond);

// Building the frame's draw list alone, from the main camera of a crowd that has been running
// for a while (lying orbs have settled): what the renderer costs of a headless frame.
void BM_CrowdDrawList(benchmark::State& state) {
    engine::Runtime runtime(engine::RuntimeOptions::Headless());
    engine::Engine& engine = runtime.GetEngine();
    engine::Renderer::Of(engine).Settings().listsWithoutDrawing = true;  // so that lying orbs settle
    bench::RegisterCrowdScene(engine, "Crowd", SizeOf(state));
    engine.LoadSceneNow("Crowd");
    runtime.StepFrames(kWarmUpFrames, kFrameTime);
    engine::Renderer& renderer = engine::Renderer::Of(engine);
    engine::DrawList list;
    for (auto _ : state) {
        renderer.BuildDrawList(*renderer.MainCamera(), renderer.Width(), renderer.Height(), list);
        benchmark::DoNotOptimize(list.opaque.data());
    }
    ReportFrame(state, engine);
    state.counters["still"] = static_cast<double>(renderer.LastFrameStats().still);
    state.counters["by_cell"] = static_cast<double>(renderer.LastFrameStats().leftOutByCell);
}
BENCHMARK(BM_CrowdDrawList)
    ->ArgNames({"enemies", "orbs"})
    ->Args({100, 5000})
    ->Args({100, 0})
    ->Args({1000, 20000})
    ->Unit(benchmark::kMicrosecond);

// The application's own frame loop (events, engine step, drawing, swap), unthrottled.
void BM_CrowdRenderedFps(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "offscreen", /*overwrite=*/0);
    setenv("ALSOFT_DRIVERS", "null", 0);
    for (auto _ : state) {
        engine::Runtime runtime(engine::RuntimeOptions::Headless());
        engine::Engine& engine = runtime.GetEngine();
        bench::RegisterCrowdScene(engine, "Crowd", SizeOf(state));
        engine::AppOptions options;
        options.frames = kRenderedFrames;
        options.multisamples = static_cast<int>(state.range(2));
        engine::Application app(runtime, options);
        std::string error;
        if (!app.Open(error)) {
            state.SkipWithError(("no window: " + error).c_str());
            return;
        }
        engine.LoadSceneNow("Crowd");
        const auto start = std::chrono::steady_clock::now();
        app.Run();
        state.counters["rss_mb"] = ResidentMegabytes();
        engine::Renderer::Of(engine).Finish();  // frames still queued count too
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(seconds);
        state.counters["fps"] = kRenderedFrames / seconds;
        ReportFrame(state, engine);
    }
}
BENCHMARK(BM_CrowdRenderedFps)
    ->ArgNames({"enemies", "orbs", "samples"})
    ->Args({100, 5000, 4})
    ->Args({100, 0, 4})
    ->Args({100, 5000, 2})
    ->Args({100, 5000, 0})
    ->UseManualTime()
    ->Iterations(2)
    ->Unit(benchmark::kMillisecond);

}  // namespace
