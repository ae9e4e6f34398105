// The real run drawn in a window under SDL's offscreen driver (Mesa's software rasteriser on a
// machine without a GPU). The game's pilot plays from the lobby with the authored content, headless
// and as fast as it goes (or in the window, below), until the play time given (the crowd's cap
// grows with it); then the window opens at the size given and the application's frame runs
// unthrottled: the engine's step with the 3D scene and the heads-up display drawn, then the swap,
// the pilot still playing. Each frame is 1/60 s of game time, so every run (and every build) draws the same frames. Afterwards
// the same window runs frames of an empty scene: a cleared picture and the same swap, the floor
// under any frame at that size.
//
// Arguments: width, height, samples per pixel (-1: the window's default for its size), seconds
// of play before the measured frames, the least number of enemies in play the case names, and
// whether those seconds are played in the window too (else headless, the window opening after
// them: the same frames, sooner; in the window they are what peak_rss_mb reports on). The
// character is kept alive (KeepAlive). It stops with an error, not a figure, when the character
// died all the same, a measured frame is not of the run or holds fewer enemies than that.
//
// Reported per measured frame: fps and ms (wall time), main_cpu_ms (the main thread: the game,
// building the draw list and the driver's vertex work) and cpu_ms (the whole process, the
// rasteriser's threads with it: on a shared machine the steadier figure), empty_fps,
// empty_cpu_ms and x_empty (a game frame's time over an empty one's), samples (what the window
// got), enemies (fewest in play), paused (share of frames in which time stood still: level-up
// screens), drawn (instances), triangles (of the 3D scene, outlines included) and batches
// (means), and rss_mb / peak_rss_mb. VELMARSH_RUN_SHOT=FILE writes a PNG of the frame after the
// last one measured.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <functional>
#include <limits>
#include <memory>
#include <string>

#include "Enemies/CrowdManager.h"
#include "Installer/SampleSceneInstaller.h"
#include "Player/PlayerController.h"
#include "Player/PlayerHealth.h"
#include "Player/PlayerStats.h"
#include "GameRuntime.h"
#include "TimeManager.h"
#include "content/Pilot.h"
#include "content/Scenes.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/platform/AppOptions.h"
#include "engine/platform/Application.h"
#include "engine/platform/InterfaceConnection.h"
#include "engine/render/DrawList.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/Runtime.h"
#include "render/Window.h"

