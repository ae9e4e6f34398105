#include "CrowdScene.h"

#include <cmath>
#include <cstddef>
#include <memory>
#include <random>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/math/Math.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"

namespace bench {

namespace {

constexpr int kEnemyLayer = 8;
constexpr int kOrbLayer = 9;
constexpr std::uint32_t kSeed = 20240611u;

// The run level's look: a 200 m square of ground, light fog.
constexpr float kLevelSize = 200.0f;
constexpr float kFogDensity = 0.006f;

// Enemies stand in a disc round the level's centre that grows with their number, about as
// dense as a wave in the run; orbs lie in a wider disc, thicker than any real run leaves them.
constexpr float kEnemyDiscPerRootCount = 3.5f;  // 100 enemies: 35 m
constexpr float kOrbDiscPerRootCount = 0.85f;   // 5,000 orbs: 60 m
constexpr float kMaxDisc = kLevelSize * 0.5f - 2.0f;

// Enemies: the capsule primitive at the character's size, circling their post.
constexpr float kEnemyRadius = 0.5f;
constexpr float kEnemyHeight = 2.0f;
constexpr float kEnemyCircle = 1.5f;      // m
constexpr float kEnemyAngularSpeed = 1.2f;  // rad/s

// Orbs: small gems lying on the ground, eight triangles each; beyond 40 m one is under five
// pixels across at 1280 x 720 and is left out.
constexpr float kOrbDiameter = 0.3f;
constexpr float kOrbDrawDistance = 40.0f;

// The character runs a circle of 20 m at running speed; its camera sits where the game's run
// camera sits (behind, above, tilted down).
constexpr float kCharacterCircle = 20.0f;
constexpr float kCharacterSpeed = 6.0f;  // m/s
constexpr float kCharacterHalfHeight = 1.0f;  // the capsule primitive's centre above its feet
const glm::vec3 kCameraOffset{0.0f, 1.9f, -6.5f};
constexpr float kCameraPitch = 12.0f;  // degrees

// The four queries of a frame: weapon reach and contact on enemies, pickup and magnet on orbs.
constexpr float kWeaponReach = 10.0f;
constexpr float kContactReach = 1.5f;
constexpr float kPickupReach = 1.0f;
constexpr float kMagnetReach = 5.0f;

float Disc(float perRootCount, int count) {
    return std::fmin(perRootCount * std::sqrt(static_cast<float>(count)), kMaxDisc);
}

// A uniform point in a disc of radius r on the ground.
glm::vec3 PointInDisc(std::mt19937& rng, float r) {
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    const float angle = unit(rng) * 6.2831853f;
    const float distance = r * std::sqrt(unit(rng));
    return {distance * std::cos(angle), 0.0f, distance * std::sin(angle)};
}

// Moves its object on a small circle round where it started, every frame.
class CircleWalker : public engine::Component {
public:
    CircleWalker(float phase, float circle, float angularSpeed)
        : _phase(phase), _circle(circle), _angularSpeed(angularSpeed) {}

    void OnCreate() override { _post = transform().Position(); }
    void OnFrame() override {
        const float a = _phase + _angularSpeed * GetEngine().GetTime().TimeSinceStart();
        transform().SetPosition(_post + glm::vec3(std::cos(a), 0.0f, std::sin(a)) * _circle);
        transform().SetEulerAngles({0.0f, -a * 57.29578f, 0.0f});
    }

private:
    float _phase;
    float _circle;
    float _angularSpeed;
    glm::vec3 _post{0.0f};
};

// The character: runs round the level's centre, facing where it goes, and asks what is near.
class Runner : public engine::Component {
public:
    void OnFrame() override {
        const float a = kCharacterSpeed / kCharacterCircle * GetEngine().GetTime().TimeSinceStart();
        const glm::vec3 p(kCharacterCircle * std::cos(a), kCharacterHalfHeight, kCharacterCircle * std::sin(a));
        transform().SetPosition(p);
        // Running anticlockwise seen from above: forward is the circle's tangent.
        transform().SetRotation(engine::math::LookRotation(glm::vec3(-std::sin(a), 0.0f, std::cos(a))));

        engine::PhysicsWorld& world = engine::PhysicsWorld::Of(GetEngine());
        const glm::vec3 centre = p;
        const glm::vec3 feet = p - glm::vec3(0.0f, kCharacterHalfHeight, 0.0f);
        const engine::LayerMask enemies = engine::LayerMask{1} << kEnemyLayer;
        const engine::LayerMask orbs = engine::LayerMask{1} << kOrbLayer;
        world.OverlapSphere(centre, kWeaponReach, enemies, _found);
        found += _found.size();
        world.OverlapSphere(centre, kContactReach, enemies, _found);
        found += _found.size();
        world.OverlapSphere(feet, kPickupReach, orbs, _found);
        found += _found.size();
        world.OverlapSphere(feet, kMagnetReach, orbs, _found);
        found += _found.size();
    }

