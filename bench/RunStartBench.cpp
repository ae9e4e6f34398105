// The start of a run as its reserve of enemies grows: the run scene as the game composes it
// (level, jugs and chests, screens, the character), headless, with an enemy list of enemies / 10
// entries of the run's types in turn, so that the spawn manager makes that many enemies. One
// figure is one load of the scene, its builders, creation calls and the entry point's Init of
// every service included; leaving the run that was loaded before is not part of the figure.
// Arguments: enemies. The start should grow in proportion: 10,000 enemies about ten times 1,000.
//
// Counters: the enemies in the reserve after the load (the case stops with an error when it is
// not the number it names, or when any is already in play), the time per thousand enemies, and
// the time per thousand enemies of leaving a run for an empty scene.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#include "Enemies/CrowdManager.h"
#include "Installer/SampleSceneInstaller.h"
#include "Spawner/SpawnManager.h"
#include "content/EnemyDefinition.h"
#include "content/GameAssets.h"
#include "content/ItemCatalog.h"
#include "content/SampleScene.h"
#include "content/Scenes.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/runtime/Runtime.h"

namespace {

constexpr const char* kBenchRun = "BenchRun";
constexpr const char* kEmpty = "Empty";

// Every type of the run's list, in turn, until the list makes enemies enemies.
std::vector<const EnemySO*> EnemyList(engine::Scene& scene, long enemies) {
    const std::vector<const EnemySO*> types = content::RunEnemies(scene);
    std::vector<const EnemySO*> list;
    if (types.empty()) return list;
    const long entries = enemies / SpawnManager::kEnemiesPerType;
    for (long i = 0; i < entries; ++i) list.push_back(types[static_cast<std::size_t>(i) % types.size()]);
    return list;
}

void BM_RunStart(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    const long enemies = state.range(0);
    engine::Runtime runtime(engine::RuntimeOptions::Headless());
    engine::Engine& engine = runtime.GetEngine();
    std::vector<std::string> errors;
    if (!content::ProvideGameAssets(engine, errors)) return state.SkipWithError(errors.front().c_str());
    engine.RegisterScene(kEmpty, [](engine::Scene&) {});
    engine::Ref<CrowdManager> crowd;
    engine.RegisterScene(kBenchRun, [&](engine::Scene& scene) {
        content::RunOptions options;
        options.character = content::RunCharacter(scene);
        options.enemies = EnemyList(scene, enemies);
        options.items = content::ItemCatalog(content::Assets(scene));
        crowd = content::BuildRun(scene, options).services->_CrowdManager;
    });

    double total = 0.0;
    double leaving = 0.0;
    long left = 0;
    for (auto _ : state) {
        const bool inRun = crowd.Get() != nullptr;
        const Clock::time_point leave = Clock::now();
        engine.LoadSceneNow(kEmpty);  // the run before is left untimed
        if (inRun) {
            leaving += std::chrono::duration<double>(Clock::now() - leave).count();
            ++left;
        }
        const Clock::time_point start = Clock::now();
        engine.LoadSceneNow(kBenchRun);
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        state.SetIterationTime(seconds);
        total += seconds;

        const CrowdManager* c = crowd.Get();
        if (!c || c->ReserveCount() != static_cast<std::size_t>(enemies) || c->ActiveCount() != 0)
            return state.SkipWithError("the run did not start with every enemy of its list in the reserve");
        state.counters["enemies"] = static_cast<double>(c->ReserveCount());
    }
    // Milliseconds per thousand enemies, over every load; and for leaving a run, over every run
    // left (none when there was one load only).
    state.counters["ms_per_1000"] = benchmark::Counter(total * 1.0e6 / static_cast<double>(enemies),
                                                       benchmark::Counter::kAvgIterations);
    if (left > 0)
        state.counters["leave_ms_per_1000"] =
            leaving * 1.0e6 / static_cast<double>(enemies) / static_cast<double>(left);
}
BENCHMARK(BM_RunStart)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->UseManualTime();

}  // namespace
