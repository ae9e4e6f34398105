// One headless frame of the real run at the game's caps, and the raw cost of the physics queries
// that frame makes. The run is the game's own composition (level, character, heads-up display,
// crowd, spawner, scanner) with the authored enemies and weapons made tireless for the
// measurement: enemies and character cannot die, so the numbers stay put. The character runs a
// circle by a finger on the joystick; every enemy in play chases it among the level's obstacles;
// four weapons at level 10 with a 0.1 s cooldown (two melee, two ranged, so bullets fly) strike
// them; orbs lie around and some fly to the character.
//
// Between frames (untimed) the scene is topped up to its size: enemies back into play up to the
// count, lying orbs and flying orbs up to theirs.
//
// The same run then times the same queries in a plain loop: each enemy's ground ray and forward
// probe, the scanner's sphere, and the four weapons' spheres at their 0.1 s rate. Reported per
// frame: frame_us, queries_us, frame_per_queries, allocs_per_frame (operator new calls in the
// frame, the top-up left out), and for the stress case x_caps (its frame over the caps frame,
// when the caps case ran first). A headless frame builds no draw list (the null renderer draws
// nothing); what the main camera would draw is counted once, after the timing.
#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "AllocationCount.h"
#include "Enemies/CrowdManager.h"
#include "Enemies/EnemyBase.h"
#include "Enemies/EnemySO.h"
#include "Enemies/SimpleMover.h"
#include "CamerasDirector.h"
#include "GameManager.h"
#include "InputManager/InputManager.h"
#include "Installer/SampleSceneInstaller.h"
#include "ItemsManager.h"
#include "MoneyManager/MoneyManager.h"
#include "Player/DeadUI.h"
#include "Player/PlayerStats.h"
#include "Settings/SettingsManager.h"
#include "Sounds/SoundDirector.h"
#include "TimeManager.h"
#include "UI/LevelUpUI.h"
#include "VFXManager/VFXManager.h"
#include "Inventory/Inventory.h"
#include "Inventory/WeaponSlot.h"
#include "Player/EnvironmentScaner.h"
#include "Player/PlayerController.h"
#include "Player/PlayerSO.h"
#include "Spawner/Exp.h"
#include "Spawner/SpawnManager.h"
#include "Weapons/MeleeWeapon.h"
#include "Weapons/WeaponBase.h"
#include "Weapons/WeaponSO.h"
#include "content/AssetLibrary.h"
#include "content/GameAssets.h"
#include "content/SampleScene.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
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
constexpr int kFramesPerStrike = 6;  // 0.1 s at 60 frames per second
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

// The definitions the measured run uses; they outlive its runtime.
struct Definitions {
    PlayerSO character;
    std::vector<EnemySO> enemyTypes;
    std::vector<WeaponSO> weapons;
    std::vector<const EnemySO*> enemies;  // one entry per ten enemies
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
        for (int i = 0; i < kWarmFrames; ++i) {
            TopUp();
            Step();
        }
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

    // One frame's share of the queries the frame makes, in a plain loop.
    void Queries() {
        engine::PhysicsWorld& physics = engine::PhysicsWorld::Of(_engine);
        const glm::vec3 target = _services->_PlayerController->transform().Position();
        for (const engine::Ref<EnemyBase>& enemy : _services->_CrowdManager->ActiveEnemies()) {
            const SimpleMover* mover = enemy ? enemy->MoveService() : nullptr;
            if (!mover) continue;
            const glm::vec3 feet = mover->transform().Position();
            benchmark::DoNotOptimize(physics.Raycast(feet + glm::vec3(0.0f, SimpleMover::kGroundRayHeight, 0.0f),
                                                     glm::vec3(0.0f, -1.0f, 0.0f), mover->_GroundCheckDistance,
                                                     mover->_ObstacleMask));
            glm::vec3 way(target.x - feet.x, 0.0f, target.z - feet.z);
            const float length = std::sqrt(way.x * way.x + way.z * way.z);
            way = length > 0.0f ? way / length : glm::vec3(0.0f, 0.0f, 1.0f);
            benchmark::DoNotOptimize(physics.Raycast(feet + glm::vec3(0.0f, SimpleMover::kProbeHeight, 0.0f), way,
                                                     mover->_AvoidanceDistance, mover->_ObstacleMask));
        }
        physics.OverlapSphere(target, EnvironmentScaner::kScanRadius, _scanner->_Layer, _found);
        benchmark::DoNotOptimize(_found.data());
        if (_queryFrames++ % kFramesPerStrike == 0) {
            const engine::LayerMask enemies = engine::LayerBit(physics.NameToLayer(WeaponBase::kTargetLayer));
            for (const float radius : _weaponRadii) {
                physics.OverlapSphere(target, radius, enemies, _found);
                benchmark::DoNotOptimize(_found.data());
            }
        }
    }

