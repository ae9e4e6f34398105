// One headless frame of the real run at the game's caps, against the physics queries that very
// frame made, asked again by themselves. The run is the game's own composition (level, character,
// heads-up display, crowd, spawner, scanner, item catalog and level-up screen) with the authored
// enemies and weapons made tireless for the measurement: enemies and character cannot die, so
// the numbers stay put. The character runs a circle by a finger on the joystick; every enemy in
// play chases it among the level's obstacles; four weapons at level 10 with a 0.1 s cooldown (two
// melee, two ranged, so bullets fly) strike them; orbs lie around and some fly to the character.
// A level gained opens the level-up screen; between frames (untimed) its first card is taken, as
// the pilot takes it, and a frame the game stays paused in (between two screens) is stepped
// unmeasured, so that every measured frame is one of play. The run's opening scatter of jugs and
// chests (two a frame, for some 250 frames) has ended before the measurement: at the caps the
// run is long past its opening.
//
// Between frames (untimed) the scene is topped up to its size: enemies back into play up to the
// count, lying orbs and flying orbs up to theirs. The reserve holds more enemies than the case
// keeps in play, so that those hiding after leaving play do not leave the crowd short.
//
// Each measured frame records the queries it asks the physics world (every ray and sphere, with
// its input); right after the frame, the same queries are asked again in a plain loop and timed:
// frame and replay alternate, frame by frame. Reported per frame: frame_us, replay_us,
// frame_per_replay, queries, allocs_per_frame (operator new calls in the frame, the top-up left
// out); the state the frames were in: paused_share, enemies (in play at the frame's start),
// activated (of them, grown in and fighting), scattering (the share of frames the scatter still
// placed in), strikes (weapon hits and bullets fired in the frame; melee_hits, the melee
// weapons' hits among them), bullets (in flight after it); and for the stress case x_caps (its
// frame over the caps frame, when the caps case ran first). The benchmark stops with an error
// instead of figures when a measured frame was paused, the crowd at a frame's start was below
// the case's size, the scatter placed in one, or no weapon struck, no melee weapon hit or no
// bullet flew. A headless frame builds no draw list (the null renderer draws nothing); what the
// main camera would draw is counted once, after the timing.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "AllocationCount.h"
#include "Struck.h"
#include "Enemies/CrowdManager.h"
#include "Enemies/EnemyBase.h"
#include "Enemies/EnemySO.h"
#include "Installer/SampleSceneInstaller.h"
#include "Inventory/Inventory.h"
#include "Inventory/WeaponSlot.h"
#include "JugSpawner/JugChestSpawner.h"
#include "Player/PlayerController.h"
#include "Player/PlayerSO.h"
#include "Spawner/Exp.h"
#include "Spawner/SpawnManager.h"
#include "UI/LevelUpUI.h"
#include "UI/Suggestion.h"
#include "Weapons/WeaponBase.h"
#include "Weapons/WeaponSO.h"
#include "content/AssetLibrary.h"
#include "content/GameAssets.h"
#include "content/ItemCatalog.h"
#include "content/SampleScene.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/AppOptions.h"
#include "engine/platform/Application.h"
#include "engine/platform/InterfaceConnection.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/Runtime.h"
#include "engine/ui/InterfaceSystem.h"
#include "engine/ui/Joystick.h"

