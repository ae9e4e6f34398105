#pragma once
// Decides which enemies are in play. The run's enemies are either in the reserve (out of play,
// inactive; EnemyReserve gives its order) or in the active set (in play), or, for the 0.2 s of
// their hiding after leaving play, in neither, still visible. Every frame it steps each enemy of
// the active set, then turns them all together (engine::Turns). Its activation routine, started by
// Init, puts one enemy from the reserve down near the player every second frame while fewer are
// in play than the cap, 10 plus one per ten seconds of play time; once the player is dead it
// takes every enemy out of play, one per frame, and ends. The routine counts frames, not time,
// so it also runs while the game is paused.
//
// An enemy is never in both sets: a hide that falls due after the enemy came back into play
// leaves it alone.

#include <cstddef>
#include <vector>

#include <glm/glm.hpp>

#include "Enemies/EnemyReserve.h"
#include "Interfaces/IInitializable.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/core/Turns.h"

class EnemyBase;
class PlayerController;
class TimeManager;
namespace engine {
class Random;
}

class CrowdManager : public engine::Component, public IInitializable {
public:
    // The fixed part of the cap, and the seconds of play time that add one to it.
    static constexpr int kBaseActiveEnemies = 10;
    static constexpr float kSecondsPerExtraEnemy = 10.0f;
    // Tries per activation, each a ray straight down at a random point near the player.
    static constexpr int kActivationTries = 100;
    // The points lie in a disc of this radius whose centre is kDiscOffset x kDiscRadius along +x
    // and +z from the player; the ray starts kRayHeight above the player and is kRayLength long.
    static constexpr float kDiscRadius = 30.0f;
    static constexpr float kDiscOffset = 0.2f;
    static constexpr float kRayHeight = 10.0f;
    static constexpr float kRayLength = 11.0f;
    // Seconds of scaled time an enemy stays visible after leaving play.
    static constexpr float kHideSeconds = 0.2f;
    // How many places on in a frame's steps an enemy is asked for from memory (its placement half
    // as far): a step casts rays enough to bring them in time.
    static constexpr std::size_t kStepLookAhead = 2;

    // The cap of enemies in play after playTime seconds: base + floor(playTime / 10).
    static int ActiveCap(float playTime, int base = kBaseActiveEnemies);

    void Inject(engine::Container& c) override;
    void OnCreate() override;

    // Keeps the player's placement and starts the activation routine, whose first pass runs now.
    void Init() override;

    // Adds an enemy to the reserve (an enemy in play stays where it is).
    void RegisterEnemy(EnemyBase& enemy);
    void UnregisterEnemy(EnemyBase& enemy);
    // Takes the enemy in the reserve's lowest place and puts it down where a ray from above a
    // random point near the player hits something; nothing when the reserve is empty or no ray
    // of kActivationTries hits.
    void ActivateEnemy();
    // Takes an enemy out of play: it is reset, leaves the active set at once and goes back to
    // the reserve, inactive, after kHideSeconds of scaled time (unless it is in play again by
    // then).
    void DeactivateEnemy(EnemyBase& enemy);

    bool IsActive(const EnemyBase& enemy) const;
    bool InReserve(const EnemyBase& enemy) const { return _enemiesPool.Contains(enemy); }
    std::size_t ActiveCount() const { return _activeEnemiesPool.size(); }
    std::size_t ReserveCount() const { return _enemiesPool.Count(); }
    const EnemyReserve& Reserve() const { return _enemiesPool; }
    // The enemies in play, in no order that matters.
    const std::vector<engine::Ref<EnemyBase>>& ActiveEnemies() const { return _activeEnemiesPool; }
    int MaxActiveEnemies() const { return _maxActiveEnemies; }
    // True while the activation routine runs.
    bool Monitoring() const;

    // Steps every enemy in play.
    void OnFrame() override;

private:
    void UpdateEnemies();
    engine::Routine ActiveEnemiesMonitor();
    engine::Routine DelayHideEnemy(engine::Ref<EnemyBase> enemy, unsigned activation);
    void AddActive(EnemyBase& enemy);
    void RemoveActive(EnemyBase& enemy);
    bool PlayerDead() const;
    // The placement Init cached, or the player's before Init.
    const engine::Transform* PlayerPlacement() const;
    int Cap() const;

    EnemyReserve _enemiesPool;
    std::vector<engine::Ref<EnemyBase>> _activeEnemiesPool;
    std::vector<EnemyBase*> _stepBuffer;  // this frame's copy of the active set
    engine::Turns _turns;  // their turns, worked out together after all have moved
    engine::Ref<engine::Transform> _playerTransform;
    int _maxActiveEnemies = kBaseActiveEnemies;
    engine::RoutineHandle _monitor;

    engine::Ref<PlayerController> _player;
    engine::Ref<TimeManager> _timeManager;
    engine::Ref<engine::Random> _random;
};