    int WeaponLevels() const {
        const Inventory& inventory = *_services->_PlayerController->PlayerInventoryService();
        int sum = 0;
        for (const WeaponSO& so : _defs.weapons) sum += inventory.GetItemLevel(&so);
        return sum;
    }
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
        for (int i = 0; i < _size.enemies / SpawnManager::kEnemiesPerType; ++i)
            _defs.enemies.push_back(&_defs.enemyTypes[static_cast<std::size_t>(i) % _defs.enemyTypes.size()]);
    }

    void Build(engine::Scene& scene) {
        content::RunOptions options;
        options.character = &_defs.character;
        options.enemies = _defs.enemies;
        // No catalog: a level gained closes its empty screen at once.
        _services = content::BuildRun(scene, options).services;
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
            const float level = static_cast<float>(inventory.GetItemLevel(&so));
            const bool melee = i < kMeleeWeapons;
            _weaponRadii.push_back(melee ? so.DistanceAttack + level / MeleeWeapon::kRadiusPerLevel : so.DistanceAttack);
        }
        _start = _services->_PlayerController->transform().Position();
        _scanner = _services->_PlayerController->gameObject().GetComponent<EnvironmentScaner>();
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
    engine::Ref<EnvironmentScaner> _scanner;
    std::vector<float> _weaponRadii;
    std::vector<engine::Collider*> _found;
    glm::vec2 _stick{0.0f};
    glm::vec3 _start{0.0f};
    std::mt19937 _rng{20261227u};
    int _frames = 0;
    int _queryFrames = 0;
};

double g_capsFrameUs = 0.0;

double Microseconds(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double, std::micro>(d).count();
}

void RunFight(benchmark::State& state, const FightSize& size, bool caps) {
    Fight fight(size);
    fight.Start();
    if (!fight.Ok()) return state.SkipWithError("the game's assets did not load");
    std::chrono::steady_clock::duration frameTime{};
    std::uint64_t allocations = 0;
    for (auto _ : state) {
        state.PauseTiming();
        fight.TopUp();
        state.ResumeTiming();
        const std::uint64_t allocated = bench::AllocationCount();
        const auto begin = std::chrono::steady_clock::now();
        fight.Step();
        frameTime += std::chrono::steady_clock::now() - begin;
        allocations += bench::AllocationCount() - allocated;
    }
    const auto n = static_cast<double>(state.iterations());
    const double frameUs = Microseconds(frameTime) / n;

    // The same run, the same queries, in a plain loop.
    fight.TopUp();
    const auto begin = std::chrono::steady_clock::now();
    for (benchmark::IterationCount i = 0; i < state.iterations(); ++i) fight.Queries();
    const double queriesUs = Microseconds(std::chrono::steady_clock::now() - begin) / n;

    state.counters["frame_us"] = frameUs;
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / n;
    state.counters["queries_us"] = queriesUs;
    state.counters["frame_per_queries"] = queriesUs > 0.0 ? frameUs / queriesUs : 0.0;
    state.counters["enemies"] = static_cast<double>(fight.ActiveEnemies());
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
BENCHMARK(BM_FightFrameAtCaps)->Unit(benchmark::kMicrosecond)->Iterations(600);

void BM_FightFrameStress(benchmark::State& state) { RunFight(state, kStress, false); }
BENCHMARK(BM_FightFrameStress)->Unit(benchmark::kMicrosecond)->Iterations(300);

// The caps run in a real window at 1280x720 under SDL's offscreen driver (Mesa's software
// rasteriser on a machine without a GPU): the application's own frame loop, unthrottled, with
// the heads-up display drawn. The top-up and the finger run in the input stage of each frame
// (counted in). Argument: samples per pixel. Skipped, with a message, where no window opens.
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
        runtime.AddHook(engine::Runtime::Hook::Input, [&fight] {
            fight.TopUp();
            fight.MoveFinger();
        });
        const auto start = std::chrono::steady_clock::now();
        app.Run();
        engine::Renderer::Of(runtime.GetEngine()).Finish();  // frames still queued count too
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(seconds);
        state.counters["fps"] = kRenderedFrames / seconds;
        const engine::FrameStats& drawn = fight.DrawStats();
        state.counters["drawn"] = static_cast<double>(drawn.instances);
        state.counters["batches"] = static_cast<double>(drawn.batches);
        state.counters["enemies"] = static_cast<double>(fight.ActiveEnemies());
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
