// Ten minutes of game time played headless at 60 frames per second by the game's pilot
// (content/Pilot.h), from the lobby, with the run's own list of enemies: one run of 36,000 frames
// of play (frames of a run that is not paused), the character kept alive between frames so that
// the crowd grows with its cap to the end of the countdown. Reports how many times faster than
// real time the simulation runs (the frames' own time: what is counted between frames is left
// out), the slowest frame in milliseconds, the runs and level-ups it took, and the state the
// frames of play were in, counted between frames: paused_share (of all frames of a run, those
// that stood still), enemies (in play, per frame), most_enemies (the largest crowd), activated
// (of them, grown in and fighting), reserve (enemies the run made), near_cap (the share of frames
// whose crowd was within a few of its cap, or of the whole reserve once the cap is beyond it),
// strikes (weapon hits and bullets fired; melee_hits, the melee weapons' hits among them) and
// bullets (in flight) per frame. It stops with an error, not a figure, when the character fell
// all the same, the crowd stayed near its cap in too few frames or never came near the cap at
// the end of the countdown, or no weapon struck.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <memory>
#include <string>

#include "GameRuntime.h"
#include "Struck.h"
#include "Enemies/CrowdManager.h"
#include "Enemies/EnemyBase.h"
#include "Installer/SampleSceneInstaller.h"
#include "Player/PlayerController.h"
#include "Player/PlayerHealth.h"
#include "Spawner/SpawnManager.h"
#include "TimeManager.h"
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
// Enemies leave play all the time and come back one every second frame: a crowd that follows
// its cap keeps within this many of it in most frames.
constexpr std::size_t kNearCap = 3;
constexpr double kLeastShareNearCap = 0.85;
// The crowd's cap when the countdown ends: 10 + one for every 10 s of the ten minutes.
constexpr int kCapAtTheEnd = 70;

// What the frames of play of the runs were like, counted between frames.
class RunRecord {
public:
    // The frame just stepped, in a run whose services these are.
    void Add(engine::Engine& engine, SampleSceneInstaller& services) {
        ++_runFrames;
        if (!(engine.GetTime().DeltaTime() > 0.0f)) {
            ++_paused;
            return;
        }
        const PlayerController* player = services._PlayerController.Get();
        const PlayerHealth* health = player ? player->PlayerHealthService() : nullptr;
        const CrowdManager* crowd = services._CrowdManager.Get();
        const SpawnManager* spawner = services._EnemySpawner.Get();
        if (!health || health->IsDead() || !crowd || !spawner) return;
        ++_living;
        const std::size_t reserve = spawner->EnemiesSO.size() * SpawnManager::kEnemiesPerType;
        _reserve = std::max(_reserve, reserve);
        const std::size_t inPlay = crowd->ActiveCount();
        _enemies += inPlay;
        _mostEnemies = std::max(_mostEnemies, inPlay);
        for (const engine::Ref<EnemyBase>& enemy : crowd->ActiveEnemies()) _activated += enemy && enemy->Activated() ? 1u : 0u;
        const TimeManager* clocks = services._TimeManager.Get();
        const int cap = CrowdManager::ActiveCap(clocks ? clocks->PlayTime() : 0.0f, crowd->MaxActiveEnemies());
        const std::size_t goal = std::min(static_cast<std::size_t>(std::max(cap, 0)), reserve);
        _nearCap += inPlay + kNearCap >= goal ? 1 : 0;
        const bench::Struck struck = bench::StruckSoFar(player->PlayerInventoryService());
        _strikes += Since(struck.all, _lastStruck.all);
        _meleeHits += Since(struck.melee, _lastStruck.melee);
        _lastStruck = struck;
        _bullets += bench::BulletsInFlight(engine.ActiveScene());
    }
    void RunEnded() {
        _lastStruck = {};
        ++_runsLeft;
    }