namespace {

struct FightSize {
    int enemies;
    int lyingOrbs;
    int flyingOrbs;
};
constexpr FightSize kCaps{100, 5000, 200};
constexpr FightSize kStress{1000, 20000, 200};

constexpr float kFrame = 1.0f / 60.0f;
constexpr std::uint64_t kSeed = 7;
// Nothing in the measured run dies.
constexpr int kTireless = 1000000000;
// Four weapons at level 10 with the shortest cooldown.
constexpr int kWeaponLevel = 10;
constexpr float kWeaponCooldown = 0.1f;
// Two melee weapons, then two ranged ones.
const std::array<const char*, 4> kWeaponNames{"QuillBlade", "ReedScythe", "MarshWand", "ThornSling"};
constexpr std::size_t kMeleeWeapons = 2;
// The joystick finger's circle: full speed, one turn in 16 s.
constexpr float kStickReach = 100.0f;
constexpr float kTurnSeconds = 16.0f;
constexpr float kTwoPi = 6.28318530718f;
// Lying orbs lie in a disc round the start; flying ones take off this far from the character.
constexpr float kOrbDisc = 60.0f;
constexpr float kFlightStart = 40.0f;
// Frames before the measurement: the run starts, then the crowd gathers.
constexpr int kStartFrames = 60;
constexpr int kWarmFrames = 120;
// The scatter places 500 jugs and chests, at most two a frame; this many more frames and it is
// stuck.
constexpr int kMostScatterFrames = 1000;
// The reserve holds this much more than the crowd in play: enemies that left play hide for
// 0.2 s before they can come back.
constexpr float kReserveMargin = 1.5f;
// A game that stays paused for this many frames while its screens are answered is stuck.
constexpr int kMostPausedFrames = 30;

// The definitions the measured run uses; they outlive its runtime.
struct Definitions {
    PlayerSO character;
    std::vector<EnemySO> enemyTypes;
    std::vector<WeaponSO> weapons;
    std::vector<const EnemySO*> enemies;  // one entry per ten enemies
};

// What a frame of the fight is like: the crowd at its start, whether it played, what struck.
struct FrameState {
    int enemies = 0;
    int activated = 0;
    bool paused = false;
    bool scattering = false;
    long strikes = 0;
    long meleeHits = 0;  // of the strikes, those of a melee weapon
    int bullets = 0;
};

// The state of the measured frames, summed; Verdict says what is wrong with it, if anything.
class PlayRecord {
public:
    void Add(const FrameState& f) {
        ++_frames;
        _paused += f.paused ? 1 : 0;
        _scattering += f.scattering ? 1 : 0;
        _enemies += f.enemies;
        _activated += f.activated;
        _fewest = std::min(_fewest, f.enemies);
        _strikes += f.strikes;
        _meleeHits += f.meleeHits;
        _bullets += f.bullets;
    }

    // Empty when the frames were frames of the fight the case names.
    std::string Verdict(const FightSize& size) const {
        if (_frames == 0) return "no frame was measured";
        if (_paused > 0) return std::to_string(_paused) + " measured frames were paused";
        if (_scattering > 0) return std::to_string(_scattering) + " measured frames were in the opening scatter";
        if (_fewest < size.enemies)
            return "the crowd fell to " + std::to_string(_fewest) + " enemies, below " + std::to_string(size.enemies);
        if (_strikes == 0) return "no weapon struck";
        if (_meleeHits == 0) return "no melee weapon hit";
        if (_bullets == 0) return "no bullet flew";
        return {};
    }

    void Report(benchmark::State& state) const {
        const double n = static_cast<double>(std::max(_frames, 1L));
        state.counters["paused_share"] = static_cast<double>(_paused) / n;
        state.counters["scattering"] = static_cast<double>(_scattering) / n;
        state.counters["enemies"] = static_cast<double>(_enemies) / n;
        state.counters["activated"] = static_cast<double>(_activated) / n;
        state.counters["strikes"] = static_cast<double>(_strikes) / n;
        state.counters["melee_hits"] = static_cast<double>(_meleeHits) / n;
        state.counters["bullets"] = static_cast<double>(_bullets) / n;
    }

private:
    long _frames = 0;
    long _paused = 0;
    long _scattering = 0;
    long _enemies = 0;
    long _activated = 0;
    int _fewest = std::numeric_limits<int>::max();
    long _strikes = 0;
    long _meleeHits = 0;
    long _bullets = 0;
};

class Fight {
public:
    explicit Fight(const FightSize& size) : _size(size), _runtime(engine::RuntimeOptions::Headless(kSeed)), _engine(_runtime.GetEngine()) {
        std::vector<std::string> errors;
        _ok = content::ProvideGameAssets(_engine, errors);
        if (!_ok) return;
        Define();
        _engine.RegisterScene("Fight", [this](engine::Scene& s) { Build(s); });
        _runtime.GetInput().SetScreenSize(1280, 720);
    }

