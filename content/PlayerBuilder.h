#pragma once
// The player character's object: Quillo with its parts (PlayerMove, PlayerHealth, Inventory,
// WeaponsManager and the scanner EnvironmentScaner, which sees the pickups' layer; the held weapons
// stand in the weapon container at hand height), the rigid
// body and its capsule collider, the view rig (yaw pivot, pitch pivot, run camera "CM Run" on
// it, kept out of the level's ground and obstacles), the body container that turns towards the movement and,
// inside it, the visual that tips over at death with the character's animator, and the level-up effect.
//
// The object's origin is at the character's feet, inside the capsule, which reaches a little
// below it: the ground ray that starts there never sees the character's own collider and finds
// the ground just under the feet, also on a 45-degree slope.

#include <glm/glm.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"

namespace engine {
class Animator;
class CapsuleCollider;
class ParticleEffect;
class Rigidbody;
class VirtualCamera;
}  // namespace engine
struct PlayerSO;
class CameraPullIn;
class CamerasDirector;
class EnvironmentScaner;
class Inventory;
class PlayerHealth;
class PlayerMove;
class Quillo;
class WeaponsManager;

namespace content {

// The capsule: its radius, its full height, and how far its bottom reaches below the origin.
inline constexpr float kPlayerRadius = 0.3f;
inline constexpr float kPlayerHeight = 1.6f;
inline constexpr float kPlayerFootDepth = 0.05f;
inline constexpr float kPlayerMass = 1.0f;
// The height of the weapon container above the feet: weapons reach from there, so an enemy at
// the character's feet is within a melee reach of 2 or more.
inline constexpr float kWeaponsHeight = 0.8f;

struct PlayerObject {
    engine::Ref<engine::GameObject> object;
    engine::Ref<Quillo> player;
    engine::Ref<PlayerMove> move;
    engine::Ref<PlayerHealth> health;
    engine::Ref<Inventory> inventory;
    engine::Ref<WeaponsManager> weapons;
    engine::Ref<engine::Transform> weaponsContainer;
    engine::Ref<EnvironmentScaner> scanner;
    engine::Ref<engine::Rigidbody> body;
    engine::Ref<engine::CapsuleCollider> collider;
    engine::Ref<engine::Transform> yawPivot;
    engine::Ref<engine::Transform> pitchPivot;
    engine::Ref<engine::VirtualCamera> runCamera;
    engine::Ref<CameraPullIn> cameraPullIn;
    engine::Ref<engine::Transform> bodyContainer;
    engine::Ref<engine::Transform> vis;
    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::ParticleEffect> levelUpEffect;
};

// The player's object at position, driven by the given definition.
PlayerObject BuildPlayer(engine::Scene& scene, const PlayerSO* definition,
                         const glm::vec3& position = glm::vec3(0.0f));

// Makes the player's run camera the director's first camera (in place of the one there, which
// is removed) and points the game-over camera down at the character from above and behind.
void AttachPlayerCameras(engine::Scene& scene, CamerasDirector& director, const PlayerObject& player);

}  // namespace content
