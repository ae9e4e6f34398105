/*
 * Keeps the stats behind one table: each row ties a stat to its field, its change event and its
 * clamp, so the setters and the panel text work from the same rows. Experience, kills and the
 * chest price are kept beside it, each with its own update and event. Chosen items are routed by
 * their dynamic type to the inventory, which decides whether they are accepted. Init has to run
 * before the panel is shown, because it collects the rows that ShowStats fills.
 */
#include "Player/PlayerStats.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <type_traits>
#include <variant>

#include "AnalyticsEvents.h"
#include "Artifacts/ArtifactSO.h"
#include "GameManager.h"
#include "InputManager/InputManager.h"
#include "InputManager/InputStatePlayerInGame.h"
#include "Inventory/Inventory.h"
#include "Player/PlayerController.h"
#include "Player/PlayerSO.h"
#include "Player/StatUI.h"
#include "Scrolls/ScrollSO.h"
#include "UI/LevelUpUI.h"
#include "Weapons/WeaponSO.h"
#include "Weapons/WeaponsManager.h"
#include "engine/container/Container.h"
#include "engine/core/Engine.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/math/Math.h"
#include "engine/services/AnalyticsClient.h"

namespace {

// The payload of a change event.
template <class E>
struct EventPayloadOf;
// Only change events have a definition here, so using the trait on another type fails to compile.
template <class P>
struct EventPayloadOf<engine::ChangeEvent<P>> {
    using type = P;
};
template <class E>
using EventPayload = typename EventPayloadOf<E>::type;

}  // namespace

void PlayerStats::Inject(engine::Container& c) {
    _player = c.Resolve<PlayerController>();
    _inputManager = c.Resolve<InputManager>();
    _gameManager = c.Resolve<GameManager>();
    _analytics = c.Resolve<engine::AnalyticsClient>();
    _levelUpUI = c.Resolve<LevelUpUI>();
}

void PlayerStats::Init(const ::PlayerSO& playerSO) {
    // Only the address is kept, so the definition must outlive this component.
    _playerSO = &playerSO;
    // Emptied first, so that collecting again cannot list a row twice.
    _statUIs.clear();
    for (StatUI* row : gameObject().GetComponentsInChildren<StatUI>(true)) _statUIs.emplace_back(row);
    _chestOpenCost = ChestPrice(_chestOpenedCount);
    if (engine::GameObject* canvas = _Canvas.Get()) canvas->SetActive(false);
    if (GameManager* gameManager = _gameManager.Get())
        gameManager->OnGamePaused.AddListener(*this, [this](bool paused) { ShowStats(paused); });
}

// ---------------------------------------------------------------------------------------
// The stat table

struct PlayerStats::StatRow {
    // The name the panel shows; without its spaces, the name of the property.
    std::string_view shown;
    std::variant<int PlayerStats::*, float PlayerStats::*> value;
    // Held apart from the value's kind because the two can differ: Regen HP is stored as an int
    // but raised as a float.
    std::variant<engine::ChangeEvent<int> PlayerStats::*, engine::ChangeEvent<float> PlayerStats::*> event;
    // Read for float stats only; setting it on an int row has no effect.
    bool clamped = false;
    float min = 0.0f;
    float max = 0.0f;
};