    std::size_t found = 0;

private:
    std::vector<engine::Collider*> _found;
};

engine::MeshRenderer& AddRenderer(engine::GameObject& o, engine::PrimitiveType type,
                                  const std::shared_ptr<engine::Material>& material) {
    return o.AddComponent<engine::MeshRenderer>(engine::Mesh::Primitive(type), material);
}

}  // namespace

void BuildCrowdScene(engine::Scene& scene, const CrowdSize& size) {
    engine::Engine& engine = scene.GetEngine();
    engine::Renderer::Of(engine).Settings().fogDensity = kFogDensity;
    engine::PhysicsWorld& world = engine::PhysicsWorld::Of(engine);
    world.SetLayerName(kEnemyLayer, "Enemy");
    world.SetLayerName(kOrbLayer, "Orb");

    engine::GameObject& ground = scene.CreateObject("Ground");
    ground.transform().SetLocalScale({kLevelSize / 10.0f, 1.0f, kLevelSize / 10.0f});
    AddRenderer(ground, engine::PrimitiveType::Plane, engine::Material::Create({0.42f, 0.56f, 0.32f, 1.0f}, "Ground"));
    ground.AddComponent<engine::BoxCollider>(glm::vec3(10.0f, 1.0f, 10.0f)).SetCenter({0.0f, -0.5f, 0.0f});

    engine::GameObject& sun = scene.CreateObject("Sun");
    sun.transform().SetEulerAngles({50.0f, -30.0f, 0.0f});
    sun.AddComponent<engine::Light>();

    std::mt19937 rng(kSeed);
    std::uniform_real_distribution<float> phase(0.0f, 6.2831853f);

    auto enemyMaterial = engine::Material::Create({0.75f, 0.22f, 0.20f, 1.0f}, "Enemy");
    const float enemyDisc = Disc(kEnemyDiscPerRootCount, size.enemies);
    for (int i = 0; i < size.enemies; ++i) {
        engine::GameObject& enemy = scene.CreateObject("Enemy");
        enemy.SetLayer(kEnemyLayer);
        enemy.transform().SetPosition(PointInDisc(rng, enemyDisc) + glm::vec3(0.0f, kEnemyHeight * 0.5f, 0.0f));
        AddRenderer(enemy, engine::PrimitiveType::Capsule, enemyMaterial);
        // Only queries look for enemies and orbs, as in the game: they stay out of the physics step.
        enemy.AddComponent<engine::CapsuleCollider>(kEnemyRadius, kEnemyHeight).SetQueryOnly(true);
        enemy.AddComponent<CircleWalker>(phase(rng), kEnemyCircle, kEnemyAngularSpeed);
    }

    auto orbMaterial = engine::Material::Create({0.30f, 0.80f, 0.95f, 1.0f}, "Orb");
    orbMaterial->SetColor(engine::Material::kEmissionColor, {0.05f, 0.25f, 0.35f, 1.0f});
    const float orbDisc = Disc(kOrbDiscPerRootCount, size.orbs);
    for (int i = 0; i < size.orbs; ++i) {
        engine::GameObject& orb = scene.CreateObject("Orb");
        orb.SetLayer(kOrbLayer);
        orb.transform().SetPosition(PointInDisc(rng, orbDisc) + glm::vec3(0.0f, kOrbDiameter * 0.5f, 0.0f));
        orb.transform().SetLocalScale(glm::vec3(kOrbDiameter));
        AddRenderer(orb, engine::PrimitiveType::Octahedron, orbMaterial).SetDrawDistance(kOrbDrawDistance);
        engine::SphereCollider& orbCollider = orb.AddComponent<engine::SphereCollider>(0.5f);
        orbCollider.SetTrigger(true);
        orbCollider.SetQueryOnly(true);
    }

    engine::GameObject& character = scene.CreateObject("Character");
    AddRenderer(character, engine::PrimitiveType::Capsule,
                engine::Material::Create({0.95f, 0.75f, 0.25f, 1.0f}, "Character"));
    character.AddComponent<Runner>();
    engine::GameObject& camera = scene.CreateObject("Camera", &character.transform());
    camera.transform().SetLocalPosition(kCameraOffset);
    camera.transform().SetLocalEulerAngles({kCameraPitch, 0.0f, 0.0f});
    engine::Camera& cam = camera.AddComponent<engine::Camera>();
    cam.SetMarkedMain(true);
    cam.backgroundColor = {0.62f, 0.74f, 0.86f, 1.0f};
}

void RegisterCrowdScene(engine::Engine& engine, const std::string& name, const CrowdSize& size) {
    engine.RegisterScene(name, [size](engine::Scene& scene) { BuildCrowdScene(scene, size); });
}

}  // namespace bench