    // Empty when the runs played with the crowd their cap asks for.
    std::string Verdict() const {
        if (_living == 0) return "no frame of play";
        if (_runsLeft > 0) return "the run ended before the ten minutes of play (the character fell)";
        if (NearCap() < kLeastShareNearCap)
            return "the crowd kept near its cap in only " + std::to_string(NearCap()) + " of the frames";
        const std::size_t last = std::min(static_cast<std::size_t>(kCapAtTheEnd), _reserve);
        if (_mostEnemies + kNearCap < last)
            return "the crowd never came near " + std::to_string(last) + " (at most " + std::to_string(_mostEnemies) + ")";
        if (_strikes == 0) return "no weapon struck";
        return {};
    }

    void Report(benchmark::State& state) const {
        const double living = static_cast<double>(std::max(_living, 1L));
        state.counters["paused_share"] = static_cast<double>(_paused) / static_cast<double>(std::max(_runFrames, 1L));
        state.counters["enemies"] = static_cast<double>(_enemies) / living;
        state.counters["most_enemies"] = static_cast<double>(_mostEnemies);
        state.counters["activated"] = static_cast<double>(_activated) / living;
        state.counters["reserve"] = static_cast<double>(_reserve);
        state.counters["near_cap"] = NearCap();
        state.counters["strikes"] = static_cast<double>(_strikes) / living;
        state.counters["melee_hits"] = static_cast<double>(_meleeHits) / living;
        state.counters["bullets"] = static_cast<double>(_bullets) / living;
    }

private:
    // Strikes only grow within a run; a new run starts from nothing.
    static long Since(long now, long last) { return now >= last ? now - last : now; }
    double NearCap() const { return static_cast<double>(_nearCap) / static_cast<double>(std::max(_living, 1L)); }

    long _runFrames = 0;
    long _paused = 0;
    long _runsLeft = 0;
    long _living = 0;  // frames of play while the character lives
    std::size_t _enemies = 0;
    std::size_t _mostEnemies = 0;
    std::size_t _activated = 0;
    std::size_t _reserve = 0;
    long _nearCap = 0;
    long _strikes = 0;
    long _meleeHits = 0;  // of the strikes, those of a melee weapon
    bench::Struck _lastStruck;
    std::size_t _bullets = 0;
};

void BM_PilotTenMinuteRun(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    for (auto _ : state) {
        std::string error;
        const bench::PilotedGame game = bench::PilotInLobby(kSeed, error);
        if (!game.runtime) return state.SkipWithError(error.c_str());
        engine::Runtime& runtime = *game.runtime;
        engine::Engine& engine = runtime.GetEngine();
        const content::Pilot& pilot = *game.pilot;

        long played = 0;
        long frames = 0;
        double slowest = 0.0;
        Clock::duration stepping{};
        RunRecord record;
        engine::Ref<SampleSceneInstaller> run;
        while (played < kPlayFrames) {
            if (SampleSceneInstaller* services = run.Get()) bench::KeepAlive(*services);
            const Clock::time_point before = Clock::now();
            runtime.Step(kFrame);
            const Clock::duration took = Clock::now() - before;
            stepping += took;
            slowest = std::max(slowest, std::chrono::duration<double, std::milli>(took).count());
            ++frames;
            const bool inRun = engine.ActiveScene().Name() == content::kRunScene;
            played += inRun && engine.GetTime().DeltaTime() > 0.0f ? 1 : 0;
            if (!inRun) {
                if (run) record.RunEnded();
                run.Reset();
                continue;
            }
            if (!run) run = bench::RunServices(engine);
            if (SampleSceneInstaller* services = run.Get()) record.Add(engine, *services);
        }
        if (const std::string wrong = record.Verdict(); !wrong.empty()) return state.SkipWithError(wrong.c_str());
        const double seconds = std::chrono::duration<double>(stepping).count();
        state.counters["speedup"] = static_cast<double>(played) * static_cast<double>(kFrame) / seconds;
        state.counters["slowest_ms"] = slowest;
        state.counters["frames"] = static_cast<double>(frames);
        state.counters["runs"] = pilot.RunsStarted();
        state.counters["level_ups"] = pilot.LevelUpsAnswered();
        record.Report(state);
        state.SetIterationTime(seconds);  // the set-up, the teardown and the counting are not part of the run
    }
}
BENCHMARK(BM_PilotTenMinuteRun)->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();

}  // namespace
