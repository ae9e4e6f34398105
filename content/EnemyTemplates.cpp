#include "EnemyTemplates.h"

#include <algorithm>
#include <array>
#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <string>
#include <vector>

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
constexpr engine::LayerMask kMoverMask = kSolidLayers;  // the ground and the obstacles

Material Emissive(const glm::vec4& colour, std::string name) {
    Material m = engine::Material::Create(colour, std::move(name));
    m->SetColor(engine::Material::kEmissionColor, glm::vec4(0.0f, 0.0f, 0.0f, 1.0f));
    return m;
}

// The four paints of a model; its parts of one paint are drawn as one mesh, so that a copy costs
// the renderer four renderers, not one for each part.
enum Paint : std::size_t { kSkin, kBelly, kEye, kAccent, kPaintCount };
constexpr std::array<const char*, kPaintCount> kPaintNames{"Skin", "Belly", "Eye", "Accent"};
using Parts = std::array<std::vector<engine::MeshPart>, kPaintCount>;

void Part(Parts& parts, Paint paint, engine::PrimitiveType type, const glm::vec3& position, const glm::vec3& scale,
          const glm::vec3& euler = glm::vec3(0.0f)) {
    // Placed as an object's local translation, rotation and scale would place it.
    const glm::mat4 placement = glm::translate(glm::mat4(1.0f), position) *
                                glm::mat4_cast(engine::math::EulerToQuat(euler)) *
                                glm::scale(glm::mat4(1.0f), scale);
    parts[paint].push_back({engine::Mesh::Primitive(type), placement});
}

// A squat toad: a wide low body, a pale belly, two bulging yellow eyes and stubby legs.
void BoglingModel(Parts& m) {
    using P = engine::PrimitiveType;
    Part(m, kSkin, P::Sphere, {0.0f, 0.38f, 0.0f}, {0.95f, 0.62f, 0.85f});
    Part(m, kBelly, P::Sphere, {0.0f, 0.32f, 0.16f}, {0.70f, 0.44f, 0.60f});
    for (float side : {-1.0f, 1.0f}) {
        Part(m, kEye, P::Sphere, {side * 0.22f, 0.70f, 0.22f}, glm::vec3(0.24f));
        Part(m, kAccent, P::Sphere, {side * 0.24f, 0.72f, 0.33f}, glm::vec3(0.10f));  // pupil
        Part(m, kSkin, P::Sphere, {side * 0.40f, 0.10f, 0.18f}, {0.24f, 0.16f, 0.34f});  // leg
    }
}

// A hooded spirit: a tall violet robe narrowing upwards, a dark hood and two pale eyes.
void MirewispModel(Parts& m) {
    using P = engine::PrimitiveType;
    Part(m, kSkin, P::Cone, {0.0f, 0.62f, 0.0f}, {0.80f, 1.25f, 0.80f});     // robe
    Part(m, kBelly, P::Sphere, {0.0f, 1.36f, 0.0f}, {0.56f, 0.60f, 0.56f});  // hood
    Part(m, kAccent, P::Sphere, {0.0f, 1.33f, 0.14f}, {0.38f, 0.40f, 0.34f});  // face
    for (float side : {-1.0f, 1.0f}) {
        Part(m, kEye, P::Sphere, {side * 0.09f, 1.37f, 0.29f}, glm::vec3(0.09f));
        Part(m, kSkin, P::Capsule, {side * 0.40f, 0.95f, 0.10f}, {0.16f, 0.32f, 0.16f},
             {20.0f, 0.0f, side * 25.0f});  // sleeve
    }
}

// A hulking brute: a broad peat-brown torso, a small head, mossy shoulders and heavy fists.
void PeatbruteModel(Parts& m) {
    using P = engine::PrimitiveType;
    Part(m, kSkin, P::Box, {0.0f, 1.30f, 0.0f}, {1.40f, 1.20f, 0.90f});      // torso
    Part(m, kSkin, P::Box, {0.0f, 0.55f, 0.0f}, {1.00f, 0.50f, 0.70f});      // hips
    Part(m, kBelly, P::Sphere, {0.0f, 2.12f, 0.12f}, {0.60f, 0.55f, 0.60f});  // head
    for (float side : {-1.0f, 1.0f}) {
        Part(m, kEye, P::Sphere, {side * 0.13f, 2.16f, 0.40f}, glm::vec3(0.10f));
        Part(m, kAccent, P::Sphere, {side * 0.80f, 1.82f, 0.0f}, {0.62f, 0.46f, 0.62f});  // shoulder
        Part(m, kSkin, P::Capsule, {side * 0.92f, 1.15f, 0.10f}, {0.30f, 0.55f, 0.30f});  // arm
        Part(m, kBelly, P::Sphere, {side * 0.95f, 0.55f, 0.18f}, glm::vec3(0.42f));       // fist
        Part(m, kSkin, P::Box, {side * 0.30f, 0.18f, 0.0f}, {0.38f, 0.40f, 0.46f});       // leg
    }
}

// One enemy type: its name (the template's and the asset's), its look, its collider and how far
// ahead it probes for obstacles.
struct EnemyKind {
    const char* name;
    void (*model)(Parts&);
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

// One set of materials and meshes per type, shared by its copies (until a hit gives a copy its
// own materials).
struct Model {
    std::array<Material, kPaintCount> paints;
    std::array<std::shared_ptr<const engine::Mesh>, kPaintCount> meshes;
};

Model ModelOf(const EnemyKind& kind) {
    const std::array<glm::vec4, kPaintCount> colours{kind.skin, kind.belly, kind.eye, kind.accent};
    Parts parts;
    kind.model(parts);
    Model model;
    for (std::size_t p = 0; p < kPaintCount; ++p) {
        model.paints[p] = Emissive(colours[p], std::string(kind.name) + kPaintNames[p]);
        if (!parts[p].empty())
            model.meshes[p] = engine::Mesh::Combine(std::string(kind.name) + kPaintNames[p], parts[p]);
    }
    return model;
}

// The model under "Vis", which carries the animator, stepped in stop motion.
engine::Animator& Vis(engine::Scene& scene, engine::GameObject& root, const Model& model) {
    engine::GameObject& vis = scene.CreateObject("Vis", &root.transform());
    for (std::size_t p = 0; p < kPaintCount; ++p) {
        if (!model.meshes[p]) continue;
        engine::GameObject& o = scene.CreateObject(kPaintNames[p], &vis.transform());
        o.AddComponent<engine::MeshRenderer>(model.meshes[p], model.paints[p]);
    }
    engine::Animator& animator = vis.AddComponent<engine::Animator>();
    animator.SetInt(EnemyBase::kMovingParameter, 0);
    // The creatures move in stop motion.
    vis.AddComponent<ChoppyAnimation>();
    return animator;
}

engine::Template MakeTemplate(const EnemyKind& kind) {
    return engine::Template(kind.name, [&kind, model = ModelOf(kind)](engine::Scene& scene) -> engine::GameObject& {
        engine::GameObject& root = scene.CreateObject(kind.name);
        root.SetLayer(kEnemyLayer);

        engine::Animator& animator = Vis(scene, root, model);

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
    for (const EnemyKind& kind : kKinds)
        out.emplace_back(kind.name, [&kind, model = ModelOf(kind)](engine::Scene& scene) -> engine::GameObject& {
            engine::GameObject& root = scene.CreateObject(kind.name);
            Vis(scene, root, model);
            return root;
        });
    return out;
}

}  // namespace content
