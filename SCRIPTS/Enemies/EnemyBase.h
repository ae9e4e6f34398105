#pragma once
// An enemy: a reusable scene object that chases the player and hits it in melee. Every enemy of
// a run is made at its start, inactive, into the crowd's reserve (CrowdManager); the crowd puts
// it down near the player, where it grows from nothing over one second of scaled time and only
// then chases, hits and can be hit (Activated). The crowd takes it out of play again when it is
// more than 30 units from the player, after ten seconds of the game clock in play, or when it
// dies; a fallen enemy leaves an orb and a coin, counts a kill and plays "EnemyDead".
//
// An enemy out of play takes no hits: TakeDamage does nothing unless the enemy is in the crowd's
// active set and Activated. Taking it out of play ends its scale-in, so the next activation
// begins with a fresh one.
//
// The template's root carries the enemy (a MiliEnemy), its SimpleMover and its one collider, on
// the layer "Enemy"; the model's renderers beneath it have "_EmissionColor", which flashes white
// on every hit.

#include <glm/glm.hpp>

#include "Enemies/DamageFlash.h"
#include "Interfaces/IAttackable.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/render/Animator.h"
#include "engine/tween/TweenHandle.h"

struct EnemySO;
class CrowdManager;
class PlayerController;
class PlayerStats;
class SimpleMover;
class SoundDirector;
class SpawnManager;
class VFXManager;
namespace engine {
class Turns;
}

class EnemyBase : public engine::Component, public IAttackable {
public:
    // Farther from the player than this (in 3D), or longer in play than kLifeSeconds of the game
    // clock, an enemy is taken out of play at its next step; exactly at either it stays.
    static constexpr float kMaxPlayerDistance = 30.0f;
    static constexpr float kLifeSeconds = 10.0f;
    // Within this distance of the player (in 3D) an enemy can hit it.
    static constexpr float kAttackReach = 1.0f;
    // Seconds of scaled time the scale-in takes.
    static constexpr float kScaleInSeconds = 1.0f;
    // Each half of the hit flash (to white, back to black), in seconds of scaled time.
    static constexpr float kFlashSeconds = 0.1f;
    // The animator's parameter, and its value while the enemy chases. Only the enemy writes it,
    // so once set on an animator it holds there: a step sets it only on an animator it has not
    // set it on yet.
    static constexpr const char* kMovingParameter = "moving";
    static constexpr int kMovingRun = 2;
    // The effect played where an enemy falls.
    static constexpr const char* kDeathEffect = "EnemyDead";

    // Authored: the enemy's type and its model's animator.
    const EnemySO* _EnemySO = nullptr;
    engine::Ref<engine::Animator> _Anim;

    const EnemySO* GetEnemySO() const { return _EnemySO; }

    void Inject(engine::Container& c) override;

    // One-time set-up while the enemy is still inactive: its mover, the player's IAttackable and
    // placement, full health.
    virtual void Init();
    // Puts the enemy in play at position, facing the player, scaled to nothing; it grows to full
    // size over one second of scaled time and is Activated when it has.
    void Activate(const glm::vec3& position);
    // Every frame while in the active set: out of play when too far or too long in play,
    // otherwise the mover's step and, once Activated, the run on its animator and the attack.
    // Given turns, the mover's turn waits for their next Apply.
    virtual void Tick(engine::Turns* turns = nullptr);
    // Hits the player when within reach and the cooldown has passed on the game clock.
    virtual void Attack();
    // A hit: the player's life steal, the mover's stop, the flash, the damage, and death at 0.
    // Does nothing while the enemy is out of play or still scaling in.
    void TakeDamage(int damage) override;
    // Out of play through the crowd, then the orb, the coin, the kill and the effect.
    virtual void Die();
    // Taken out of play (by the crowd): not Activated, full health, the mover stopped, the
    // scale-in ended.
    void Deactivate();

    // IAttackable.
    bool Activated() const final { return _activated; }
    engine::Transform& GetTransform() final { return transform(); }

    int Health() const { return _hp; }
    bool IsInited() const { return _isInited; }
    float LastAttackTime() const { return _lastAttackTime; }
    float ActivateTime() const { return _activateTime; }
    SimpleMover* MoveService() const { return _moveService.Get(); }
    // Grows by one on every activation.
    unsigned ActivationCount() const { return _activationCount; }

protected:
    EnemyBase() = default;
    bool CanAttack() const;

private:
    friend class CrowdManager;  // keeps _activeIndex

    const EnemySO& Definition() const;
    float Clock() const;
    void HighlightDamage();
    void ShowRun();

    int _hp = 100;
    float _speed = 2.0f;
    engine::Ref<engine::Transform> _playerTransform;
    bool _isInited = false;
    engine::Ref<IAttackable> _playerAttack;
    float _lastAttackTime = 0.0f;
    engine::Ref<SimpleMover> _moveService;
    float _activateTime = 0.0f;
    bool _activated = false;
    engine::TweenHandle _scaleIn;
    unsigned _activationCount = 0;
    int _activeIndex = -1;  // the place in the crowd's active set, -1 when not in it
    engine::Ref<engine::Animator> _runShownOn;  // the animator that shows the run already
    // The hit flash of the model's renderers, found once (inactive ones too); only those on active
    // objects flash.
    DamageFlash _flash;

    engine::Ref<PlayerController> _player;
    engine::Ref<CrowdManager> _crowdManager;
    engine::Ref<SpawnManager> _spawnManager;
    engine::Ref<PlayerStats> _playerStats;
    engine::Ref<VFXManager> _vfxManager;
    engine::Ref<SoundDirector> _soundDirector;
};