    // Loads the run, lets it start and the crowd gather.
    void Start() {
        if (!_ok) return;
        _engine.LoadSceneNow("Fight");
        // The entry point starts the run's services over the first frames.
        _runtime.StepFrames(kStartFrames, kFrame);
        Arm();
        for (int i = 0; i < kWarmFrames || (Scattering() && i < kWarmFrames + kMostScatterFrames); ++i) {
            Prepare();
            Step();
        }
    }
    // Whether the run's opening scatter is still placing jugs and chests.
    bool Scattering() const {
        const JugChestSpawner* scatterer = _scatterer.Get();
        return scatterer && !scatterer->Done();
    }

    bool Ok() const { return _ok; }
    engine::Runtime& GetRuntime() { return _runtime; }

    // The frame, with the finger moved on.
    void Step() {
        MoveFinger();
        _runtime.Step(kFrame);
    }
    void MoveFinger() {
        const float angle = kTwoPi * static_cast<float>(_frames) * kFrame / kTurnSeconds;
        _runtime.GetInput().MoveTouch(0, _stick + kStickReach * glm::vec2(std::cos(angle), std::sin(angle)));
        ++_frames;
    }

    // Between frames: the scene topped up and the game playing again.
    void Prepare() {
        TopUp();
        Resume();
    }

    // Enemies back into play and orbs back on the ground and in the air, up to the size.
    void TopUp() {
        CrowdManager& crowd = *_services->_CrowdManager;
        for (int tries = 0; static_cast<int>(crowd.ActiveCount()) < _size.enemies && tries < _size.enemies; ++tries)
            crowd.ActivateEnemy();
        SpawnManager& spawner = *_services->_EnemySpawner;
        int flying = 0;
        for (const engine::Ref<Exp>& orb : spawner.Orbs().Active()) flying += orb && orb->IsLocked() ? 1 : 0;  // taking off or in the air
        const int lying = static_cast<int>(spawner.Orbs().ActiveCount()) - flying;
        for (int i = lying; i < _size.lyingOrbs; ++i) Drop(PointInDisc(kOrbDisc), false);
        const glm::vec3 at = _services->_PlayerController->transform().Position();
        for (int i = flying; i < _size.flyingOrbs; ++i) Drop(at + OnCircle(kFlightStart), true);
    }

    // A level gained has opened the level-up screen: its first card is taken, as the pilot takes
    // it. Between two screens the game stays paused for a frame, which is stepped here.
    void Resume() {
        for (int i = 0; i < kMostPausedFrames && Paused(); ++i) {
            TakeFirstCard();
            if (!Paused()) break;
            Step();
            ++_pausedSteps;
        }
    }
    // Takes the first card of the level-up screen if it is showing one.
    void TakeFirstCard() {
        const LevelUpUI* screen = _services->_LevelUpUI.Get();
        if (!screen || !screen->IsOpen() || screen->Cards().empty()) return;
        if (Suggestion* card = screen->Cards().front().Get()) {
            card->PressButtonSelect();
            ++_cardsTaken;
        }
    }
    bool Paused() const { return _engine.GetTime().TimeScale() == 0.0f; }

    // The crowd now.
    void CountCrowd(FrameState& f) const {
        const CrowdManager& crowd = *_services->_CrowdManager;
        f.enemies = static_cast<int>(crowd.ActiveCount());
        f.activated = 0;
        for (const engine::Ref<EnemyBase>& enemy : crowd.ActiveEnemies()) f.activated += enemy && enemy->Activated() ? 1 : 0;
    }
    // The frame just stepped: whether time stood still in it, what struck and what flies.
    void CountFrame(FrameState& f, const bench::Struck& before) const {
        f.paused = !(_engine.GetTime().DeltaTime() > 0.0f);
        f.scattering = Scattering();
        const bench::Struck now = Strikes();
        f.strikes = now.all - before.all;
        f.meleeHits = now.melee - before.melee;
        f.bullets = static_cast<int>(bench::BulletsInFlight(_engine.ActiveScene()));
    }
    bench::Struck Strikes() const { return bench::StruckSoFar(_services->_PlayerController->PlayerInventoryService()); }

