#pragma once
// The run's level: open marsh ground of 200 x 200 units inside low walls (the ground itself runs
// on beyond them, far enough for enemies to be put down anywhere around the character), scattered rocks,
// boulders and trees, ramps both walkable (under 45 degrees) and too steep (over 45), the spawn
// points, and the level's fog and ambient light; and the scene's sun and main camera, which the
// run's virtual cameras drive.
//
// Under the scatterer's disc the level lays its scatter ground (ScatterGround.h): the flat
// ground inside the walls, less kStartClearance round every spawn point and less the reach of a
// chest or jug round everything solid, so that no jug or chest stands on the character's start
// or inside a rock, a trunk, a ramp or a wall.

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
// Bodies stand on both and run into them.
inline constexpr int kGroundLayer = 8;
inline constexpr int kObstacleLayer = 9;
inline constexpr const char* kGroundLayerName = "Ground";
inline constexpr const char* kObstacleLayerName = "Obstacle";
inline constexpr engine::LayerMask kSolidLayers = engine::LayerBit(kGroundLayer) | engine::LayerBit(kObstacleLayer);
// The tree crowns: walked and jumped through (query-only colliders), and on the engine's
// ignore-raycast layer, so that the rays cast with the default mask (the character's ground
// check, the placing of enemies) pass through the leaves instead of standing things on them.
inline constexpr int kFoliageLayer = engine::kIgnoreRaycastLayer;
// Everything the run camera must not stand in or look through at the character.
inline constexpr engine::LayerMask kViewBlockingLayers = kSolidLayers | engine::LayerBit(kFoliageLayer);
// The enemies (which weapons look for), and the pickups the player's scanner finds. Both have
// query-only colliders, which bodies never collide with.
inline constexpr int kEnemyLayer = 10;
inline constexpr int kPickupLayer = 11;
inline constexpr const char* kPickupLayerName = "Pickup";
// The scatter ground, which only the scatterer's rays look for.
inline constexpr int kScatterGroundLayer = 12;
inline constexpr const char* kScatterGroundLayerName = "ScatterGround";
// How far from a spawn point no jug or chest stands: the character starts with nothing within
// reach of its interact button (2 units) and nothing in its way.
inline constexpr float kStartClearance = 4.0f;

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
