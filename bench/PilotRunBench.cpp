// Ten minutes of game time played headless at 60 frames per second by the game's pilot
// (content/Pilot.h), from the lobby, runs back to back until 36,000 frames of play (frames of a
// run that is not paused) have been simulated. Reports how many times faster than real time the
// simulation runs (the goal is 200 or more), the slowest frame in milliseconds, and the runs and
// level-ups it took.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>

#include "GameRuntime.h"
#include "content/Pilot.h"
#include "content/Scenes.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/runtime/Runtime.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr long kPlayFrames = 10L * 60L * 60L;
constexpr std::uint64_t kSeed = 20261227;

void BM_PilotTenMinuteRun(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    for (auto _ : state) {
        std::string error;
        const std::unique_ptr<engine::Runtime> owned = bench::GameRuntime(kSeed, error);
        if (!owned) return state.SkipWithError(error.c_str());
        engine::Runtime& runtime = *owned;
        engine::Engine& engine = runtime.GetEngine();
        content::Pilot pilot(runtime);
        pilot.Attach();
        engine.LoadSceneNow(content::kLobbyScene);

        long played = 0;
        long frames = 0;
        double slowest = 0.0;
        const Clock::time_point start = Clock::now();
        while (played < kPlayFrames) {
            const Clock::time_point before = Clock::now();
            runtime.Step(kFrame);
            slowest =
                std::max(slowest, std::chrono::duration<double, std::milli>(Clock::now() - before).count());
            ++frames;
            const bool inRun = engine.ActiveScene().Name() == content::kRunScene;
            played += inRun && engine.GetTime().DeltaTime() > 0.0f ? 1 : 0;
        }
        const double wall = std::chrono::duration<double>(Clock::now() - start).count();
        state.counters["speedup"] = static_cast<double>(played) * static_cast<double>(kFrame) / wall;
        state.counters["slowest_ms"] = slowest;
        state.counters["frames"] = static_cast<double>(frames);
        state.counters["runs"] = pilot.RunsStarted();
        state.counters["level_ups"] = pilot.LevelUpsAnswered();
        state.SetIterationTime(wall);  // the set-up and the teardown are not part of the run
    }
}
BENCHMARK(BM_PilotTenMinuteRun)->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();

}  // namespace
