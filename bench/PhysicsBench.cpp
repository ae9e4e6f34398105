// Cost of the physics queries and steps in a crowd like the game's: 2,000 enemy colliders and
// 300 pickup colliders spread over a 200 x 200 area on a floor. Every figure is per query (or
// per step).
#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/runtime/Runtime.h"

namespace {

constexpr int kEnemyLayer = 8;
constexpr int kPickupLayer = 9;
constexpr float kHalfArea = 100.0f;

// An empty scene with the enemy and pickup layers named and a floor under the whole area.
engine::Scene& OpenFloorScene(engine::Runtime& runtime) {
    engine::Engine& engine = runtime.GetEngine();
    engine.RegisterScene("Bench", [](engine::Scene&) {});
    engine.LoadSceneNow("Bench");
    engine::PhysicsWorld& world = runtime.GetPhysics();
    world.SetLayerName(kEnemyLayer, "Enemy");
    world.SetLayerName(kPickupLayer, "Pickup");
    engine::Scene& scene = engine.ActiveScene();
    engine::GameObject& floor = scene.CreateObject("floor");
    floor.transform().SetPosition({0, -0.5f, 0});
    floor.AddComponent<engine::BoxCollider>(glm::vec3(2 * kHalfArea, 1, 2 * kHalfArea));
    return scene;
}

struct Crowd {
    Crowd() : runtime(engine::RuntimeOptions::Headless()), engine(runtime.GetEngine()) {
        engine::PhysicsWorld& world = runtime.GetPhysics();
        engine::Scene& scene = OpenFloorScene(runtime);

        std::mt19937 rng(7);
        std::uniform_real_distribution<float> coord(-kHalfArea, kHalfArea);
        auto place = [&](const char* name, int layer) {
            engine::GameObject& o = scene.CreateObject(name);
            o.SetLayer(layer);
            o.transform().SetPosition({coord(rng), 0.5f, coord(rng)});
            o.AddComponent<engine::SphereCollider>(0.5f);
            return &o;
        };
        for (int i = 0; i < 2000; ++i) enemies.push_back(place("enemy", kEnemyLayer));
        for (int i = 0; i < 300; ++i) place("pickup", kPickupLayer);
        for (int i = 0; i < 1024; ++i) points.push_back({coord(rng), 0.0f, coord(rng)});
        enemyMask = world.GetMask({"Enemy"});
    }

    const glm::vec3& Point(std::size_t i) const { return points[i & (points.size() - 1)]; }

