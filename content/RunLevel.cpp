/*
 * Lays out the level in code and sets up the sun and camera. BuildRunLevel makes shapes under one
 * root object, and whatever loot must avoid also leaves a footprint in a shared list.
 * BuildScatterGround reads that list at the end, so a new solid thing has to be added before that
 * call. Random placement comes from one sequence of numbers, so adding or removing a draw changes
 * what is placed after it. BuildEnvironment works on its own and takes nothing from the level.
 */
#include "RunLevel.h"

#include <cmath>
#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <string>
#include <vector>

#include "LootTemplates.h"
#include "ScatterGround.h"
#include "engine/core/Engine.h"
#include "engine/math/Math.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"

namespace content {

namespace {

// The level's own layout generator: fixed, so that every run has the same level, and apart
// from the game's random source, so that building the level does not change the game's draws.
class Layout {
public:
    explicit Layout(std::uint32_t seed) : _state(seed) {}
    float Next01() {
        // Unsigned arithmetic wraps at 2^32, which serves as the generator's modulus, so the
        // overflow is well defined and part of the method.
        _state = _state * 1664525u + 1013904223u;
        // The low 8 bits, the least random ones in such a generator, are dropped. The remaining 24
        // fit a float exactly, so the result runs from 0 to 16777215/16777216 and never reaches 1.
        return static_cast<float>(_state >> 8) / static_cast<float>(1u << 24);
    }
    float Range(float lo, float hi) { return lo + (hi - lo) * Next01(); }

private:
    std::uint32_t _state;
};

constexpr glm::vec4 kSky{0.55f, 0.68f, 0.74f, 1.0f};
// A trunk's width (the cylinder's, and its capsule's).
constexpr float kTrunkWidth = 0.45f;

// One material for each look, created with the palette and shared by the shapes that use it.
struct Palette {
    std::shared_ptr<engine::Material> ground = engine::Material::Create({0.34f, 0.47f, 0.26f, 1.0f}, "Marsh");
    std::shared_ptr<engine::Material> mossDark =
        engine::Material::Create({0.24f, 0.36f, 0.20f, 1.0f}, "MossDark");
    std::shared_ptr<engine::Material> mossLight =
        engine::Material::Create({0.46f, 0.56f, 0.30f, 1.0f}, "MossLight");
    std::shared_ptr<engine::Material> water = engine::Material::Create({0.22f, 0.42f, 0.48f, 1.0f}, "Pool");
    std::shared_ptr<engine::Material> rock = engine::Material::Create({0.52f, 0.52f, 0.50f, 1.0f}, "Rock");
    std::shared_ptr<engine::Material> boulder =
        engine::Material::Create({0.44f, 0.41f, 0.38f, 1.0f}, "Boulder");
    std::shared_ptr<engine::Material> bark = engine::Material::Create({0.40f, 0.27f, 0.16f, 1.0f}, "Bark");
    std::shared_ptr<engine::Material> leaves =
        engine::Material::Create({0.20f, 0.46f, 0.22f, 1.0f}, "Leaves");
    std::shared_ptr<engine::Material> reeds = engine::Material::Create({0.62f, 0.60f, 0.30f, 1.0f}, "Reeds");
    std::shared_ptr<engine::Material> gentle =
        engine::Material::Create({0.78f, 0.66f, 0.44f, 1.0f}, "RampGentle");
    std::shared_ptr<engine::Material> steep =
        engine::Material::Create({0.66f, 0.34f, 0.26f, 1.0f}, "RampSteep");
    std::shared_ptr<engine::Material> wall = engine::Material::Create({0.36f, 0.40f, 0.36f, 1.0f}, "Wall");
};

// Makes a drawn object without a collider, placed in its parent's space. Callers that want
// something solid add the collider and the layer themselves. The default rotation is the identity,
// w first.
engine::GameObject& Shape(engine::Scene& scene, engine::GameObject& parent, std::string name,
                          engine::PrimitiveType type, const std::shared_ptr<engine::Material>& material,
                          const glm::vec3& position, const glm::vec3& scale,
                          const glm::quat& rotation = glm::quat(1, 0, 0, 0)) {
    engine::GameObject& object = scene.CreateObject(std::move(name), &parent.transform());
    object.transform().SetLocalPosition(position);
    object.transform().SetLocalRotation(rotation);
    object.transform().SetLocalScale(scale);
    object.AddComponent<engine::MeshRenderer>(engine::Mesh::Primitive(type), material);
    return object;
}

engine::GameObject& Obstacle(engine::GameObject& object) {
    object.SetLayer(kObstacleLayer);
    return object;
}

// True if a point lies in one of the areas kept free of obstacles: the centre, around each
// spawn point and the ramps' footprints.
bool Reserved(const glm::vec2& p) {
    // Only the point is tested, not the size of what will stand there, so the radii carry the
    // margin. For example (10, 9) is 13.5 from the centre and rejected, while (22, -10) is 8 from
    // the nearest spawn point and accepted.
    if (glm::length(p) < 14.0f) return true;
    for (const glm::vec2& spawn :
         {glm::vec2(22, -18), glm::vec2(-26, 24), glm::vec2(40, 42), glm::vec2(-45, -38)})
        if (glm::length(p - spawn) < 7.0f) return true;
    for (const glm::vec2& ramp : {glm::vec2(40, 0), glm::vec2(-40, 0), glm::vec2(0, 45), glm::vec2(0, -45)})
        if (glm::length(p - ramp) < 16.0f) return true;
    return std::fabs(p.x) > 94.0f || std::fabs(p.y) > 94.0f;
}

// What the level keeps free of jugs and chests (see ScatterGround.h).
using KeptClearList = std::vector<KeptClear>;

// Drops the height: in the 2D points used here and in the kept-clear list, y holds the world's z.
glm::vec2 Ground(const glm::vec3& p) { return {p.x, p.z}; }

// A ramp rising along +Z from the ground at foot at angleDegrees, with a flat top behind a
// walkable one; both are kept clear.
void Ramp(engine::Scene& scene, engine::GameObject& parent, const Palette& colours, const glm::vec3& foot,
          float angleDegrees, float length, float width, KeptClearList& keptClear) {
    const bool walkable = angleDegrees < 45.0f;
    const std::string name =
        std::string(walkable ? "RampGentle" : "RampSteep") + std::to_string(static_cast<int>(angleDegrees));
    const float thickness = 0.6f;
    // A negative pitch lifts the forward axis.
    const glm::quat tilt = engine::math::EulerToQuat(glm::vec3(-angleDegrees, 0.0f, 0.0f));
    const glm::vec3 along = tilt * glm::vec3(0, 0, 1);
    const glm::vec3 normal = tilt * glm::vec3(0, 1, 0);
    // The foot lies on the lower edge of the upper face, so the centre is half the length up the
    // slope and half the thickness below that face. With 20 degrees, length 12 and foot (40, 0,
    // -8), the centre is about (40, 1.77, -2.26).
    const glm::vec3 centre = foot + along * (length * 0.5f) - normal * (thickness * 0.5f);
    engine::GameObject& ramp =
        Shape(scene, parent, name, engine::PrimitiveType::Box, walkable ? colours.gentle : colours.steep,
              centre, glm::vec3(width, thickness, length), tilt);
    ramp.SetLayer(kGroundLayer);
    ramp.AddComponent<engine::BoxCollider>();
    // The slab seen from above: its length laid flat plus its thickness on the slant.
    const float radians = glm::radians(angleDegrees);
    // For the same ramp this is 0.5 * (11.28 + 0.21) = 5.74 on either side of the centre. The ramp
    // turns only about X, so its rectangle needs no yaw.
    const float reach = 0.5f * (length * std::cos(radians) + thickness * std::sin(radians));
    keptClear.push_back(
        KeptClear::Rectangle(Ground(centre), glm::vec2(width * 0.5f, reach), 0.0f, kLootReach));

    const glm::vec3 top = foot + along * length;
    const float depth = walkable ? 8.0f : 3.0f;
    // The block is as tall as the slope's upper edge and centred at half that height, so it
    // reaches from the ground to that edge and begins where the upper face ends. At 20 degrees and
    // length 12 its top is about 4.1 high.
    engine::GameObject& block = Shape(
        scene, parent, name + "Top", engine::PrimitiveType::Box, walkable ? colours.gentle : colours.rock,
        glm::vec3(top.x, top.y * 0.5f, top.z + depth * 0.5f), glm::vec3(width, top.y, depth));
    block.SetLayer(kGroundLayer);
    block.AddComponent<engine::BoxCollider>();
    keptClear.push_back(KeptClear::Rectangle(Ground(block.transform().Position()),
                                             glm::vec2(width, depth) * 0.5f, 0.0f, kLootReach));
}

}  // namespace

RunLevel BuildRunLevel(engine::Scene& scene) {
    RunLevel level;
    const Palette colours;
    KeptClearList keptClear;
    engine::GameObject& root = scene.CreateObject("Level");
    level.root = &root;
    NameRunLayers(engine::PhysicsWorld::Of(scene.GetEngine()));

    engine::RenderSettings& look = engine::Renderer::Of(scene.GetEngine()).Settings();
    look.fogDensity = 0.006f;
    look.ambientSky = {0.50f, 0.55f, 0.62f};
    look.ambientGround = {0.26f, 0.25f, 0.20f};

    // The ground: a plane to see and a slab to stand on, its top at height 0, reaching the apron
    // beyond the walls.
    const float half = kLevelSize * 0.5f;
    const float groundSize = kLevelSize + 2.0f * kGroundApron;
    // The plane primitive is 10 units wide, hence the division: 290 units of ground give a scale
    // of 29.
    engine::GameObject& ground =
        Shape(scene, root, "Ground", engine::PrimitiveType::Plane, colours.ground, glm::vec3(0.0f),
              glm::vec3(groundSize / 10.0f, 1.0f, groundSize / 10.0f));
    ground.SetLayer(kGroundLayer);
    // The collider's size is in local units, so the same scale stretches it to 290. The box is 1
    // thick, and lowering its centre by half that puts its top level with the plane.
    ground.AddComponent<engine::BoxCollider>(glm::vec3(10.0f, 1.0f, 10.0f)).SetCenter({0.0f, -0.5f, 0.0f});

    // Low walls round the edge.
    const struct {
        // Each wall is 2 thick and centred on the level's edge, so its inner face is 99 from the
        // centre; the extra 2 in length closes the corners.
        glm::vec3 position;
        glm::vec3 size;
    } walls[] = {{{0, 1.5f, half}, {kLevelSize + 2, 3, 2}},
                 {{0, 1.5f, -half}, {kLevelSize + 2, 3, 2}},
                 {{half, 1.5f, 0}, {2, 3, kLevelSize + 2}},
                 {{-half, 1.5f, 0}, {2, 3, kLevelSize + 2}}};
    for (const auto& w : walls) {
        Obstacle(Shape(scene, root, "Wall", engine::PrimitiveType::Box, colours.wall, w.position, w.size))
            .AddComponent<engine::BoxCollider>();
        keptClear.push_back(
            KeptClear::Rectangle(Ground(w.position), Ground(w.size) * 0.5f, 0.0f, kLootReach));
    }

    // Ramps on the four sides of the centre: two walkable, two too steep.
    Ramp(scene, root, colours, {40.0f, 0.0f, -8.0f}, kRampAngles[0], 12.0f, 7.0f, keptClear);
    Ramp(scene, root, colours, {-40.0f, 0.0f, -6.0f}, kRampAngles[1], 9.0f, 7.0f, keptClear);
    Ramp(scene, root, colours, {0.0f, 0.0f, 40.0f}, kRampAngles[2], 6.0f, 8.0f, keptClear);
    Ramp(scene, root, colours, {0.0f, 0.0f, -52.0f}, kRampAngles[3], 6.0f, 8.0f, keptClear);

    // Patches of moss and pools, flat on the ground (drawn only).
    Layout layout(20261227u);
    for (int i = 0; i < 36; ++i) {
        const glm::vec2 p(layout.Range(-90, 90), layout.Range(-90, 90));
        const float r = layout.Range(3.0f, 9.0f);
        const float pick = layout.Next01();
        const auto& material = pick < 0.45f   ? colours.mossDark
                               : pick < 0.85f ? colours.mossLight
                                              : colours.water;
        Shape(scene, root, "Patch", engine::PrimitiveType::Cylinder, material, glm::vec3(p.x, 0.01f, p.y),
              glm::vec3(r, 0.005f, r * layout.Range(0.6f, 1.0f)),
              engine::math::EulerToQuat(glm::vec3(0.0f, layout.Range(0, 360), 0.0f)));
    }

    // Rocks, boulders, trees and reeds, kept off the reserved areas.
    int placed = 0;
    // Stops at 110 things placed or 400 tries, whichever comes first. Rejected points use up
    // tries, so fewer than 110 may stand.
    for (int attempt = 0; attempt < 400 && placed < 110; ++attempt) {
        const glm::vec2 p(layout.Range(-92, 92), layout.Range(-92, 92));
        const float pick = layout.Next01();
        const float yaw = layout.Range(0, 360);
        // A rejected point has used four draws, and an accepted one goes on to use more depending
        // on its kind, so a change to the reserved areas reshuffles what follows.
        if (Reserved(p)) continue;
        ++placed;
        const glm::quat turn = engine::math::EulerToQuat(glm::vec3(0.0f, yaw, 0.0f));
        if (pick < 0.30f) {
            const glm::vec3 size(layout.Range(1.2f, 3.5f), layout.Range(0.8f, 2.4f),
                                 layout.Range(1.2f, 3.5f));
            Obstacle(Shape(scene, root, "Rock", engine::PrimitiveType::Box, colours.rock,
                           glm::vec3(p.x, size.y * 0.5f, p.y), size, turn))
                .AddComponent<engine::BoxCollider>();
            // The footprint takes the rock's own yaw, so that it turns with the box.
            keptClear.push_back(KeptClear::Rectangle(p, glm::vec2(size.x, size.z) * 0.5f, yaw, kLootReach));
        } else if (pick < 0.50f) {
            const float d = layout.Range(1.4f, 3.2f);
            // Centred at 0.35 of its diameter, the boulder is partly sunk: one 2 units wide
            // reaches from -0.3 to 1.7. The kept-clear disc uses the full radius, since the widest
            // slice is above ground.
            Obstacle(Shape(scene, root, "Boulder", engine::PrimitiveType::Sphere, colours.boulder,
                           glm::vec3(p.x, d * 0.35f, p.y), glm::vec3(d)))
                .AddComponent<engine::SphereCollider>();
            keptClear.push_back(KeptClear::Disc(p, d * 0.5f + kLootReach));
        } else if (pick < 0.85f) {
            const float height = layout.Range(2.5f, 4.5f);
            // The tree's object keeps unit scale and only carries place and turn, so that trunk
            // and crown have their own scales without one multiplying the other.
            engine::GameObject& tree = scene.CreateObject("Tree", &root.transform());
            tree.transform().SetLocalPosition(glm::vec3(p.x, 0.0f, p.y));
            tree.transform().SetLocalRotation(turn);
            Obstacle(Shape(scene, tree, "Trunk", engine::PrimitiveType::Cylinder, colours.bark,
                           glm::vec3(0, height * 0.5f, 0), glm::vec3(kTrunkWidth, height * 0.5f, kTrunkWidth)))
                .AddComponent<engine::CapsuleCollider>();
            // Only the trunk is kept clear; the crown overhangs ground that stays open to loot.
            keptClear.push_back(KeptClear::Disc(p, kTrunkWidth * 0.5f + kLootReach));
            const float crown = layout.Range(2.2f, 3.4f);
            // The crown's underside dips into the top of the trunk, so no gap shows: for a crown
            // of 3 the centre is 0.9 above the trunk, the half height 1.275 and the overlap 0.375.
            engine::GameObject& leaves =
                Shape(scene, tree, "Crown", engine::PrimitiveType::Sphere, colours.leaves,
                      glm::vec3(0, height + crown * 0.3f, 0), glm::vec3(crown, crown * 0.85f, crown));
            leaves.SetLayer(kFoliageLayer);
            leaves.AddComponent<engine::SphereCollider>().SetQueryOnly(true);
        } else {
            // Reeds: tall thin cones, walked through.
            for (int k = 0; k < 5; ++k) {
                // The whole clump counts as one thing placed, and it gets neither a collider nor a
                // kept-clear entry.
                const glm::vec3 at(p.x + layout.Range(-0.8f, 0.8f), 0.6f, p.y + layout.Range(-0.8f, 0.8f));
                Shape(scene, root, "Reed", engine::PrimitiveType::Cone, colours.reeds, at,
                      glm::vec3(0.18f, layout.Range(0.9f, 1.6f), 0.18f));
            }
        }
    }

    // Spawn points on open ground, a little above it so the character settles onto it.
    const glm::vec3 spawns[] = {{0.0f, 0.1f, 0.0f},
                                {22.0f, 0.1f, -18.0f},
                                {-26.0f, 0.1f, 24.0f},
                                {40.0f, 0.1f, 42.0f},
                                {-45.0f, 0.1f, -38.0f}};
    // Reserved holds the same points, the centre being covered by its first test, so a spawn point
    // moved here must be moved there too, or rocks may stand on it.
    for (const glm::vec3& at : spawns) {
        engine::GameObject& point = scene.CreateObject("SpawnPoint", &root.transform());
        point.transform().SetLocalPosition(at);
        level.spawnPoints.emplace_back(&point.transform());
        keptClear.push_back(KeptClear::Disc(Ground(at), kStartClearance + kLootReach));
    }

    BuildScatterGround(scene, root, half, keptClear);
    return level;
}

// Each call sets the same names, so repeating it is harmless. The foliage layer is left out
// because it is the engine's own.
void NameRunLayers(engine::PhysicsWorld& physics) {
    physics.SetLayerName(kGroundLayer, kGroundLayerName);
    physics.SetLayerName(kObstacleLayer, kObstacleLayerName);
    physics.SetLayerName(kEnemyLayer, kEnemyLayerName);
    physics.SetLayerName(kPickupLayer, kPickupLayerName);
    physics.SetLayerName(kScatterGroundLayer, kScatterGroundLayerName);
}

void BuildEnvironment(engine::Scene& scene) {
    engine::GameObject& sun = scene.CreateObject("Sun");
    sun.transform().SetEulerAngles({50.0f, -30.0f, 0.0f});
    sun.AddComponent<engine::Light>();

    engine::GameObject& camera = scene.CreateObject("Main Camera");
    // From 8 units up, a downward pitch of 30 degrees meets the ground about 13.9 ahead, near z =
    // 1.9, so the camera starts out looking at the level's centre.
    camera.transform().SetPosition({0.0f, 8.0f, -12.0f});
    camera.transform().SetEulerAngles({30.0f, 0.0f, 0.0f});
    engine::Camera& cam = camera.AddComponent<engine::Camera>();
    cam.SetMarkedMain(true);
    cam.backgroundColor = kSky;
}

}  // namespace content