    int WeaponLevels() const {
        const Inventory& inventory = *_services->_PlayerController->PlayerInventoryService();
        int sum = 0;
        for (const WeaponSO& so : _defs.weapons) sum += inventory.GetItemLevel(&so);
        return sum;
    }
    int PausedSteps() const { return _pausedSteps; }
    int CardsTaken() const { return _cardsTaken; }
    std::size_t ActiveEnemies() const { return _services->_CrowdManager->ActiveCount(); }
    const engine::FrameStats& DrawStats() const { return engine::Renderer::Of(_engine).LastFrameStats(); }
    // What the main camera would draw now (a headless frame builds no draw list).
    engine::DrawList WouldDraw() {
        engine::DrawList list;
        const engine::Renderer& renderer = engine::Renderer::Of(_engine);
        if (const engine::Camera* camera = renderer.MainCamera())
            renderer.BuildDrawList(*camera, renderer.Width(), renderer.Height(), list);
        return list;
    }
    std::size_t Orbs() const { return _services->_EnemySpawner->Orbs().ActiveCount(); }

private:
    void Define() {
        const content::AssetLibrary& library = *_engine.AppContainer().Resolve<content::AssetLibrary>();
        const std::vector<const PlayerSO*> characters = library.All<PlayerSO>();
        _ok = !characters.empty();
        if (!_ok) return;
        _defs.character = *characters.front();
        _defs.character.MaxHealth = kTireless;
        for (const EnemySO* so : library.All<EnemySO>()) {
            _defs.enemyTypes.push_back(*so);
            _defs.enemyTypes.back().MaxHealth = kTireless;
        }
        _defs.weapons.reserve(kWeaponNames.size());
        for (const char* name : kWeaponNames) {
            const WeaponSO* so = library.Get<WeaponSO>(name);
            _ok = _ok && so != nullptr;
            if (!so) return;
            _defs.weapons.push_back(*so);
            _defs.weapons.back().Cooldown = kWeaponCooldown;
        }
        const auto entries = static_cast<int>(std::ceil(static_cast<float>(_size.enemies) * kReserveMargin /
                                                        static_cast<float>(SpawnManager::kEnemiesPerType)));
        for (int i = 0; i < entries; ++i)
            _defs.enemies.push_back(&_defs.enemyTypes[static_cast<std::size_t>(i) % _defs.enemyTypes.size()]);
    }

    void Build(engine::Scene& scene) {
        content::RunOptions options;
        options.character = &_defs.character;
        options.enemies = _defs.enemies;
        options.items = content::ItemCatalog(*_engine.AppContainer().Resolve<content::AssetLibrary>());
        const content::RunComposition run = content::BuildRun(scene, options);
        _services = run.services;
        _scatterer = run.scatterer;
    }

    // The four weapons at their level, the finger on the joystick. Each weapon is made from
    // the library's definition (its template names that one) and then reads the copy with the
    // short cooldown, which the inventory levels up from there.
    void Arm() {
        const content::AssetLibrary& library = *_engine.AppContainer().Resolve<content::AssetLibrary>();
        Inventory& inventory = *_services->_PlayerController->PlayerInventoryService();
        for (std::size_t i = 0; i < _defs.weapons.size(); ++i) {
            const WeaponSO& so = _defs.weapons[i];
            const WeaponSO* authored = library.Get<WeaponSO>(kWeaponNames[i]);
            if (inventory.GetItemLevel(authored) == 0) inventory.AddWeapon(authored, Rarity::Common);
            for (const WeaponSlot& slot : inventory.Weapons())
                if (WeaponBase* weapon = slot.Weapon(); weapon && weapon->_WeaponSO == authored) weapon->_WeaponSO = &so;
            while (inventory.GetItemLevel(&so) < kWeaponLevel)
                if (!inventory.AddWeapon(&so, Rarity::Common)) break;
        }
        _start = _services->_PlayerController->transform().Position();
        std::array<glm::vec2, 4> corners;
        engine::Interface(_engine).ScreenCorners(*_services->_Joystick, corners);
        _stick = (corners[0] + corners[2]) * 0.5f;
        _runtime.GetInput().BeginTouch(0, _stick);
    }

