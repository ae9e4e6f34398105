/*
 * Sells the content of a world chest: it checks every condition, takes the coins, then opens the
 * chest window and the lid. The window rolls and hands out the item; this code handles only the
 * price, the sign, the outline and the used state. The price comes from the player's stats at each
 * use, so all chests share it.
 */
#include "Chest/ChestBase.h"

#include "Chest/ChestUI.h"
#include "MoneyManager/MoneyManager.h"
#include "Player/PlayerStats.h"
#include "Sounds/SoundDirector.h"
#include "Sounds/SoundNames.h"
#include "engine/container/Container.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/Outline.h"
#include "engine/tween/TweenSystem.h"

namespace {
constexpr glm::vec4 kAffordable{1.0f, 1.0f, 1.0f, 1.0f};
constexpr glm::vec4 kTooDear{1.0f, 0.0f, 0.0f, 1.0f};
}  // namespace

void ChestBase::Inject(engine::Container& c) {
    _container = c.Resolve<engine::Container>();
    _chestUI = c.Resolve<ChestUI>();
    _playerStats = c.Resolve<PlayerStats>();
    _moneyManager = c.Resolve<MoneyManager>();
    _soundDirector = SoundDirector::Optional(c);
}

void ChestBase::OnFirstFrame() {
    engine::Outline* outline = gameObject().GetComponentInChildren<engine::Outline>(true);
    _outline = outline;
    if (outline) outline->SetEnabled(false);
    if (engine::GameObject* sign = _Bilboard.Get()) sign->SetActive(false);
}

void ChestBase::ShowOutline(bool show) {
    if (engine::Outline* outline = _outline.Get()) outline->SetEnabled(show);
}

// The price is read again at each call, so a sign shown after another chest was opened has the
// raised price. Without a wallet it is written in red.
void ChestBase::ShowCost(bool show) {
    if (engine::GameObject* sign = _Bilboard.Get()) sign->SetActive(show);
    engine::Text* text = _TextCost.Get();
    const PlayerStats* stats = _playerStats.Get();
    if (!text || !stats) return;
    const int cost = stats->ChestOpenCost();
    const MoneyManager* wallet = _moneyManager.Get();
    text->SetText(std::to_string(cost));
    text->SetColor(wallet && wallet->CuprumCoins() >= cost ? kAffordable : kTooDear);
}

void ChestBase::Interact(engine::GameObject&) {
    if (_isInteracted) return;
    PlayerStats* stats = _playerStats.Get();
    MoneyManager* wallet = _moneyManager.Get();
    ChestUI* window = _chestUI.Get();
    if (!stats || !wallet || !window) return;
    // The price paid is the one before this chest raises it.
    const int cost = stats->ChestOpenCost();
    if (wallet->CuprumCoins() < cost) return;
    // Both window checks come before the payment, because ShowChestUI does nothing when the window
    // is already open or waiting, and the coins would then be spent for no item.
    if (!window->CanShow()) return;
    if (!window->HasContent()) {
        GetEngine().GetLog().Warning("ChestBase: there is no item a chest can give; the chest stays closed");
        return;
    }
    // Last condition: a refused payment leaves the chest, the window and the price as they were.
    if (!wallet->SpendCuprumCoins(cost)) return;

    window->ShowChestUI();
    if (SoundDirector* sounds = _soundDirector.Get()) sounds->PlaySound(sounds::kChestOpen);
    // Raised only after a successful purchase, so failed attempts do not make chests dearer.
    stats->SetChestOpenCost();
    if (engine::Transform* cover = _ChestCover.Get())
        engine::TweenSystem::Of(GetEngine())
            .LocalRotate(*cover, {kLidOpenAngle, 0.0f, 0.0f}, kLidOpenTime)
            .SetEase(engine::Ease::OutBack)
            .SetRealTime();
    _isInteracted = true;
}
