#pragma once
// The run's level: open marsh ground of 200 x 200 units inside low walls (the ground itself runs
// on beyond them, far enough for enemies to be put down anywhere around the character), scattered rocks,
// boulders and trees, ramps both walkable (under 45 degrees) and too steep (over 45), the spawn
// points, and the level's fog and ambient light; and the scene's sun and main camera, which the
// run's virtual cameras drive.

#include <vector>

#include "Interfaces/IAttackable.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsWorld.h"

namespace content {

inline constexpr float kLevelSize = 200.0f;
// How far the ground reaches beyond the walls: more than the 38.5 units from the character at
// which enemies can be put down, so that every ray cast down to find a place for one finds it.
inline constexpr float kGroundApron = 45.0f;

// The physics layers of the level's colliders: the ground the character stands on (the ground
// slab and the ramps), and the obstacles on it (the walls, rocks, boulders and tree trunks).
// Both block the run camera's view.
inline constexpr int kGroundLayer = 8;
inline constexpr int kObstacleLayer = 9;
inline constexpr const char* kGroundLayerName = "Ground";
inline constexpr const char* kObstacleLayerName = "Obstacle";
inline constexpr engine::LayerMask kViewBlockingLayers =
    engine::LayerBit(kGroundLayer) | engine::LayerBit(kObstacleLayer);
// The enemies (which weapons look for), and the pickups the player's scanner finds. Both have
// query-only colliders, which bodies never collide with.
inline constexpr int kEnemyLayer = 10;
inline constexpr int kPickupLayer = 11;
inline constexpr const char* kPickupLayerName = "Pickup";

// Names the run's layers in the physics world (the level does so too; a run without its level
// still has them).
void NameRunLayers(engine::PhysicsWorld& physics);

struct RunLevel {
    engine::Ref<engine::GameObject> root;
    // Placements on open, level ground, where the character can start.
    std::vector<engine::Ref<engine::Transform>> spawnPoints;
};

// The slopes of the level by their angle in degrees, from the ground up.
inline constexpr float kRampAngles[] = {20.0f, 35.0f, 55.0f, 65.0f};

RunLevel BuildRunLevel(engine::Scene& scene);

// The sun and the main camera under the marsh sky.
void BuildEnvironment(engine::Scene& scene);

}  // namespace content
