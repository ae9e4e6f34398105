/*
 * Turns gained levels into a queue of pausing screens, each offering a few item cards. A gained
 * level raises a counter and asks the game manager for a turn, handing it the functions that open
 * and close the screen. Opening uses up one waiting level and builds the cards; closing gives up
 * the pause and, in the same call, says whether more levels wait. The open and asked flags keep a
 * second request from being made meanwhile. With no game manager the screens open directly, one
 * after another.
 */
#include "UI/LevelUpUI.h"

#include <cmath>

#include "GameManager.h"
#include "Inventory/Inventory.h"
#include "ItemsManager.h"
#include "Player/PlayerController.h"
#include "Player/PlayerStats.h"
#include "Sounds/SoundDirector.h"
#include "Sounds/SoundNames.h"
#include "UI/Suggestion.h"
#include "engine/container/Container.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/math/Math.h"

void LevelUpUI::Inject(engine::Container& c) {
    _diContainer = c.Resolve<engine::Container>();
    _itemsManager = c.Resolve<ItemsManager>();
    _gameManager = c.Resolve<GameManager>();
    _player = c.Resolve<PlayerController>();
    _playerStats = c.Resolve<PlayerStats>();
    _soundDirector = SoundDirector::Optional(c);
}

void LevelUpUI::OnCreate() {
    if (engine::GameObject* vis = _Vis.Get()) vis->SetActive(false);
}

void LevelUpUI::ShowLevelUpUI() {
    ++_waitingLevelUps;
    AskForTurn();
}

void LevelUpUI::AskForTurn() {
    // A level gained while a screen is open or a turn is pending just stays in the counter, which
    // is read again when the screen closes.
    if (_open || _askedForTurn || _waitingLevelUps <= 0) return;
    GameManager* gameManager = _gameManager.Get();
    if (!gameManager) {
        Open();
        return;
    }
    const GameManager::ScreenTurn turn =
        gameManager->OpenPausingScreen(*this, &LevelUpUI::Open, &LevelUpUI::CloseLevelUpUI);
    _askedForTurn = turn == GameManager::ScreenTurn::Waits;
    // The run is over: the levels gained since get no screen.
    if (turn == GameManager::ScreenTurn::Refused) _waitingLevelUps = 0;
}

void LevelUpUI::Open() {
    // The request is settled and its level used up before anything below can close the screen and
    // look at the counter again: with two levels waiting, one is left for the next turn.
    _askedForTurn = false;
    --_waitingLevelUps;
    _open = true;
    if (_ImageProgress) _rainbowRoutine = StartRoutine(RainbowLerp());
    if (engine::GameObject* vis = _Vis.Get()) vis->SetActive(true);
    if (GameManager* gameManager = _gameManager.Get()) gameManager->SetPauseGame(true);
    GetEngine().GetLog().Info("Level Up! Choose your upgrade.");
    if (SoundDirector* sound = _soundDirector.Get()) sound->PlaySound(sounds::kLevelUp);

    // A slot that fails is skipped and the others are still tried, so _cards may hold fewer than
    // kCards entries and an entry's position need not be its slot index.
    for (int i = 0; i < kCards; ++i) AddCard(i);
    if (PlayerController* player = _player.Get()) player->ShowLevelUPVFX(true);
    // Nothing to choose: the screen does not keep the game paused.
    if (_cards.empty()) CloseLevelUpUI();
}

