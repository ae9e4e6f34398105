#pragma once
// The chest window. A paid chest opens it over the paused game (it is one of GameManager's
// pausing screens) with the chest model turning in, and the content is rolled at once: a
// rarity by the player's luck, then an item among those chests offer that the inventory would
// accept, so a take is never refused. The open button swings the lid up and pulses the model
// once per rarity step while the rarity effects light up in turn (the step uses the last effect
// there is when the list is short); a roulette of twenty item pictures follows, never the same
// picture twice in a row (unless chests offer only one item); then the rolled item is revealed
// with its name, description and rarity in the rarity's colour, and the take, cancel and banish
// buttons. Take hands the item to the stat block, then closes the window; cancel and banish only
// close it, which resumes the game only when no other pausing screen waits. Once the run is
// over the window does not open, and one that is open closes without the item given. Every
// tween and wait of the window runs on real time.
//
// One window at a time: showing it while it is open (or about to open) does nothing.
// Between openings only the next opening resets what is shown: the preview, the last rarity
// effect, the model's scale and the latest roll stay.

#include <vector>

#include "Rarity.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

class EntitySO;
class GameManager;
class ItemsManager;
class PlayerController;
class PlayerStats;

class ChestUI : public engine::Component {
public:
    // The model turns and grows in over this long when the window opens.
    static constexpr float kTurnInTime = 0.5f;
    // One rarity step: the model swells to kStepScale and is punched by kStepPunch, then the
    // step waits kStepTime.
    static constexpr float kStepScale = 1.32f;
    static constexpr float kStepGrowTime = 0.1f;
    static constexpr float kStepPunch = 0.2f;
    static constexpr float kStepTime = 0.5f;
    // The roulette: the picture grows in over kIconGrowTime while kRoulettePictures pictures
    // show for kPictureTime each; then the picture is punched by kRevealPunch.
    static constexpr float kIconGrowTime = 1.0f;
    static constexpr int kRoulettePictures = 20;
    static constexpr float kPictureTime = 0.05f;
    static constexpr float kRevealPunch = 0.9f;
    // Both punches: their length, vibrato and elasticity.
    static constexpr float kPunchTime = 0.3f;
    static constexpr int kPunchVibrato = 6;
    static constexpr float kPunchElasticity = 0.1f;

    // Authored.
    engine::Ref<engine::GameObject> _Vis;
    engine::Ref<engine::Text> _TextRare;
    engine::Ref<engine::Text> _TextName;
    engine::Ref<engine::Text> _TextDescription;
    engine::Ref<engine::GameObject> _ButtonOpen;
    engine::Ref<engine::GameObject> _ActionButtons;
    engine::Ref<engine::Image> _Icon;
    engine::Ref<engine::GameObject> _ChestPreview;
    std::vector<engine::Ref<engine::GameObject>> _RarityVFX;
    engine::Ref<engine::Transform> _ChestCover;
    engine::Ref<engine::Transform> _Chest;

    void Inject(engine::Container& c) override;
    // Hides the window and the preview.
    void OnCreate() override;

    // Opens the window and rolls the content (after a chest was paid).
    void ShowChestUI();
    void PressButtonOpenChest();
    void PressButtonTake();
    void PressButtonCancel();
    void PressButtonBanish();
    // Hides the window and gives up the pause.
    void CloseChest();

    engine::Routine AnimateOpenChest();
    engine::Routine ShowLoopRandomContent();

    // Whether ShowChestUI would open the window now: it is not open or about to open, no other
    // pausing screen is open and the run is not over.
    bool CanShow() const;
    // Whether the catalog holds an item a chest could give now.
    bool HasContent() const;

    bool IsOpen() const { return _open; }
    // The latest roll.
    const EntitySO* Content() const { return _content; }
    Rarity ContentRarity() const { return _contentRarity; }
    // The pictures of the latest roulette, in the order shown.
    const std::vector<const EntitySO*>& RoulettePictures() const { return _roulette; }

private:
    void Open();
    // Whether item is one the inventory would take (any item without an inventory).
    bool Accepts(const EntitySO& item) const;
    // The rarity effect of step i: the entry i, or the last there is; null for an empty list.
    engine::GameObject* RarityEffect(int step) const;
    // A roulette picture other than last, when chests offer another.
    const EntitySO* DrawPicture(const EntitySO* last) const;
    void ShowPicture(const EntitySO* item);
    void Reveal();

    const EntitySO* _content = nullptr;
    Rarity _contentRarity = Rarity::Common;
    bool _open = false;
    bool _askedForTurn = false;
    engine::RoutineHandle _routine;
    std::vector<const EntitySO*> _roulette;

    engine::Ref<GameManager> _gameManager;
    engine::Ref<PlayerStats> _playerStats;
    engine::Ref<ItemsManager> _itemsManager;
    engine::Ref<PlayerController> _player;
};
