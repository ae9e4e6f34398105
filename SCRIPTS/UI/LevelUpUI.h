#pragma once
// The level-up screen: every level gained opens it with up to three offer cards, paused; taking
// a card closes it, resumes the game and hands the item to the stat block. Each card rolls its
// own rarity by the player's luck and then draws its item: the first card among the held items
// while the weapon slots are full, the second while the scroll slots are full, otherwise from
// the catalog's level-up items that the inventory would accept, so an offer is never refused.
// A card whose item cannot be drawn is left out; with no card the screen closes and the game
// resumes at once. While open, the progress image runs through the rainbow on real time and the
// character's level-up effect plays.
//
// The screen is one of the pausing screens (GameManager): a level gained while it or another is
// open gets its own screen when its turn comes. Once the run is over no screen opens, and one
// that is open closes without an item taken. The screen keeps the cards it made and destroys
// exactly those when it closes.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"

class GameManager;
class ItemsManager;
class PlayerController;
class PlayerStats;
class SoundDirector;
class Suggestion;
namespace engine {
class Container;
}

class LevelUpUI : public engine::Component {
public:
    // The hue of the progress image makes one full turn in this many real seconds.
    static constexpr float kRainbowPeriod = 0.8f;
    static constexpr int kCards = 3;

    // The screen's panel, the card template, the cards' parent (outside the panel) and the
    // image the rainbow tints, which may be left empty (authored).
    engine::Ref<engine::GameObject> _Vis;
    engine::Template _SuggestionTemplate;
    engine::Ref<engine::Transform> _SuggestionParent;
    engine::Ref<engine::Image> _ImageProgress;

    void Inject(engine::Container& c) override;
    // Hides the panel.
    void OnCreate() override;

    // One level gained: opens the screen now, or when its turn comes.
    void ShowLevelUpUI();
    // Closes the open screen: resumes the game (or hands the pause to a waiting screen), hides
    // the panel, destroys the cards, stops the rainbow and the level-up effect.
    void CloseLevelUpUI();
    // The rainbow: from red, one turn of the hue every kRainbowPeriod real seconds.
    engine::Routine RainbowLerp();

    bool IsOpen() const { return _open; }
    // Whether card is one of the open screen's cards.
    bool IsShowing(const Suggestion& card) const;
    // The open screen's cards, in order.
    const std::vector<engine::Ref<Suggestion>>& Cards() const { return _cards; }
    // Levels gained whose screen has not opened yet.
    int WaitingLevelUps() const { return _waitingLevelUps; }

private:
    // Asks GameManager for the next screen's turn, when a level waits and none is asked for.
    void AskForTurn();
    // Opens the screen for one waiting level.
    void Open();
    // Fills card slot index; false when no item can be drawn for it.
    bool AddCard(int index);

    bool _open = false;
    bool _askedForTurn = false;
    int _waitingLevelUps = 0;
    std::vector<engine::Ref<Suggestion>> _cards;
    engine::RoutineHandle _rainbowRoutine;

    engine::Container* _diContainer = nullptr;
    engine::Ref<ItemsManager> _itemsManager;
    engine::Ref<GameManager> _gameManager;
    engine::Ref<PlayerController> _player;
    engine::Ref<PlayerStats> _playerStats;
    engine::Ref<SoundDirector> _soundDirector;
};
