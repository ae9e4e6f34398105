#pragma once
// The run's stat block: the character's eleven stats, its experience and level, the kill
// count and the price of the next chest. Every change goes through an operation below and is
// published by a change event, raised with the stored value even when it did not change.
// Single-precision arithmetic throughout.

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "EntitySO.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

struct PlayerSO;
class GameManager;
class InputManager;
class Inventory;
class LevelUpUI;
class PlayerController;
class StatUI;
namespace engine {
class AnalyticsClient;
}

class PlayerStats : public engine::Component {
public:
    // The root of the stats panel (authored).
    engine::Ref<engine::GameObject> _Canvas;

    // The stats, the chest price, experience, level and kill count.
    int MaxHealthHP() const { return _maxHealthHP; }
    float MoveSpeed() const { return _moveSpeed; }
    float DamageResistance() const { return _damageResistance; }
    float Damage() const { return _damage; }
    float AttackSpeed() const { return _attackSpeed; }
    float CritChance() const { return _critChance; }
    float CritMultiplier() const { return _critMultiplier; }
    float JumpHeight() const { return _jumpHeight; }
    int RegenHP() const { return _regenHP; }
    float Vampirism() const { return _vampirism; }
    float Luck() const { return _luck; }
    int ChestOpenCost() const { return _chestOpenCost; }
    float CurrentExp() const { return _currentExp; }
    int CurrentLevel() const { return _currentLevel; }
    int KillsCount() const { return _killsCount; }

    // The experience needed to leave the current level.
    float ExpToNextLevel() const { return ExpNeeded(_currentLevel); }

    // The character definition given to Init; null before it.
    const ::PlayerSO* PlayerSO() const { return _playerSO; }

    // The change events.
    engine::ChangeEvent<int> OnMaxHealthChanged;
    engine::ChangeEvent<float> OnMoveSpeedChanged;
    engine::ChangeEvent<float> OnMaxDamageResistChanged;
    engine::ChangeEvent<float> OnAttackDamageChanged;
    engine::ChangeEvent<float> OnAttackSpeedChanged;
    engine::ChangeEvent<float> OnCriticalChanceChanged;
    engine::ChangeEvent<float> OnCriticalMultiplierChanged;
    engine::ChangeEvent<float> OnJumpPowerChanged;
    engine::ChangeEvent<float> OnHealthRegenChanged;
    engine::ChangeEvent<float> OnLuckChanged;
    engine::ChangeEvent<int> OnChestOpenCostChanged;
    engine::ChangeEvent<float> OnCurrentExpChanged;
    engine::ChangeEvent<int> OnKillsCountChanges;
    engine::ChangeEvent<float> OnVampirismChanceChanged;

    void Inject(engine::Container& c) override;

    // One-time set-up: keeps the definition, collects the stats panel's rows (every StatUI on
    // this object and beneath it, inactive ones included, in hierarchy order), prices the first
    // chest (30, without an event), hides the stats panel and shows it on every pause.
    void Init(const ::PlayerSO& playerSO);

    // The stats panel: shows (on a pause) or hides (on a resume) the panel and rewrites its
    // rows, row i with stat i of the panel order. Rows beyond the eleven stats stay as they are.
    void ShowStats(bool show);
    // The value of a stat by its property name (a display name without its spaces) as the panel
    // writes it: an int as digits, a float with at most seven significant digits. Empty for an
    // unknown name.
    std::string StatText(std::string_view propertyName) const;

    // Stat operations: clamp where the stat table says, store, raise the event with the stored
    // value.
    void SetMaxHealth(int value) { Set(Stat::MaxHealthHP, value); }
    void SetMoveSpeed(float value) { Set(Stat::MoveSpeed, value); }
    void SetMaxDamageResistance(float value) { Set(Stat::DamageResistance, value); }  // [0, 0.9]
    void SetAttackDamage(float value) { Set(Stat::Damage, value); }
    void SetAttackSpeed(float value) { Set(Stat::AttackSpeed, value); }
    void SetCriticalChance(float value) { Set(Stat::CritChance, value); }  // [0, 1]
    void SetCriticalMultiplier(float value) { Set(Stat::CritMultiplier, value); }
    void SetJumpPower(float value) { Set(Stat::JumpHeight, value); }
    void SetHealthRegen(int value) { Set(Stat::RegenHP, value); }  // raised as a float
    void SetLuck(float value) { Set(Stat::Luck, value); }
    void SetVampirismChance(float value) { Set(Stat::Vampirism, value); }  // [0, 1]

    // The cap of damage resistance.
    static constexpr float kMaxDamageResistance = 0.9f;

    // Counts one more chest paid for and sets the next price, ceil(1.45^count x 30), which
    // saturates at the largest int.
    void SetChestOpenCost();

    // Adds experience and raises the level while it reaches the need of the current level; the
    // level-up screen is shown once per level gained. A value that is not finite is refused
    // with a warning.
    void AddExp(float value);

    // Counts one kill.
    void AddKill();

    // Hands a chosen item to the inventory, by its kind: weapon, scroll or artifact. "take_item"
    // is reported only when the inventory accepted it.
    void ApplyStat(const EntitySO* content, Rarity rarity);
    // Each returns whether the inventory accepted the item; false for an item of another kind.
    bool AplyWeapon(const EntitySO* content, Rarity rarity);
    bool ApplyScroll(const EntitySO* content, Rarity rarity);
    bool ApplyArtifact(const EntitySO* content);

    // The experience needed to leave level: 1.2^(level - 1) x 100.
    static float ExpNeeded(int level);
    // The price of the next chest after count chests paid for.
    static int ChestPrice(int count);

private:
    // The eleven stats, in the panel's order.
    enum class Stat {
        MaxHealthHP,
        RegenHP,
        MoveSpeed,
        DamageResistance,
        Damage,
        AttackSpeed,
        CritChance,
        CritMultiplier,
        JumpHeight,
        Luck,
        Vampirism,
    };
    static constexpr std::size_t kStatCount = 11;
    // One stat: its name on the panel, where it is kept, its clamp and its change event.
    struct StatRow;
    static const std::array<StatRow, kStatCount>& Stats();
    template <class V>
    void Set(Stat stat, V value);
    std::string Text(const StatRow& row) const;
    // The player's inventory; null, with a warning, when there is none.
    Inventory* PlayerInventory() const;

    int _maxHealthHP = 100;
    float _moveSpeed = 5.0f;
    float _damageResistance = 0.0f;
    float _damage = 10.0f;
    float _attackSpeed = 1.0f;
    float _critChance = 0.05f;
    float _critMultiplier = 2.0f;
    float _jumpHeight = 5.0f;
    int _regenHP = 0;
    float _vampirism = 0.0f;
    float _luck = 0.0f;
    int _chestOpenCost = 1;
    float _currentExp = 0.0f;
    int _currentLevel = 1;
    int _killsCount = 0;

    const ::PlayerSO* _playerSO = nullptr;
    int _chestOpenedCount = 0;
    std::vector<engine::Ref<StatUI>> _statUIs;
    engine::Ref<PlayerController> _player;
    engine::Ref<InputManager> _inputManager;  // its in-game state is the heads-up display
    engine::Ref<GameManager> _gameManager;
    engine::Ref<engine::AnalyticsClient> _analytics;
    engine::Ref<LevelUpUI> _levelUpUI;
};
