/*
 * Runs one enemy through its repeated lives: placed and scaled up from nothing, chasing and
 * hitting the player, then leaving by death, distance or age. _activated is true only between the
 * end of the scale-in and Deactivate, and gates both dealing and taking damage. Leaving play goes
 * through CrowdManager, which calls back into Deactivate to reset the enemy for its next use. Init
 * must run before the first Activate, because it sets the health, the target and the renderers
 * that the rest relies on.
 */
#include "Enemies/EnemyBase.h"

#include "Enemies/CrowdManager.h"
#include "Enemies/EnemySO.h"
#include "Enemies/SimpleMover.h"
#include "Player/PlayerController.h"
#include "Player/PlayerHealth.h"
#include "Player/PlayerStats.h"
#include "Sounds/SoundDirector.h"
#include "Sounds/SoundNames.h"
#include "Spawner/Coin.h"
#include "Spawner/Exp.h"
#include "Spawner/SpawnManager.h"
#include "VFXManager/VFXManager.h"
#include "engine/container/Container.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/math/Math.h"
#include "engine/render/MeshRenderer.h"
#include "engine/tween/TweenSystem.h"

namespace {
// Black with full alpha: the resting state, written at activation and the colour on which every
// flash ends.
constexpr glm::vec4 kNoEmission{0.0f, 0.0f, 0.0f, 1.0f};
constexpr glm::vec4 kFlashEmission{1.0f, 1.0f, 1.0f, 1.0f};
// The values of an enemy whose template names no type.
const EnemySO kUntypedEnemy{};
}  // namespace

void EnemyBase::Inject(engine::Container& c) {
    _player = c.Resolve<PlayerController>();
    _crowdManager = c.Resolve<CrowdManager>();
    _spawnManager = c.Resolve<SpawnManager>();
    _playerStats = c.Resolve<PlayerStats>();
    _vfxManager = c.Resolve<VFXManager>();
    _soundDirector = SoundDirector::Optional(c);
}

const EnemySO& EnemyBase::Definition() const {
    return _EnemySO ? *_EnemySO : kUntypedEnemy;
}

float EnemyBase::Clock() const {
    return GetEngine().GetTime().TimeSinceStart();
}

// Runs once per object, not once per activation; a second pass would add every renderer to the
// flash again.
void EnemyBase::Init() {
    if (_isInited) return;
    engine::Log& log = GetEngine().GetLog();
    if (!_EnemySO) log.Warning("EnemyBase: " + gameObject().GetName() + " has no enemy type; it plays with the defaults");
    const EnemySO& so = Definition();

    PlayerController* player = _player.Get();
    engine::Transform* playerTransform = player ? &player->transform() : nullptr;
    _moveService = gameObject().GetComponent<SimpleMover>();
    if (SimpleMover* mover = _moveService.Get()) {
        if (playerTransform) mover->Init(*playerTransform, so.MoveSpeed);
    } else {
        log.Warning("EnemyBase: " + gameObject().GetName() + " has no mover; it stands still");
    }
    if (player) _playerAttack = player->gameObject().GetComponent<IAttackable>();
    _hp = so.MaxHealth;
    _speed = so.MoveSpeed;
    _playerTransform = playerTransform;
    // The true asks for inactive children too, so parts hidden now can still flash if they are
    // shown later.
    for (engine::MeshRenderer* r : gameObject().GetComponentsInChildren<engine::MeshRenderer>(true))
        _flash.AddPart(*r);
    _isInited = true;
}

// Health and speed are not set here: they come from Init the first time and from Deactivate after
// that.
void EnemyBase::Activate(const glm::vec3& position) {
    // On an enemy fresh from the reserve (its object still inactive) this finds no renderer.
    _flash.Show(kNoEmission);
    engine::Transform& own = transform();
    // Scale, position and facing are set before the object becomes active, so it never appears at
    // full size or in its old place.
    own.SetLocalScale(glm::vec3(0.0f));
    own.SetPosition(position);
    if (const engine::Transform* target = _playerTransform.Get())
        own.SetRotation(engine::math::LookRotation(target->Position() - position, engine::math::kUp));
    gameObject().SetActive(true);

    // The callback holds a Ref, not this, and checks it in case the enemy is gone when the tween
    // completes.
    engine::Ref<EnemyBase> self(this);
    _scaleIn = engine::TweenSystem::Of(GetEngine())
                   .LocalScale(own, glm::vec3(1.0f), kScaleInSeconds)
                   .SetEase(engine::Ease::Linear)
                   .SetLink(gameObject())
                   .OnComplete([self] {
                       if (EnemyBase* enemy = self.Get()) enemy->_activated = true;
                   });
    // The lifetime counts from here, so it includes the scale-in.
    _activateTime = Clock();
    // Makes any hide still pending from an earlier departure out of date, as CrowdManager compares
    // this count.
    ++_activationCount;
}

