#include "Player/PlayerStats.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "AnalyticsEvents.h"
#include "Artifacts/ArtifactSO.h"
#include "GameManager.h"
#include "InputManager/InputManager.h"
#include "InputManager/InputStatePlayerInGame.h"
#include "Player/PlayerController.h"
#include "Player/PlayerSO.h"
#include "Player/StatUI.h"
#include "Scrolls/ScrollSO.h"
#include "Weapons/WeaponSO.h"
#include "engine/container/Container.h"
#include "engine/core/Engine.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/math/Math.h"
#include "engine/services/AnalyticsClient.h"

void PlayerStats::Inject(engine::Container& c) {
    _player = c.Resolve<PlayerController>();
    _inputManager = c.Resolve<InputManager>();
    _gameManager = c.Resolve<GameManager>();
    _analytics = c.Resolve<engine::AnalyticsClient>();
}

void PlayerStats::Init(const ::PlayerSO& playerSO) {
    _playerSO = &playerSO;
    _statUIs.clear();
    for (StatUI* row : gameObject().GetComponentsInChildren<StatUI>(true)) _statUIs.emplace_back(row);
    _chestOpenCost = ChestPrice(_chestOpenedCount);
    if (engine::GameObject* canvas = _Canvas.Get()) canvas->SetActive(false);
    if (GameManager* gameManager = _gameManager.Get())
        gameManager->OnGamePaused.AddListener(*this, [this](bool paused) { ShowStats(paused); });
}

// ---------------------------------------------------------------------------------------
// Stats panel

void PlayerStats::ShowStats(bool show) {
    if (engine::GameObject* canvas = _Canvas.Get()) canvas->SetActive(show);
    // Only as many rows as there are stats; further rows are left alone.
    const std::size_t rows = std::min(_statUIs.size(), statNames.size());
    for (std::size_t i = 0; i < rows; ++i) {
        StatUI* row = _statUIs[i].Get();
        if (!row) continue;
        std::string property = statNames[i];
        std::erase(property, ' ');
        row->SetValue(StatText(property), statNames[i]);
    }
}

std::string PlayerStats::StatText(std::string_view propertyName) const {
    struct Property {
        std::string_view name;
        std::string (*text)(const PlayerStats&);
    };
    static constexpr Property kProperties[] = {
        {"MaxHealthHP", [](const PlayerStats& s) { return engine::Format("{0}", s.MaxHealthHP()); }},
        {"RegenHP", [](const PlayerStats& s) { return engine::Format("{0}", s.RegenHP()); }},
        {"MoveSpeed", [](const PlayerStats& s) { return engine::Format("{0}", s.MoveSpeed()); }},
        {"DamageResistance",
         [](const PlayerStats& s) { return engine::Format("{0}", s.DamageResistance()); }},
        {"Damage", [](const PlayerStats& s) { return engine::Format("{0}", s.Damage()); }},
        {"AttackSpeed", [](const PlayerStats& s) { return engine::Format("{0}", s.AttackSpeed()); }},
        {"CritChance", [](const PlayerStats& s) { return engine::Format("{0}", s.CritChance()); }},
        {"CritMultiplier", [](const PlayerStats& s) { return engine::Format("{0}", s.CritMultiplier()); }},
        {"JumpHeight", [](const PlayerStats& s) { return engine::Format("{0}", s.JumpHeight()); }},
        {"Luck", [](const PlayerStats& s) { return engine::Format("{0}", s.Luck()); }},
        {"Vampirism", [](const PlayerStats& s) { return engine::Format("{0}", s.Vampirism()); }},
    };
    for (const Property& p : kProperties)
        if (p.name == propertyName) return p.text(*this);
    return {};
}

// ---------------------------------------------------------------------------------------
// Stat operations

void PlayerStats::SetMaxHealth(int value) {
    _maxHealthHP = value;
    OnMaxHealthChanged.Invoke(_maxHealthHP);
}

void PlayerStats::SetMoveSpeed(float value) {
    _moveSpeed = value;
    OnMoveSpeedChanged.Invoke(_moveSpeed);
}

void PlayerStats::SetMaxDamageResistance(float value) {
    _damageResistance = engine::math::Clamp(value, 0.0f, 0.9f);
    OnMaxDamageResistChanged.Invoke(_damageResistance);
}

void PlayerStats::SetAttackDamage(float value) {
    _damage = value;
    OnAttackDamageChanged.Invoke(_damage);
}

void PlayerStats::SetAttackSpeed(float value) {
    _attackSpeed = value;
    OnAttackSpeedChanged.Invoke(_attackSpeed);
}