    void Drop(const glm::vec3& at, bool taken) {
        Exp* orb = _services->_EnemySpawner->GetExp();
        if (!orb) return;
        orb->Init();
        orb->transform().SetPosition(at);
        if (taken) orb->TakeExp();
    }

    glm::vec3 OnCircle(float r) {
        const float angle = std::uniform_real_distribution<float>(0.0f, kTwoPi)(_rng);
        return glm::vec3(r * std::cos(angle), 0.3f, r * std::sin(angle));
    }
    glm::vec3 PointInDisc(float r) {
        const float d = r * std::sqrt(std::uniform_real_distribution<float>(0.0f, 1.0f)(_rng));
        return _start + OnCircle(d);
    }

    FightSize _size;
    Definitions _defs;
    engine::Runtime _runtime;
    engine::Engine& _engine;
    bool _ok = false;
    engine::Ref<SampleSceneInstaller> _services;
    engine::Ref<JugChestSpawner> _scatterer;
    glm::vec2 _stick{0.0f};
    glm::vec3 _start{0.0f};
    std::mt19937 _rng{20261227u};
    int _frames = 0;
    int _pausedSteps = 0;
    int _cardsTaken = 0;
};

double g_capsFrameUs = 0.0;

double Microseconds(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double, std::micro>(d).count();
}

void RunFight(benchmark::State& state, const FightSize& size, bool caps) {
    using Clock = std::chrono::steady_clock;
    Fight fight(size);
    fight.Start();
    if (!fight.Ok()) return state.SkipWithError("the game's assets did not load");
    engine::PhysicsWorld& physics = fight.GetRuntime().GetPhysics();
    std::vector<engine::QueryRecord> queries;
    Clock::duration frameTime{};
    Clock::duration replayTime{};
    std::uint64_t allocations = 0;
    std::size_t queryCount = 0;
    PlayRecord record;
    const int pausedBefore = fight.PausedSteps();
    const int cardsBefore = fight.CardsTaken();
    const engine::InterfaceSystem::LayoutCounts layoutsBefore = fight.GetRuntime().GetInterface().Counts();
    for (auto _ : state) {
        FrameState frame;
        fight.Prepare();
        fight.CountCrowd(frame);
        const bench::Struck strikes = fight.Strikes();
        queries.clear();
        physics.RecordQueries(&queries);
        const std::uint64_t allocated = bench::AllocationCount();
        const Clock::time_point begin = Clock::now();
        fight.Step();
        const Clock::duration took = Clock::now() - begin;
        allocations += bench::AllocationCount() - allocated;
        physics.RecordQueries(nullptr);
        fight.CountFrame(frame, strikes);
        record.Add(frame);

        // The frame's own queries, asked again by themselves.
        const Clock::time_point replayBegin = Clock::now();
        for (const engine::QueryRecord& q : queries) benchmark::DoNotOptimize(physics.Replay(q));
        replayTime += Clock::now() - replayBegin;
        queryCount += queries.size();
        frameTime += took;
        state.SetIterationTime(std::chrono::duration<double>(took).count());
    }
    if (const std::string wrong = record.Verdict(size); !wrong.empty()) return state.SkipWithError(wrong.c_str());

    const auto n = static_cast<double>(state.iterations());
    const double frameUs = Microseconds(frameTime) / n;
    const double replayUs = Microseconds(replayTime) / n;
    state.counters["frame_us"] = frameUs;
    state.counters["replay_us"] = replayUs;
    state.counters["frame_per_replay"] = replayUs > 0.0 ? frameUs / replayUs : 0.0;
    state.counters["queries"] = static_cast<double>(queryCount) / n;
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / n;
    record.Report(state);
    state.counters["paused_skipped"] = fight.PausedSteps() - pausedBefore;
    const engine::InterfaceSystem::LayoutCounts& layouts = fight.GetRuntime().GetInterface().Counts();
    state.counters["layouts"] = static_cast<double>(layouts.whole - layoutsBefore.whole) / n;
    state.counters["relayouts"] = static_cast<double>(layouts.moved - layoutsBefore.moved) / n;
    state.counters["cards_taken"] = fight.CardsTaken() - cardsBefore;
    state.counters["orbs"] = static_cast<double>(fight.Orbs());
    state.counters["weapon_levels"] = fight.WeaponLevels();
    const engine::FrameStats& drawn = fight.DrawStats();
    state.counters["drawn"] = static_cast<double>(fight.WouldDraw().InstanceCount());
    state.counters["still"] = static_cast<double>(drawn.still);
    state.counters["movers"] = static_cast<double>(drawn.movers);
    if (caps) g_capsFrameUs = frameUs;
    else if (g_capsFrameUs > 0.0) state.counters["x_caps"] = frameUs / g_capsFrameUs;
}

void BM_FightFrameAtCaps(benchmark::State& state) { RunFight(state, kCaps, true); }
BENCHMARK(BM_FightFrameAtCaps)->Unit(benchmark::kMicrosecond)->Iterations(600)->UseManualTime();

void BM_FightFrameStress(benchmark::State& state) { RunFight(state, kStress, false); }
BENCHMARK(BM_FightFrameStress)->Unit(benchmark::kMicrosecond)->Iterations(300)->UseManualTime();

// The caps run in a real window at 1280x720 under SDL's offscreen driver (Mesa's software
// rasteriser on a machine without a GPU): the application's own frame loop, unthrottled, with
// the heads-up display drawn. The top-up, the level-up answers and the finger run in the input
// stage of each frame (counted in), before the frame takes its times, so that a screen answered
// there does not pause it. Argument: samples per pixel. Skipped, with a message, where no window
// opens; an error, like the headless cases, when a frame did not play.
void BM_FightRenderedFps(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "offscreen", /*overwrite=*/0);
    setenv("ALSOFT_DRIVERS", "null", 0);
    constexpr int kRenderedFrames = 300;
    for (auto _ : state) {
        Fight fight(kCaps);
        if (!fight.Ok()) return state.SkipWithError("the game's assets did not load");
        engine::Runtime& runtime = fight.GetRuntime();
        engine::AppOptions options;
        options.frames = kRenderedFrames;
        options.multisamples = static_cast<int>(state.range(0));
        engine::Application app(runtime, options);
        engine::ConnectInterface(app, runtime);
        std::string error;
        if (!app.Open(error)) return state.SkipWithError(("no window: " + error).c_str());
        fight.Start();
        PlayRecord record;
        FrameState frame;
        bench::Struck strikes;
        runtime.AddHook(engine::Runtime::Hook::Input, [&] {
            fight.TopUp();
            fight.TakeFirstCard();
            fight.MoveFinger();
            fight.CountCrowd(frame);
            strikes = fight.Strikes();
        });
        runtime.AddHook(engine::Runtime::Hook::Render, [&] {
            fight.CountFrame(frame, strikes);
            record.Add(frame);
        });
        const auto start = std::chrono::steady_clock::now();
        app.Run();
        engine::Renderer::Of(runtime.GetEngine()).Finish();  // frames still queued count too
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (const std::string wrong = record.Verdict(kCaps); !wrong.empty()) return state.SkipWithError(wrong.c_str());
        state.SetIterationTime(seconds);
        state.counters["fps"] = kRenderedFrames / seconds;
        const engine::FrameStats& drawn = fight.DrawStats();
        state.counters["drawn"] = static_cast<double>(drawn.instances);
        state.counters["batches"] = static_cast<double>(drawn.batches);
        record.Report(state);
        state.counters["orbs"] = static_cast<double>(fight.Orbs());
    }
}
BENCHMARK(BM_FightRenderedFps)
    ->ArgName("samples")
    ->Arg(4)
    ->Arg(0)
    ->UseManualTime()
    ->Iterations(2)
    ->Unit(benchmark::kMillisecond);

}  // namespace