bool LevelUpUI::AddCard(int index) {
    ItemsManager* items = _itemsManager.Get();
    engine::Log& log = GetEngine().GetLog();
    if (!items) {
        log.Warning("LevelUpUI: no item catalog; the card is left out");
        return false;
    }
    const PlayerStats* stats = _playerStats.Get();
    const Rarity rarity = items->GetRandomRarityByLuck(stats ? stats->Luck() : 0.0f);

    const PlayerController* player = _player.Get();
    const Inventory* inventory = player ? player->PlayerInventoryService() : nullptr;
    // With both kinds full, slots 0 and 1 draw from the inventory's allowed list while slot 2
    // still draws from the filtered catalog. Without an inventory both flags are false, so the
    // first branch below can use the pointer unchecked.
    const bool weaponsFull = inventory && index == 0 &&
                             static_cast<int>(inventory->Weapons().size()) >= inventory->MaxWeapons();
    const bool scrollsFull = inventory && index == 1 &&
                             static_cast<int>(inventory->Scrolls().size()) >= inventory->MaxScrolls();
    const EntitySO* item = nullptr;
    if (weaponsFull || scrollsFull) {
        item = items->GetRandomItemFromAllowedList(inventory->GetAllowedItemsForLevelUp());
    } else if (inventory) {
        item = items->GetRandomItem(ItemSource::LevelUp,
                                    [inventory](const EntitySO& offered) { return inventory->WouldAccept(&offered); });
    } else {
        item = items->GetRandomItem(ItemSource::LevelUp);
    }
    if (!item) {
        log.Warning("LevelUpUI: no item for a card; the card is left out");
        return false;
    }

    if (!_diContainer || !_SuggestionTemplate) {
        log.Warning("LevelUpUI: no card template; the card is left out");
        return false;
    }
    engine::GameObject& copy = _diContainer->Instantiate(_SuggestionTemplate, _SuggestionParent.Get());
    Suggestion* card = copy.GetComponent<Suggestion>();
    // The copy already exists but is not yet in _cards, so closing the screen would not remove it;
    // it has to be destroyed here.
    if (!card) {
        log.Warning("LevelUpUI: the card template carries no offer card; the card is left out");
        GetEngine().Destroy(copy);
        return false;
    }
    card->Setup(*item, inventory ? inventory->GetItemLevel(item) : 0, rarity);
    _cards.emplace_back(card);
    return true;
}

void LevelUpUI::CloseLevelUpUI() {
    // Open itself can call this when no card was made, so a repeated close must do nothing.
    if (!_open) return;
    _open = false;
    // A level that waits takes another turn as this screen lets go of the pause, so the game
    // does not resume in between.
    GameManager* gameManager = _gameManager.Get();
    if (gameManager) {
        _askedForTurn = gameManager->ClosePausingScreen(*this, _waitingLevelUps > 0);
        if (!_askedForTurn && gameManager->IsGameOver()) _waitingLevelUps = 0;
    }
    if (engine::GameObject* vis = _Vis.Get()) vis->SetActive(false);
    GetEngine().GetLog().Info("Level Up UI closed.");
    for (const engine::Ref<Suggestion>& card : _cards)
        if (Suggestion* c = card.Get()) GetEngine().Destroy(c->gameObject());
    // Emptied before the last step, which can open the next screen at once and fill the list
    // again.
    _cards.clear();
    if (_rainbowRoutine) StopRoutine(_rainbowRoutine);
    if (PlayerController* player = _player.Get()) player->ShowLevelUPVFX(false);
    // Without a game manager the next level's screen opens at once.
    if (!gameManager) AskForTurn();
}

// Compares addresses, so a card left from an earlier screen is turned down even while a new screen
// is open.
bool LevelUpUI::IsShowing(const Suggestion& card) const {
    if (!_open) return false;
    for (const engine::Ref<Suggestion>& shown : _cards)
        if (shown.Get() == &card) return true;
    return false;
}

engine::Routine LevelUpUI::RainbowLerp() {
    float t = 0.0f;
    while (true) {
        // Keeps only the fraction of a turn, so the hue wraps round: at t = 1.0, 1.25 - 1 gives
        // 0.25.
        float hue = t / kRainbowPeriod - std::floor(t / kRainbowPeriod);
        hue = engine::math::Clamp01(hue);
        if (engine::Image* image = _ImageProgress.Get()) image->SetColor(glm::vec4(engine::math::HsvToRgb(hue, 1.0f, 1.0f), 1.0f));
        // The open screen pauses the game, so scaled time would leave the colour standing still.
        t += GetEngine().GetTime().UnscaledDeltaTime();
        co_await engine::NextFrame();
    }
}