// Set indexes this table by the enum's number and ShowStats by the row's position, so a row out of
// place would make a setter write another stat. Raising kStatCount without adding a row still
// compiles, but leaves a last row with an empty name and null member pointers.
const std::array<PlayerStats::StatRow, PlayerStats::kStatCount>& PlayerStats::Stats() {
    using S = PlayerStats;
    // In the order of Stat, which is the panel's order.
    static const std::array<StatRow, kStatCount> kStats{{
        {"Max Health HP", &S::_maxHealthHP, &S::OnMaxHealthChanged},
        {"Regen HP", &S::_regenHP, &S::OnHealthRegenChanged},
        {"Move Speed", &S::_moveSpeed, &S::OnMoveSpeedChanged},
        {"Damage Resistance", &S::_damageResistance, &S::OnMaxDamageResistChanged, true, 0.0f,
         kMaxDamageResistance},
        {"Damage", &S::_damage, &S::OnAttackDamageChanged},
        {"Attack Speed", &S::_attackSpeed, &S::OnAttackSpeedChanged},
        {"Crit Chance", &S::_critChance, &S::OnCriticalChanceChanged, true, 0.0f, 1.0f},
        {"Crit Multiplier", &S::_critMultiplier, &S::OnCriticalMultiplierChanged},
        {"Jump Height", &S::_jumpHeight, &S::OnJumpPowerChanged},
        {"Luck", &S::_luck, &S::OnLuckChanged},
        {"Vampirism", &S::_vampirism, &S::OnVampirismChanceChanged, true, 0.0f, 1.0f},
    }};
    return kStats;
}

template <class V>
void PlayerStats::Set(Stat stat, V value) {
    const StatRow& row = Stats()[static_cast<std::size_t>(stat)];
    // Null when V is not the type the row stores, for example a float passed for Max Health HP;
    // the stat is then left untouched and no event is raised.
    V PlayerStats::*const* slot = std::get_if<V PlayerStats::*>(&row.value);
    if (!slot) return;  // every operation passes its stat's own kind
    // The first dereference gives the member pointer held in the row, the second applies it to
    // this object.
    V& stored = this->**slot;
    // A resistance of 1.2 is stored as 0.9, and listeners receive 0.9 as well.
    if constexpr (std::is_same_v<V, float>)
        stored = row.clamped ? engine::math::Clamp(value, row.min, row.max) : value;
    else
        stored = value;
    std::visit(
        [this, &stored](auto event) {
            auto& raised = this->*event;
            // The cast converts to what the event carries, so a regeneration of 3 goes out as 3.0.
            // It also lets the visitor compile for both event types, whichever one the row holds.
            raised.Invoke(static_cast<EventPayload<std::remove_reference_t<decltype(raised)>>>(stored));
        },
        row.event);
}

// The setters in the header call this template while its body is here, so other source files link
// only against these two instantiations. A stat of a third type would need its own.
template void PlayerStats::Set<int>(Stat, int);
template void PlayerStats::Set<float>(Stat, float);

std::string PlayerStats::Text(const StatRow& row) const {
    return std::visit([this](auto value) { return engine::Format("{0}", this->*value); }, row.value);
}

// ---------------------------------------------------------------------------------------
// Stats panel

void PlayerStats::ShowStats(bool show) {
    if (engine::GameObject* canvas = _Canvas.Get()) canvas->SetActive(show);
    // Only as many rows as there are stats; further rows are left alone.
    const std::size_t rows = std::min(_statUIs.size(), Stats().size());
    // A row that no longer exists is skipped but keeps its index, so the rows after it still show
    // their own stats.
    for (std::size_t i = 0; i < rows; ++i)
        if (StatUI* row = _statUIs[i].Get()) row->SetValue(Text(Stats()[i]), Stats()[i].shown);
}

std::string PlayerStats::StatText(std::string_view propertyName) const {
    for (const StatRow& row : Stats()) {
        std::string property(row.shown);
        // "Max Health HP" is found as "MaxHealthHP"; the comparison is exact, including case.
        std::erase(property, ' ');
        if (property == propertyName) return Text(row);
    }
    return {};
}

// ---------------------------------------------------------------------------------------
// Chest price, experience, kills

int PlayerStats::ChestPrice(int count) {
    // Past about 49 chests the price leaves the int range, and past about 240 the power
    // overflows to infinity: both saturate at the largest int.
    return engine::math::CeilToInt(std::pow(1.45f, static_cast<float>(count)) * 30.0f);
}

