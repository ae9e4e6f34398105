/*
 * Holds the character's current health, while the maximum, regeneration, resistance and vampirism
 * values stay in the stat block and are read from there when needed. TakeDamage lowers health and
 * leads to Die at 0; HPRegen, run by Tick, and Vampirism raise it up to the maximum, and a changed
 * maximum arrives through an event. None of these changes health once IsDead reports true.
 * ShowHealth passes the result to the in-game display.
 */
#include "Player/PlayerHealth.h"

#include <algorithm>

#include "AnalyticsEvents.h"
#include "InputManager/InputManager.h"
#include "InputManager/InputStatePlayerInGame.h"
#include "Player/PlayerController.h"
#include "Player/PlayerMove.h"
#include "Player/PlayerSO.h"
#include "Player/PlayerStats.h"
#include "Sounds/SoundDirector.h"
#include "Sounds/SoundNames.h"
#include "TimeManager.h"
#include "VFXManager/VFXManager.h"
#include "engine/container/Container.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/math/Math.h"
#include "engine/services/AnalyticsClient.h"

namespace {
// Effects play this far above the character's feet.
constexpr float kEffectHeight = 1.5f;
}  // namespace

void PlayerHealth::Inject(engine::Container& c) {
    _player = c.Resolve<PlayerController>();
    _playerStats = c.Resolve<PlayerStats>();
    _inputManager = c.Resolve<InputManager>();
    _vfxManager = c.Resolve<VFXManager>();
    _soundDirector = SoundDirector::Optional(c);
    _timeManager = c.Resolve<TimeManager>();
    _random = c.Resolve<engine::Random>();
    _analytics = c.Resolve<engine::AnalyticsClient>();
}

void PlayerHealth::Init() {
    PlayerStats* stats = _playerStats.Get();
    if (!stats) return;
    const PlayerSO* so = stats->PlayerSO();
    _health = so ? so->MaxHealth : stats->MaxHealthHP();
    // Subscribed before the setters below, which work through these listeners: added later, they
    // would miss the first maximum and the display would not get it.
    stats->OnMaxHealthChanged.AddListener(*this, [this](int max) { UpdateMaxHealth(max); });
    stats->OnMaxDamageResistChanged.AddListener(*this, [this](float r) { UpdateMaxDamageResistance(r); });
    // Through the event this also fills health and shows it.
    stats->SetMaxHealth(_health);
    // Every run starts without damage resistance.
    stats->SetMaxDamageResistance(0.0f);
}

void PlayerHealth::Tick() {
    HPRegen();
}

int PlayerHealth::MaxHealth() const {
    const PlayerStats* stats = _playerStats.Get();
    return stats ? stats->MaxHealthHP() : _health;
}

// RegenHP points come in one go, capped at the maximum: 3 points at 98 of 100 end at 100. While
// the character is dead, at full health or has a stat below 1, the timer stands still and keeps
// its time.
void PlayerHealth::HPRegen() {
    const PlayerStats* stats = _playerStats.Get();
    if (!stats || IsDead() || stats->RegenHP() < 1 || _health >= MaxHealth()) return;
    if (_regenTimer < kRegenPeriod) {
        _regenTimer += GetEngine().GetTime().DeltaTime();
        return;
    }
    // The heal falls on the frame after the one that filled the timer, and time beyond the period
    // is dropped, so the real interval is slightly longer than kRegenPeriod.
    _regenTimer = 0.0f;
    // In 64 bits: a huge regeneration stat cannot overflow before the cap.
    _health = static_cast<int>(
        std::min<long long>(static_cast<long long>(_health) + stats->RegenHP(), MaxHealth()));
    ShowHealth();
    PlayEffect("Heal", true);
}

void PlayerHealth::TakeDamage(int damage) {
    if (IsDead()) return;
    // The slow-down, effect and sound come even with a hit that resistance reduces to nothing.
    if (PlayerController* player = _player.Get())
        if (PlayerMove* move = player->PlayerMoveService()) move->DecreseSpeed();
    PlayEffect("HitPlayer", false);
    if (SoundDirector* sound = _soundDirector.Get()) sound->PlaySoundLimited(sounds::kPlayerHit);

    // Resistance takes its share off the hit. A negative hit heals nothing.
    const PlayerStats* stats = _playerStats.Get();
    const float resistance = stats ? stats->DamageResistance() : 0.0f;
    // A hit of 10 at resistance 0.3 costs 7; at a resistance of 1 or more it costs nothing.
    const int loss = std::max(0, engine::math::RoundToInt((1.0f - resistance) * static_cast<float>(damage)));
    _health = std::max(0, _health - loss);
    ShowHealth();
    if (_health <= 0) Die();
}

void PlayerHealth::Die() {
    _health = 0;
    if (_died) return;
    // Set before OnDie, so that a repeated Die neither restarts the death sequence nor reports it
    // twice.
    _died = true;
    if (PlayerController* player = _player.Get()) player->OnDie();
    // Read after OnDie, whose end-of-run event has stopped the clock. Dead buckets it.
    const TimeManager* clock = _timeManager.Get();
    if (engine::AnalyticsClient* analytics = _analytics.Get())
        AnalyticsEvents::Dead(*analytics, clock ? clock->PlayTime() : 0.0f);
}

void PlayerHealth::Vampirism() {
    const PlayerStats* stats = _playerStats.Get();
    engine::Random* random = _random.Get();
    if (!stats || !random || IsDead()) return;
    // The stat is the threshold for healing one point: at 0.2, a draw of 0.15 heals and 0.35 does
    // not. At full health the cap swallows the point, but the effect still plays.
    if (!(random->Value() < stats->Vampirism())) return;
    _health = static_cast<int>(std::min<long long>(static_cast<long long>(_health) + 1, MaxHealth()));
    ShowHealth();
    PlayEffect("HealVampirism", true);
}

void PlayerHealth::UpdateMaxHealth(int newMaxHealth) {
    // Every change of the maximum heals fully, except that the dead stay dead.
    if (!IsDead()) _health = newMaxHealth;
    ShowHealth();
}

// Nothing to update: TakeDamage reads the resistance from the stat block at each hit.
void PlayerHealth::UpdateMaxDamageResistance(float) {}

void PlayerHealth::Push(const glm::vec3&, float, float) {}

engine::Transform& PlayerHealth::GetTransform() {
    return transform();
}

// The display is looked up on each call; without one, health changes unseen.
void PlayerHealth::ShowHealth() {
    InputManager* inputManager = _inputManager.Get();
    if (InputStatePlayerInGame* hud = inputManager ? inputManager->PlayerInputInGameState.Get() : nullptr)
        hud->ShowHealth(_health, MaxHealth());
}

void PlayerHealth::PlayEffect(const char* name, bool followPlayer) {
    VFXManager* vfx = _vfxManager.Get();
    if (!vfx) return;
    vfx->PlayVFX(name, transform().Position() + engine::math::kUp * kEffectHeight,
                 followPlayer ? &transform() : nullptr);
}
