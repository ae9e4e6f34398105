#include "EnemyTemplates.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <string>

#include "Animations/ChoppyAnimation.h"
#include "Enemies/EnemySO.h"
#include "Enemies/MiliEnemy.h"
#include "Enemies/SimpleMover.h"
#include "GameAssets.h"
#include "RunLevel.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/math/Math.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/render/Animator.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"

namespace content {

namespace {

using Material = std::shared_ptr<engine::Material>;

// The mover's settings shared by every type: the ground ray starts 0.9 above the feet and reaches
// 0.3 below them, so it finds flat ground and lifts the enemy onto what it walks up.
constexpr float kGroundCheckDistance = 1.2f;
constexpr engine::LayerMask kMoverMask = kViewBlockingLayers;  // the ground and the obstacles

Material Emissive(const glm::vec4& colour, std::string name) {
    Material m = engine::Material::Create(colour, std::move(name));
    m->SetColor(engine::Material::kEmissionColor, glm::vec4(0.0f, 0.0f, 0.0f, 1.0f));
    return m;
}

void Part(engine::Scene& scene, engine::Transform& parent, const char* name, engine::PrimitiveType type,
          const Material& material, const glm::vec3& position, const glm::vec3& scale,
          const glm::vec3& euler = glm::vec3(0.0f)) {
    engine::GameObject& o = scene.CreateObject(name, &parent);
    o.transform().SetLocalPosition(position);
    o.transform().SetLocalRotation(engine::math::EulerToQuat(euler));
    o.transform().SetLocalScale(scale);
    o.AddComponent<engine::MeshRenderer>(engine::Mesh::Primitive(type), material);
}

struct Look {
    Material skin, belly, eye, accent;
};

// A squat toad: a wide low body, a pale belly, two bulging yellow eyes and stubby legs.
void BoglingModel(engine::Scene& s, engine::Transform& vis, const Look& l) {
    using P = engine::PrimitiveType;
    Part(s, vis, "Body", P::Sphere, l.skin, {0.0f, 0.38f, 0.0f}, {0.95f, 0.62f, 0.85f});
    Part(s, vis, "Belly", P::Sphere, l.belly, {0.0f, 0.32f, 0.16f}, {0.70f, 0.44f, 0.60f});
    for (float side : {-1.0f, 1.0f}) {
        Part(s, vis, "Eye", P::Sphere, l.eye, {side * 0.22f, 0.70f, 0.22f}, glm::vec3(0.24f));
        Part(s, vis, "Pupil", P::Sphere, l.accent, {side * 0.24f, 0.72f, 0.33f}, glm::vec3(0.10f));
        Part(s, vis, "Leg", P::Sphere, l.skin, {side * 0.40f, 0.10f, 0.18f}, {0.24f, 0.16f, 0.34f});
    }
}

// A hooded spirit: a tall violet robe narrowing upwards, a dark hood and two pale eyes.
void MirewispModel(engine::Scene& s, engine::Transform& vis, const Look& l) {
    using P = engine::PrimitiveType;
    Part(s, vis, "Robe", P::Cone, l.skin, {0.0f, 0.62f, 0.0f}, {0.80f, 1.25f, 0.80f});
    Part(s, vis, "Hood", P::Sphere, l.belly, {0.0f, 1.36f, 0.0f}, {0.56f, 0.60f, 0.56f});
    Part(s, vis, "Face", P::Sphere, l.accent, {0.0f, 1.33f, 0.14f}, {0.38f, 0.40f, 0.34f});
    for (float side : {-1.0f, 1.0f}) {
        Part(s, vis, "Eye", P::Sphere, l.eye, {side * 0.09f, 1.37f, 0.29f}, glm::vec3(0.09f));
        Part(s, vis, "Sleeve", P::Capsule, l.skin, {side * 0.40f, 0.95f, 0.10f}, {0.16f, 0.32f, 0.16f},
             {20.0f, 0.0f, side * 25.0f});
    }
}

// A hulking brute: a broad peat-brown torso, a small head, mossy shoulders and heavy fists.
void PeatbruteModel(engine::Scene& s, engine::Transform& vis, const Look& l) {
    using P = engine::PrimitiveType;
    Part(s, vis, "Torso", P::Box, l.skin, {0.0f, 1.30f, 0.0f}, {1.40f, 1.20f, 0.90f});
    Part(s, vis, "Hips", P::Box, l.skin, {0.0f, 0.55f, 0.0f}, {1.00f, 0.50f, 0.70f});
    Part(s, vis, "Head", P::Sphere, l.belly, {0.0f, 2.12f, 0.12f}, {0.60f, 0.55f, 0.60f});
    for (float side : {-1.0f, 1.0f}) {
        Part(s, vis, "Eye", P::Sphere, l.eye, {side * 0.13f, 2.16f, 0.40f}, glm::vec3(0.10f));
        Part(s, vis, "Shoulder", P::Sphere, l.accent, {side * 0.80f, 1.82f, 0.0f}, {0.62f, 0.46f, 0.62f});
        Part(s, vis, "Arm", P::Capsule, l.skin, {side * 0.92f, 1.15f, 0.10f}, {0.30f, 0.55f, 0.30f});
        Part(s, vis, "Fist", P::Sphere, l.belly, {side * 0.95f, 0.55f, 0.18f}, glm::vec3(0.42f));
        Part(s, vis, "Leg", P::Box, l.skin, {side * 0.30f, 0.18f, 0.0f}, {0.38f, 0.40f, 0.46f});
    }
}

// One enemy type: its name (the template's and the asset's), its look, its collider and how far
// ahead it probes for obstacles.
struct EnemyKind {
    const char* name;
    void (*model)(engine::Scene&, engine::Transform&, const Look&);
    glm::vec4 skin, belly, eye, accent;
    float radius, height;
    float avoidance;
};

const EnemyKind kKinds[] = {
    {"Bogling", BoglingModel, {0.36f, 0.50f, 0.20f, 1.0f}, {0.78f, 0.76f, 0.48f, 1.0f},
     {0.98f, 0.86f, 0.22f, 1.0f}, {0.08f, 0.06f, 0.04f, 1.0f}, 0.45f, 0.95f, 1.6f},
    {"Mirewisp", MirewispModel, {0.46f, 0.34f, 0.62f, 1.0f}, {0.24f, 0.18f, 0.34f, 1.0f},
     {0.86f, 0.98f, 1.00f, 1.0f}, {0.10f, 0.08f, 0.14f, 1.0f}, 0.40f, 1.70f, 2.0f},
    {"Peatbrute", PeatbruteModel, {0.36f, 0.24f, 0.16f, 1.0f}, {0.50f, 0.38f, 0.28f, 1.0f},
     {0.95f, 0.40f, 0.16f, 1.0f}, {0.30f, 0.46f, 0.22f, 1.0f}, 0.75f, 2.40f, 2.6f},
};

// One set of materials per type, shared by its copies until a hit gives one its own.
Look LookOf(const EnemyKind& kind) {
    return Look{Emissive(kind.skin, std::string(kind.name) + "Skin"),
                Emissive(kind.belly, std::string(kind.name) + "Belly"),
                Emissive(kind.eye, std::string(kind.name) + "Eye"),
                Emissive(kind.accent, std::string(kind.name) + "Accent")};
}

// The model under "Vis", which carries the animator, stepped in stop motion.
engine::Animator& Vis(engine::Scene& scene, engine::GameObject& root, const EnemyKind& kind, const Look& look) {
    engine::GameObject& vis = scene.CreateObject("Vis", &root.transform());
    kind.model(scene, vis.transform(), look);
    engine::Animator& animator = vis.AddComponent<engine::Animator>();
    animator.SetInt(EnemyBase::kMovingParameter, 0);
    // The creatures move in stop motion.
    vis.AddComponent<ChoppyAnimation>();
    return animator;
}

engine::Template MakeTemplate(const EnemyKind& kind) {
    const Look look = LookOf(kind);
    return engine::Template(kind.name, [&kind, look](engine::Scene& scene) -> engine::GameObject& {
        engine::GameObject& root = scene.CreateObject(kind.name);
        root.SetLayer(kEnemyLayer);

        engine::Animator& animator = Vis(scene, root, kind, look);

        engine::CapsuleCollider& collider = root.AddComponent<engine::CapsuleCollider>(kind.radius, kind.height);
        collider.SetCenter({0.0f, kind.height * 0.5f, 0.0f});
        collider.SetQueryOnly(true);

        SimpleMover& mover = root.AddComponent<SimpleMover>();
        mover._ObstacleMask = kMoverMask;
        mover._GroundCheckDistance = kGroundCheckDistance;
        mover._AvoidanceDistance = kind.avoidance;

        MiliEnemy& enemy = root.AddComponent<MiliEnemy>();
        enemy._EnemySO = Assets(scene).Get<EnemySO>(kind.name);
        enemy._Anim = &animator;
        return root;
    });
}

}  // namespace

std::vector<engine::Template> EnemyTemplates() {
    std::vector<engine::Template> out;
    for (const EnemyKind& kind : kKinds) out.push_back(MakeTemplate(kind));
    return out;
}

std::vector<engine::Template> EnemyModelTemplates() {
    std::vector<engine::Template> out;
    for (const EnemyKind& kind : kKinds) {
        const Look look = LookOf(kind);
        out.emplace_back(kind.name, [&kind, look](engine::Scene& scene) -> engine::GameObject& {
            engine::GameObject& root = scene.CreateObject(kind.name);
            Vis(scene, root, kind, look);
            return root;
        });
    }
    return out;
}

}  // namespace content