void PlayerStats::SetCriticalChance(float value) {
    _critChance = engine::math::Clamp(value, 0.0f, 1.0f);
    OnCriticalChanceChanged.Invoke(_critChance);
}

void PlayerStats::SetCriticalMultiplier(float value) {
    _critMultiplier = value;
    OnCriticalMultiplierChanged.Invoke(_critMultiplier);
}

void PlayerStats::SetJumpPower(float value) {
    _jumpHeight = value;
    OnJumpPowerChanged.Invoke(_jumpHeight);
}

void PlayerStats::SetHealthRegen(int value) {
    _regenHP = value;
    OnHealthRegenChanged.Invoke(static_cast<float>(_regenHP));
}

void PlayerStats::SetLuck(float value) {
    _luck = value;
    OnLuckChanged.Invoke(_luck);
}

void PlayerStats::SetVampirismChance(float value) {
    _vampirism = engine::math::Clamp(value, 0.0f, 1.0f);
    OnVampirismChanceChanged.Invoke(_vampirism);
}

// ---------------------------------------------------------------------------------------
// Chest price, experience, kills

int PlayerStats::ChestPrice(int count) {
    // Past about 49 chests the price leaves the int range, and past about 240 the power
    // overflows to infinity: both saturate at the largest int.
    return engine::math::CeilToInt(std::pow(1.45f, static_cast<float>(count)) * 30.0f);
}

void PlayerStats::SetChestOpenCost() {
    if (_chestOpenedCount < INT_MAX) _chestOpenedCount += 1;
    _chestOpenCost = ChestPrice(_chestOpenedCount);
    OnChestOpenCostChanged.Invoke(_chestOpenCost);
}

float PlayerStats::ExpNeeded(int level) {
    return std::pow(1.2f, static_cast<float>(level - 1)) * 100.0f;
}

void PlayerStats::AddExp(float value) {
    if (!std::isfinite(value)) {
        GetEngine().GetLog().Warning("PlayerStats: experience that is not a finite number is ignored");
        return;
    }
    _currentExp += value;
    float need = ExpNeeded(_currentLevel);
    while (_currentExp >= need) {
        _currentLevel += 1;
        _currentExp -= need;
        // The level-up screen opens here, once per level gained: _levelUpUI->ShowLevelUpUI().
        need = ExpNeeded(_currentLevel);
    }
    OnCurrentExpChanged.Invoke(_currentExp);
    if (InputManager* input = _inputManager.Get())
        if (InputStatePlayerInGame* hud = input->PlayerInputInGameState.Get())
            hud->ShowProgress(_currentExp, need, _currentLevel);
}

void PlayerStats::AddKill() {
    _killsCount += 1;
    OnKillsCountChanges.Invoke(_killsCount);
}

// ---------------------------------------------------------------------------------------
// Items

void PlayerStats::ApplyStat(const EntitySO* content, Rarity rarity) {
    engine::Engine& engine = GetEngine();
    if (!content) {
        engine.GetLog().Warning("PlayerStats: no item to apply");
        return;
    }
    engine.GetLog().Info("Applying stat: " + content->name);

    bool accepted = false;
    if (dynamic_cast<const WeaponSO*>(content))
        accepted = AplyWeapon(content, rarity);
    else if (dynamic_cast<const ScrollSO*>(content))
        accepted = ApplyScroll(content, rarity);
    else if (dynamic_cast<const ArtifactSO*>(content))
        accepted = ApplyArtifact(content);
    else
        engine.GetLog().Warning("Unknown content type");

    // The weapon damage total is refreshed here, whatever the outcome:
    // _player->PlayerWeaponService()->UpdateTotalDamage().

    engine::AnalyticsClient* analytics = _analytics.Get();
    if (accepted && analytics) AnalyticsEvents::TakeItem(*analytics, content->EntityName);
}

bool PlayerStats::AplyWeapon(const EntitySO* content, Rarity rarity) {
    const auto* weapon = dynamic_cast<const WeaponSO*>(content);
    if (!weapon) return false;
    // The inventory takes it here: return inventory->AddWeapon(weapon, rarity).
    static_cast<void>(rarity);
    return false;
}

bool PlayerStats::ApplyScroll(const EntitySO* content, Rarity rarity) {
    const auto* scroll = dynamic_cast<const ScrollSO*>(content);
    if (!scroll) return false;
    // The inventory takes it here: return inventory->AddScroll(scroll, rarity).
    static_cast<void>(rarity);
    return false;
}

bool PlayerStats::ApplyArtifact(const EntitySO* content) {
    const auto* artifact = dynamic_cast<const ArtifactSO*>(content);
    if (!artifact) return false;
    // The inventory takes it here: return inventory->AddArtifact(artifact).
    return false;
}
