// Frames per second of the game's scenes in a real window at 1280x720 under SDL's offscreen
// driver (Mesa's software rasteriser on a machine without a GPU): the whole frame, engine
// step, 3D drawing and interface; the frames still queued in the driver at the end count too.
// Argument: samples per pixel of the window. Skipped, with a message, where no window can be
// opened.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "content/GameAssets.h"
#include "content/Scenes.h"
#include "engine/core/Engine.h"
#include "engine/platform/AppOptions.h"
#include "engine/platform/Application.h"
#include "engine/platform/InterfaceConnection.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/Runtime.h"

namespace {

void RunSceneFrames(benchmark::State& state, const char* scene) {
    const int samples = static_cast<int>(state.range(0));
    setenv("SDL_VIDEODRIVER", "offscreen", /*overwrite=*/0);
    setenv("ALSOFT_DRIVERS", "null", 0);
    constexpr int kFrames = 240;
    for (auto _ : state) {
        engine::Runtime runtime(engine::RuntimeOptions::Headless());
        engine::Engine& engine = runtime.GetEngine();
        std::vector<std::string> errors;
        if (!content::ProvideGameAssets(engine, errors)) return state.SkipWithError(errors.front().c_str());
        content::RegisterScenes(engine);
        engine::AppOptions options;
        options.frames = kFrames;
        options.multisamples = samples;
        engine::Application app(runtime, options);
        engine::ConnectInterface(app, runtime);
        std::string error;
        if (!app.Open(error)) {
            state.SkipWithError(("no window: " + error).c_str());
            return;
        }
        engine.LoadSceneNow(scene);
        const auto start = std::chrono::steady_clock::now();
        app.Run();  // no target frame rate is set outside the start-up scene: frames run unthrottled
        engine::Renderer::Of(engine).Finish();
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(seconds);
        state.counters["fps"] = kFrames / seconds;
    }
}

void BM_LobbyFps(benchmark::State& state) { RunSceneFrames(state, "Lobby"); }
void BM_RunSceneFps(benchmark::State& state) { RunSceneFrames(state, "SampleScene"); }
BENCHMARK(BM_LobbyFps)->ArgName("samples")->Arg(4)->Arg(2)->Arg(0)->UseManualTime()->Iterations(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RunSceneFps)->ArgName("samples")->Arg(4)->Arg(2)->Arg(0)->UseManualTime()->Iterations(2)->Unit(benchmark::kMillisecond);

}  // namespace