namespace {

constexpr std::uint64_t kSeed = 30;
constexpr float kHeadlessFrame = 1.0f / 60.0f;
constexpr int kWarmUpFrames = 30;  // the window's first uploads and the interface's atlas settle
constexpr int kMeasuredFrames = 300;
constexpr const char* kEmptyScene = "BenchEmptyFrame";
constexpr long kMostFramesToPlay = 200L * 60L * 60L;  // 200 minutes of game time

double StatusMegabytes(const char* key) {
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::string prefix = std::string(key) + ":";
    while (std::getline(status, line))
        if (line.rfind(prefix, 0) == 0) return std::strtod(line.c_str() + prefix.size(), nullptr) / 1024.0;
    return 0.0;
}

// CPU time of the calling thread or of the whole process (every rasteriser thread with it).
double CpuSeconds(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

std::size_t Triangles(const engine::DrawList& list) {
    std::size_t n = 0;
    for (const auto* batches : {&list.opaque, &list.transparent})
        for (const engine::DrawBatch& b : *batches) n += b.mesh->Indices().size() / 3 * b.instances.size();
    for (const engine::OutlineBatch& b : list.outlines) n += b.mesh->Indices().size() / 3 * b.instances.size();
    return n;
}

void BM_RunRenderedFps(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "offscreen", /*overwrite=*/0);
    setenv("ALSOFT_DRIVERS", "null", 0);
    const int width = static_cast<int>(state.range(0));
    const int height = static_cast<int>(state.range(1));
    const int samples = static_cast<int>(state.range(2));
    const float playSeconds = static_cast<float>(state.range(3));
    const std::size_t leastEnemies = static_cast<std::size_t>(state.range(4));
    const bool windowed = state.range(5) != 0;
    using Clock = std::chrono::steady_clock;
    for (auto _ : state) {
        std::string error;
        const bench::PilotedGame piloted = bench::PilotInLobby(kSeed, error);
        if (!piloted.runtime) return state.SkipWithError(error.c_str());
        engine::Runtime& runtime = *piloted.runtime;
        engine::Engine& engine = runtime.GetEngine();
        engine.RegisterScene(kEmptyScene, [](engine::Scene&) {});
        piloted.pilot->SetRunSeconds(std::numeric_limits<float>::max());

        engine::AppOptions options;
        options.width = width;
        options.height = height;
        options.frames = 1;  // no vsync
        if (samples >= 0) options.multisamples = samples;
        engine::Application app(runtime, options);
        engine::ConnectInterface(app, runtime);
        engine::Renderer& renderer = runtime.GetRenderer();
        engine::Window* window = nullptr;
        auto open = [&] {
            if (!app.Open(error)) state.SkipWithError(("no window: " + error).c_str());
            window = app.GetWindow();
            return window != nullptr;
        };
        if (windowed && !open()) return;

        // The application's frame (the engine's step with its drawing, then the swap), each of 1/60 s
        // of game time, so that every run draws the same frames; without a window the step alone.
        auto frames = [&](long count, const std::function<void()>& after) {
            for (long i = 0; i < count; ++i) {
                if (SampleSceneInstaller* services = bench::RunServices(engine)) bench::KeepAlive(*services);
                runtime.Step(kHeadlessFrame);
                if (after) after();
                if (window) window->Swap();
            }
        };
        // Up to the play time: the crowd grows to its cap on the way.
        for (long frame = 0;; ++frame) {
            const SampleSceneInstaller* services = bench::RunServices(engine);
            const float played = services && services->_TimeManager.Get() ? services->_TimeManager->PlayTime() : 0.0f;
            if (played >= playSeconds) break;
            if ((played > 0.0f && bench::Dead(*services)) || frame > kMostFramesToPlay)
                return state.SkipWithError(("the character died before the play time was reached, at " +
                                            std::to_string(played) + " s of play")
                                               .c_str());
            frames(1, nullptr);
        }
        if (!window && !open()) return;

        std::size_t fewestEnemies = std::numeric_limits<std::size_t>::max();
        int paused = 0;
        bool leftRun = false;
        double triangles = 0.0, drawn = 0.0, batches = 0.0;
        auto count = [&] {
            const SampleSceneInstaller* services = bench::RunServices(engine);
            if (!services || bench::Dead(*services)) {
                leftRun = true;
                return;
            }
            fewestEnemies = std::min(fewestEnemies, services->_CrowdManager->ActiveCount());
            paused += engine.GetTime().DeltaTime() > 0.0f ? 0 : 1;  // time stood still in the frame just stepped
            const engine::DrawList& list = renderer.LastDrawList();
            triangles += static_cast<double>(Triangles(list)) / kMeasuredFrames;
            drawn += static_cast<double>(list.InstanceCount()) / kMeasuredFrames;
            batches += static_cast<double>(list.opaque.size() + list.transparent.size()) / kMeasuredFrames;
        };
        // Times from the start of the first measured frame to the end of the last one's swap, with
        // the frames still queued in the driver finished.
        struct Span {
            double wall = 0.0, mainCpu = 0.0, cpu = 0.0;
        };
        auto measure = [&](const std::function<void()>& after) {
            renderer.Finish();
            const Clock::time_point wall = Clock::now();
            const double mainCpu = CpuSeconds(CLOCK_THREAD_CPUTIME_ID);
            const double cpu = CpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
            frames(kMeasuredFrames, after);
            renderer.Finish();
            return Span{std::chrono::duration<double>(Clock::now() - wall).count(),
                        CpuSeconds(CLOCK_THREAD_CPUTIME_ID) - mainCpu, CpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - cpu};
        };

        frames(kWarmUpFrames, nullptr);
        const Span game = measure(count);
        if (const char* shot = std::getenv("VELMARSH_RUN_SHOT")) {
            runtime.Step(kHeadlessFrame);
            renderer.SaveScreenshot(shot);
            window->Swap();
        }
        if (leftRun) return state.SkipWithError("a measured frame was not of the run, or the character was dead");
        if (fewestEnemies < leastEnemies)
            return state.SkipWithError(
                ("a measured frame held only " + std::to_string(fewestEnemies) + " enemies in play").c_str());
        engine.LoadSceneNow(kEmptyScene);
        frames(kWarmUpFrames, nullptr);
        const Span empty = measure(nullptr);

        const auto perFrameMs = [](double seconds) { return seconds * 1000.0 / kMeasuredFrames; };
        state.SetIterationTime(game.wall);
        state.counters["fps"] = kMeasuredFrames / game.wall;
        state.counters["ms"] = perFrameMs(game.wall);
        state.counters["main_cpu_ms"] = perFrameMs(game.mainCpu);
        state.counters["cpu_ms"] = perFrameMs(game.cpu);
        state.counters["empty_fps"] = kMeasuredFrames / empty.wall;
        state.counters["empty_cpu_ms"] = perFrameMs(empty.cpu);
        state.counters["x_empty"] = game.wall / empty.wall;
        state.counters["samples"] = window->Samples();
        state.counters["enemies"] = static_cast<double>(fewestEnemies);
        state.counters["paused"] = static_cast<double>(paused) / kMeasuredFrames;
        state.counters["drawn"] = drawn;
        state.counters["triangles"] = triangles;
        state.counters["batches"] = batches;
        state.counters["rss_mb"] = StatusMegabytes("VmRSS");
        state.counters["peak_rss_mb"] = StatusMegabytes("VmHWM");
    }
}
BENCHMARK(BM_RunRenderedFps)
    ->ArgNames({"w", "h", "samples", "play_s", "enemies", "windowed"})
    ->Args({1920, 1080, -1, 700, 70, 0})
    ->Args({1280, 720, -1, 700, 70, 0})
    ->Args({2560, 1080, -1, 700, 70, 0})
    ->Args({1920, 1080, 4, 700, 70, 0})
    ->Args({1920, 1080, 0, 700, 70, 0})
    ->Args({1280, 720, 4, 700, 70, 0})
    ->Args({1280, 720, 0, 700, 70, 0})
    // Ten minutes of play in the window from the lobby on, for its resident memory (peak_rss_mb).
    ->Args({1920, 1080, -1, 600, 60, 1})
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
