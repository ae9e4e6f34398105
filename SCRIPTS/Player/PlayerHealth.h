#pragma once
// The player character's health and the player's IAttackable. A hit slows the character
// down and costs (1 - damage resistance) x damage, rounded half to even; health regenerates
// every five seconds of play while the character is hurt; every hit the player lands may steal
// one point of life. At 0 the character dies, once: from then on nothing changes its health,
// not regeneration, life steal nor a change of the maximum.
//
// Initialised and stepped by PlayerController.

#include <glm/glm.hpp>

#include "Interfaces/IAttackable.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class InputManager;
class PlayerController;
class PlayerStats;
class SoundDirector;
class TimeManager;
class VFXManager;
namespace engine {
class AnalyticsClient;
class Random;
}  // namespace engine

class PlayerHealth : public engine::Component, public IAttackable {
public:
    // Seconds of play between two regenerations.
    static constexpr float kRegenPeriod = 5.0f;

    void Inject(engine::Container& c) override;

    // Starts at the definition's maximum health, follows the stat block's maximum and starts
    // the run with no damage resistance.
    void Init();

    // Every frame: regeneration. Virtual so that a test can watch the order in which the
    // character is stepped.
    virtual void Tick();

    // IAttackable.
    bool Activated() const override { return true; }
    void TakeDamage(int damage) override;
    engine::Transform& GetTransform() override;

    // The life-steal roll of a hit that the player landed: heals one point when the draw in
    // [0, 1] is below the stat block's Vampirism (so a chance of 0 never heals).
    void Vampirism();

    // A push; the character cannot be pushed.
    void Push(const glm::vec3& direction, float force, float duration);

    bool IsDead() const { return _health <= 0; }
    int Health() const { return _health; }
    float RegenTimer() const { return _regenTimer; }

private:
    void HPRegen();
    void Die();
    void UpdateMaxHealth(int newMaxHealth);
    void UpdateMaxDamageResistance(float newMaxArmor);
    void ShowHealth();
    void PlayEffect(const char* name, bool followPlayer);
    int MaxHealth() const;

    int _health = 0;
    int _armor = 0;
    float _regenTimer = 0.0f;
    bool _died = false;

    engine::Ref<PlayerController> _player;
    engine::Ref<PlayerStats> _playerStats;
    engine::Ref<InputManager> _inputManager;
    engine::Ref<VFXManager> _vfxManager;
    engine::Ref<SoundDirector> _soundDirector;
    engine::Ref<TimeManager> _timeManager;
    engine::Ref<engine::Random> _random;
    engine::Ref<engine::AnalyticsClient> _analytics;
};