// Too far or too old means leaving without drops, a kill or a sound, unlike Die. Both limits are
// exclusive, so an enemy at exactly kMaxPlayerDistance stays.
void EnemyBase::Tick(engine::Turns* turns) {
    const engine::Transform* target = _playerTransform.Get();
    if (!target) return;
    const float distance = engine::math::Distance(target->Position(), transform().Position());
    if (distance > kMaxPlayerDistance || Clock() > _activateTime + kLifeSeconds) {
        if (CrowdManager* crowd = _crowdManager.Get()) crowd->DeactivateEnemy(*this);
        return;
    }
    // Called during the scale-in too; the mover is told through _activated whether it has ended.
    if (SimpleMover* mover = _moveService.Get()) mover->Tick(_activated, turns);
    if (_isInited && _activated) {
        ShowRun();
        Attack();
    }
}

// The parameter is set once per animator instead of every frame; a different animator in _Anim
// gets it again.
void EnemyBase::ShowRun() {
    if (_Anim.SameTarget(_runShownOn)) return;  // shown there already, or no animator at all
    engine::Animator* anim = _Anim.Get();
    if (!anim) return;
    anim->SetInt(kMovingParameter, kMovingRun);
    _runShownOn = anim;
}

// Both bounds are inclusive: with a cooldown of 2 s, a blow at 5.0 allows the next from 7.0 on.
bool EnemyBase::CanAttack() const {
    const engine::Transform* target = _playerTransform.Get();
    if (!target) return false;
    return engine::math::Distance(target->Position(), transform().Position()) <= kAttackReach &&
           Clock() - _lastAttackTime >= Definition().AttackCooldown;
}

// The cooldown restarts even when the player has no IAttackable to hit.
void EnemyBase::Attack() {
    if (!CanAttack()) return;
    if (IAttackable* victim = _playerAttack.Get()) victim->TakeDamage(Definition().Damage);
    _lastAttackTime = Clock();
}

// Ignored during the scale-in and once out of play. As Die clears _activated, a second hit in the
// same frame cannot kill the enemy twice or drop twice. An accepted hit calls Vampirism whether or
// not it kills.
void EnemyBase::TakeDamage(int damage) {
    const CrowdManager* crowd = _crowdManager.Get();
    if (!_activated || !crowd || !crowd->IsActive(*this)) return;
    if (PlayerController* player = _player.Get())
        if (PlayerHealth* health = player->PlayerHealthService()) health->Vampirism();
    if (SimpleMover* mover = _moveService.Get()) mover->ResetSpeed();
    HighlightDamage();
    _hp -= damage;
    // Overkill needs no clamping: 3 health less 5 damage gives -2, which dies here, and Deactivate
    // restores the full value. A killing hit plays the death sound instead of the hit sound.
    if (_hp <= 0) {
        Die();
    } else if (SoundDirector* sound = _soundDirector.Get()) {
        sound->PlaySoundLimited(sounds::kEnemyHit);
    }
}

void EnemyBase::HighlightDamage() {
    // Passing this enemy as owner meets the flash's condition that the owner holds it. The time is
    // for each half, so the whole flash lasts twice kFlashSeconds.
    _flash.Play(engine::TweenSystem::Of(GetEngine()), *this, kFlashEmission, kNoEmission, kFlashSeconds);
}

// Leaves play first, then hands out the rewards. Each reward is independent, so a missing service
// or a null orb or coin skips only that part.
void EnemyBase::Die() {
    if (CrowdManager* crowd = _crowdManager.Get()) crowd->DeactivateEnemy(*this);
    // Still the place of death, since deactivation neither moves the enemy nor hides it at once.
    const glm::vec3 position = transform().Position();
    if (SpawnManager* spawner = _spawnManager.Get()) {
        if (Exp* orb = spawner->GetExp()) {
            orb->Init();
            orb->transform().SetPosition(position);
        }
        if (Coin* coin = spawner->GetCuprumCoin()) {
            coin->Init();
            coin->transform().SetPosition(position);
            // The coin is taken straight away, while the orb is only placed.
            coin->TakeCoin();
        }
    }
    if (PlayerStats* stats = _playerStats.Get()) stats->AddKill();
    if (VFXManager* vfx = _vfxManager.Get()) vfx->PlayVFX(kDeathEffect, position, nullptr);
    if (SoundDirector* sound = _soundDirector.Get()) sound->PlaySoundLimited(sounds::kEnemyDeath);
}

// Resets state only. Leaving the active set and hiding are CrowdManager's part, so callers go
// through DeactivateEnemy.
void EnemyBase::Deactivate() {
    _activated = false;
    // A scale-in still running ends here, so it cannot mark the enemy Activated out of play.
    _scaleIn.Kill();
    _scaleIn = engine::TweenHandle();
    const EnemySO& so = Definition();
    _hp = so.MaxHealth;
    _speed = so.MoveSpeed;
    if (SimpleMover* mover = _moveService.Get()) mover->ResetSpeed();
}