    engine::Runtime runtime;
    engine::Engine& engine;
    std::vector<engine::GameObject*> enemies;
    std::vector<glm::vec3> points;
    engine::LayerMask enemyMask = 0;
};

// The weapons' query: an overlap sphere of radius 10 on the enemy layer (about 16 found).
void BM_OverlapSphere10(benchmark::State& state) {
    Crowd crowd;
    engine::PhysicsWorld& world = crowd.runtime.GetPhysics();
    std::vector<engine::Collider*> results;
    std::size_t i = 0;
    std::size_t found = 0;
    for (auto _ : state) {
        world.OverlapSphere(crowd.Point(i++), 10.0f, crowd.enemyMask, results);
        found += results.size();
        benchmark::DoNotOptimize(results.data());
    }
    state.counters["found"] =
        benchmark::Counter(static_cast<double>(found), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_OverlapSphere10);

// The same through the form that returns a new vector each time.
void BM_OverlapSphere10Returning(benchmark::State& state) {
    Crowd crowd;
    engine::PhysicsWorld& world = crowd.runtime.GetPhysics();
    std::size_t i = 0;
    for (auto _ : state) {
        auto results = world.OverlapSphere(crowd.Point(i++), 10.0f, crowd.enemyMask);
        benchmark::DoNotOptimize(results.data());
    }
}
BENCHMARK(BM_OverlapSphere10Returning);

// The activation ray: straight down, 11 long, default mask (enemy, pickup or floor).
void BM_RaycastDown11(benchmark::State& state) {
    Crowd crowd;
    engine::PhysicsWorld& world = crowd.runtime.GetPhysics();
    std::size_t i = 0;
    std::size_t hits = 0;
    for (auto _ : state) {
        const glm::vec3 from = crowd.Point(i++) + glm::vec3(0, 5, 0);
        auto hit = world.Raycast(from, {0, -1, 0}, 11.0f);
        if (hit) ++hits;
        benchmark::DoNotOptimize(hit);
    }
    state.counters["hit"] = benchmark::Counter(static_cast<double>(hits), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_RaycastDown11);

// A mover's probe: 30 long, level with the enemies, on the enemy layer.
void BM_RaycastAcross30(benchmark::State& state) {
    Crowd crowd;
    engine::PhysicsWorld& world = crowd.runtime.GetPhysics();
    std::size_t i = 0;
    for (auto _ : state) {
        const glm::vec3 from = crowd.Point(i++) + glm::vec3(0, 0.5f, 0);
        auto hit = world.Raycast(from, {0.6f, 0, 0.8f}, 30.0f, crowd.enemyMask);
        benchmark::DoNotOptimize(hit);
    }
}
BENCHMARK(BM_RaycastAcross30);

// A ray right after one enemy moved: the query first catches up with the placements.
void BM_RaycastAfterOneEnemyMoved(benchmark::State& state) {
    Crowd crowd;
    engine::PhysicsWorld& world = crowd.runtime.GetPhysics();
    std::size_t i = 0;
    for (auto _ : state) {
        engine::GameObject* enemy = crowd.enemies[i % crowd.enemies.size()];
        enemy->transform().SetPosition(crowd.Point(i * 7 + 3) + glm::vec3(0, 0.5f, 0));
        const glm::vec3 from = crowd.Point(i++) + glm::vec3(0, 5, 0);
        auto hit = world.Raycast(from, {0, -1, 0}, 11.0f);
        benchmark::DoNotOptimize(hit);
    }
}
BENCHMARK(BM_RaycastAfterOneEnemyMoved);

// One physics step with a dynamic player capsule on the floor while 100 enemies move by
// placement every step (the crowd's colliders are static and make no contacts among themselves).
void BM_StepWithMovingCrowd(benchmark::State& state) {
    Crowd crowd;
    engine::PhysicsWorld& world = crowd.runtime.GetPhysics();
    engine::GameObject& player = crowd.engine.ActiveScene().CreateObject("player");
    player.transform().SetPosition({0, 1, 0});
    player.AddComponent<engine::CapsuleCollider>(0.5f, 2.0f);
    engine::Rigidbody& body = player.AddComponent<engine::Rigidbody>();
    body.SetFreezeRotation(true);
    std::size_t frame = 0;
    for (auto _ : state) {
        for (std::size_t k = 0; k < 100; ++k) {
            engine::GameObject* enemy = crowd.enemies[k];
            const glm::vec3 p = enemy->transform().Position();
            enemy->transform().SetPosition(p + glm::vec3((frame & 1) ? 0.05f : -0.05f, 0, 0));
        }
        ++frame;
        body.SetVelocity({1, body.Velocity().y, 0});
        world.StepSimulation(0.02f);
    }
}
BENCHMARK(BM_StepWithMovingCrowd);

// ---------------------------------------------------------------------------------------
// A crowd of the run's size: 20,000 orbs lying on the floor and 100 enemies among them, with
// the player's dynamic capsule on the floor. The first argument says whether orbs and enemies
// are query-only colliders (1) or take part in the stepped world's pair search (0); a second
// one, where given, is the number of orbs.

constexpr int kOrbCount = 20000;
constexpr int kMovingEnemyCount = 100;

struct OrbField {
    explicit OrbField(bool queryOnly, int orbCount = kOrbCount) : runtime(engine::RuntimeOptions::Headless()), engine(runtime.GetEngine()) {
        engine::PhysicsWorld& world = runtime.GetPhysics();
        engine::Scene& scene = OpenFloorScene(runtime);

        std::mt19937 rng(11);
        std::uniform_real_distribution<float> coord(-kHalfArea, kHalfArea);
        auto place = [&](const char* name, int layer, float radius, float y) {
            engine::GameObject& o = scene.CreateObject(name);
            o.SetLayer(layer);
            o.transform().SetPosition({coord(rng), y, coord(rng)});
            engine::SphereCollider& c = o.AddComponent<engine::SphereCollider>(radius);
            c.SetTrigger(layer == kPickupLayer);
            c.SetQueryOnly(queryOnly);
            return &c;
        };
        for (int i = 0; i < orbCount; ++i) orbs.push_back(place("orb", kPickupLayer, 0.25f, 0.25f));
        for (int i = 0; i < kMovingEnemyCount; ++i) enemies.push_back(place("enemy", kEnemyLayer, 0.5f, 0.5f));
        for (int i = 0; i < 1024; ++i) points.push_back({coord(rng), 0.0f, coord(rng)});

        engine::GameObject& playerObject = scene.CreateObject("player");
        playerObject.transform().SetPosition({0, 1, 0});
        playerObject.AddComponent<engine::CapsuleCollider>(0.5f, 2.0f);
        player = &playerObject.AddComponent<engine::Rigidbody>();
        player->SetFreezeRotation(true);
        world.StepSimulation(0.02f);  // the first look at every placement is not part of a figure
    }

    const glm::vec3& Point(std::size_t i) const { return points[i & (points.size() - 1)]; }

    engine::Runtime runtime;
    engine::Engine& engine;
    std::vector<engine::SphereCollider*> orbs;
    std::vector<engine::SphereCollider*> enemies;
    std::vector<glm::vec3> points;
    engine::Rigidbody* player = nullptr;
};

// One physics step while the 100 enemies move by placement every step.
void BM_OrbFieldStepWithMovingEnemies(benchmark::State& state) {
    OrbField field(state.range(0) != 0);
    engine::PhysicsWorld& world = field.runtime.GetPhysics();
    std::size_t frame = 0;
    for (auto _ : state) {
        const float dx = (frame & 1) ? 0.05f : -0.05f;
        for (engine::SphereCollider* enemy : field.enemies) enemy->transform().Translate({dx, 0, 0});
        ++frame;
        field.player->SetVelocity({1, field.player->Velocity().y, 0});
        world.StepSimulation(0.02f);
    }
}
BENCHMARK(BM_OrbFieldStepWithMovingEnemies)->Arg(0)->Arg(1);

// The magnet's query: an overlap sphere of radius 3 on every layer (about 15 orbs found).
void BM_OrbFieldOverlapSphere3(benchmark::State& state) {
    OrbField field(state.range(0) != 0);
    engine::PhysicsWorld& world = field.runtime.GetPhysics();
    std::vector<engine::Collider*> results;
    std::size_t i = 0;
    std::size_t found = 0;
    for (auto _ : state) {
        world.OverlapSphere(field.Point(i++), 3.0f, engine::kAllLayers, results);
        found += results.size();
        benchmark::DoNotOptimize(results.data());
    }
    state.counters["found"] =
        benchmark::Counter(static_cast<double>(found), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_OrbFieldOverlapSphere3)->Arg(0)->Arg(1);

// A ray straight down, 11 long, default mask: an orb, an enemy or the floor.
void BM_OrbFieldRaycastDown11(benchmark::State& state) {
    OrbField field(state.range(0) != 0);
    engine::PhysicsWorld& world = field.runtime.GetPhysics();
    std::size_t i = 0;
    for (auto _ : state) {
        auto hit = world.Raycast(field.Point(i++) + glm::vec3(0, 5, 0), {0, -1, 0}, 11.0f);
        benchmark::DoNotOptimize(hit);
    }
}
BENCHMARK(BM_OrbFieldRaycastDown11)->Arg(0)->Arg(1);

// A mover's probe through the orbs: 30 long, level with them, every layer.
void BM_OrbFieldRaycastAcross30(benchmark::State& state) {
    OrbField field(state.range(0) != 0);
    engine::PhysicsWorld& world = field.runtime.GetPhysics();
    std::size_t i = 0;
    for (auto _ : state) {
        auto hit = world.Raycast(field.Point(i++) + glm::vec3(0, 0.25f, 0), {0.6f, 0, 0.8f}, 30.0f,
                                 engine::kAllLayers);
        benchmark::DoNotOptimize(hit);
    }
}
BENCHMARK(BM_OrbFieldRaycastAcross30)->Arg(0)->Arg(1);

// One orb leaves the world and comes back (its collider disabled and enabled again), among
// 2,000, 20,000 and 200,000 orbs.
void BM_OrbFieldRemoveAndAddOneOrb(benchmark::State& state) {
    OrbField field(state.range(0) != 0, static_cast<int>(state.range(1)));
    engine::PhysicsWorld& world = field.runtime.GetPhysics();
    std::size_t i = 0;
    for (auto _ : state) {
        engine::SphereCollider* orb = field.orbs[(i++ * 7919) % field.orbs.size()];
        orb->SetEnabled(false);
        orb->SetEnabled(true);
        benchmark::DoNotOptimize(orb);
    }
    benchmark::DoNotOptimize(world.ColliderCount());
}
BENCHMARK(BM_OrbFieldRemoveAndAddOneOrb)->ArgsProduct({{0, 1}, {2000, kOrbCount, 10 * kOrbCount}});

// The same for a step afterwards: the stepped world pays for the removal there too.
void BM_OrbFieldRemoveAndAddOneOrbThenStep(benchmark::State& state) {
    OrbField field(state.range(0) != 0);
    engine::PhysicsWorld& world = field.runtime.GetPhysics();
    std::size_t i = 0;
    for (auto _ : state) {
        engine::SphereCollider* orb = field.orbs[(i++ * 7919) % field.orbs.size()];
        orb->SetEnabled(false);
        orb->SetEnabled(true);
        world.StepSimulation(0.02f);
    }
}
BENCHMARK(BM_OrbFieldRemoveAndAddOneOrbThenStep)->Arg(0)->Arg(1);

}  // namespace
