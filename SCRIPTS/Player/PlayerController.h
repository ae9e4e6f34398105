#pragma once
// The root of the player character: wires the character's parts once, from its definition
// asset, and gives it its starting weapon; steps them in a fixed order (each frame: movement,
// the scanner, weapons, then health; each physics step: movement), places the character, and
// runs its death: the end-of-run event, which closes any pausing screen for good, the game-over
// camera, the body tipping over on real time and, after it, the death screen.
// Abstract: the player's object carries the subclass Quillo.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "Interfaces/IInitializable.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleEffect.h"

struct PlayerSO;
class CamerasDirector;
class DeadUI;
class EnvironmentScaner;
class GameManager;
class Inventory;
class PlayerHealth;
class PlayerMove;
class PlayerStats;
class WeaponsManager;

class PlayerController : public engine::Component, public IInitializable {
public:
    // The name of the camera that shows the character's death.
    static constexpr const char* kGameOverCamera = "CM GameOver";
    // Real seconds the body takes to tip over before the death screen shows.
    static constexpr float kDeathTiltSeconds = 3.0f;

    // The character's definition asset, the body visual that tips over at death and the
    // level-up effect around the character (authored).
    const PlayerSO* _PlayerSO = nullptr;
    engine::Ref<engine::Transform> _Vis;
    engine::Ref<engine::ParticleEffect> _LevelUpVFX;

    // While true, touch look does nothing. Nothing in the game sets it.
    bool LockViewRotation = false;

    void Inject(engine::Container& c) override;

    // One-time set-up; whichever call comes first does the work, every later one returns. A part
    // missing from the player's object leaves its property null and is not stepped. The
    // starting weapon goes into the inventory at Common, and the stat block's damage total is
    // taken from it at once.
    void Init() override;

    // Initialises the character if needed, then moves its object to position and rotation,
    // with its rigid body made kinematic for the move and dynamic again afterwards.
    void SetPositionAndRotation(const glm::vec3& position, const glm::quat& rotation);

    // The death sequence, once: end-of-run event, the "CM GameOver" camera, unpause, then the
    // body tips over (its x angle 90 degrees lower) over 3 s of real time, and the death screen
    // shows when it has.
    void OnDie();

    // Plays (true) or stops (false) the level-up effect.
    void ShowLevelUPVFX(bool show);

    // The parts found by Init; null before it.
    PlayerMove* PlayerMoveService() const { return _playerMove.Get(); }
    PlayerHealth* PlayerHealthService() const { return _playerHealth.Get(); }
    Inventory* PlayerInventoryService() const { return _inventory.Get(); }
    WeaponsManager* PlayerWeaponService() const { return _weapons.Get(); }
    EnvironmentScaner* PlayerScanerService() const { return _environmentScaner.Get(); }

    bool IsInited() const { return _isInited; }

    // The fixed stepping of the parts, once initialised (also while paused and after death).
    void OnFrame() override;
    void OnPhysicsStep() override;

protected:
    PlayerController() = default;

private:
    void AddStartingWeapon();

    bool _isInited = false;
    bool _isDying = false;
    engine::Ref<PlayerMove> _playerMove;
    engine::Ref<PlayerHealth> _playerHealth;
    engine::Ref<Inventory> _inventory;
    engine::Ref<WeaponsManager> _weapons;
    engine::Ref<EnvironmentScaner> _environmentScaner;

    engine::Ref<GameManager> _gameManager;
    engine::Ref<CamerasDirector> _camerasDirector;
    engine::Ref<DeadUI> _deadUI;
    engine::Ref<PlayerStats> _playerStats;
};