void PlayerStats::SetChestOpenCost() {
    // Stops at the largest int, since one more would be signed overflow. The count rises before
    // the price is taken: the first paid chest moves it from 30 to ceil(43.5) = 44, the second to
    // ceil(63.075) = 64.
    if (_chestOpenedCount < INT_MAX) _chestOpenedCount += 1;
    _chestOpenCost = ChestPrice(_chestOpenedCount);
    OnChestOpenCostChanged.Invoke(_chestOpenCost);
}

float PlayerStats::ExpNeeded(int level) {
    // Level 1 needs 100, level 2 needs 120 and level 3 needs 144.
    return std::pow(1.2f, static_cast<float>(level - 1)) * 100.0f;
}

void PlayerStats::AddExp(float value) {
    // Infinity would keep the loop below running forever, as subtracting from it leaves infinity;
    // NaN would stay in the total and stop all later levelling.
    if (!std::isfinite(value)) {
        GetEngine().GetLog().Warning("PlayerStats: experience that is not a finite number is ignored");
        return;
    }
    _currentExp += value;
    float need = ExpNeeded(_currentLevel);
    // Experience is counted within the level, so each gain pays off the old need before the next
    // is computed. Adding 250 at level 1 with nothing stored leaves 150 at level 2, then 30 at
    // level 3, where 30 < 144 ends the loop. A negative value lowers the experience but never the
    // level.
    while (_currentExp >= need) {
        _currentLevel += 1;
        _currentExp -= need;
        if (LevelUpUI* levelUp = _levelUpUI.Get()) levelUp->ShowLevelUpUI();
        need = ExpNeeded(_currentLevel);
    }
    // Raised once per call with the remainder, after any level-up screens have been requested; the
    // display below gets the need of the level just reached.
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
    // The first matching kind wins, and an item of no known kind stays unaccepted.
    if (dynamic_cast<const WeaponSO*>(content))
        accepted = AplyWeapon(content, rarity);
    else if (dynamic_cast<const ScrollSO*>(content))
        accepted = ApplyScroll(content, rarity);
    else if (dynamic_cast<const ArtifactSO*>(content))
        accepted = ApplyArtifact(content);
    else
        engine.GetLog().Warning("Unknown content type");

    // The weapon damage total is refreshed whatever the outcome.
    if (const PlayerController* player = _player.Get())
        if (WeaponsManager* weapons = player->PlayerWeaponService()) weapons->UpdateTotalDamage();

    // Checked last because acceptance is known only after the inventory has answered.
    engine::AnalyticsClient* analytics = _analytics.Get();
    if (accepted && analytics) AnalyticsEvents::TakeItem(*analytics, content->EntityName);
}

Inventory* PlayerStats::PlayerInventory() const {
    const PlayerController* player = _player.Get();
    Inventory* inventory = player ? player->PlayerInventoryService() : nullptr;
    if (!inventory) GetEngine().GetLog().Warning("PlayerStats: no inventory to take the item");
    return inventory;
}

bool PlayerStats::AplyWeapon(const EntitySO* content, Rarity rarity) {
    // The type is tested again because this can be called directly. A null item also casts to null
    // and returns false, before the inventory is looked up.
    const auto* weapon = dynamic_cast<const WeaponSO*>(content);
    if (!weapon) return false;
    Inventory* inventory = PlayerInventory();
    return inventory && inventory->AddWeapon(weapon, rarity);
}

bool PlayerStats::ApplyScroll(const EntitySO* content, Rarity rarity) {
    const auto* scroll = dynamic_cast<const ScrollSO*>(content);
    if (!scroll) return false;
    Inventory* inventory = PlayerInventory();
    return inventory && inventory->AddScroll(scroll, rarity);
}

bool PlayerStats::ApplyArtifact(const EntitySO* content) {
    const auto* artifact = dynamic_cast<const ArtifactSO*>(content);
    if (!artifact) return false;
    Inventory* inventory = PlayerInventory();
    // Unlike weapons and scrolls, an artifact is added without a rarity.
    return inventory && inventory->AddArtifact(artifact);
}
