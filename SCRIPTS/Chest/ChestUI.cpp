/*
 * Runs the chest window from the request to its closing. ShowChestUI asks GameManager for a turn,
 * and Open, called at once or when the turn comes, rolls the content and resets the widgets. The
 * open button then starts a chain of routines: AnimateOpenChest hands over to
 * ShowLoopRandomContent, which ends in Reveal. The three answer buttons all end in CloseChest.
 * _open, _askedForTurn and _routine decide which calls have an effect, so each step must keep them
 * up to date.
 */
#include "Chest/ChestUI.h"

#include <algorithm>

#include "EntitySO.h"
#include "GameManager.h"
#include "Inventory/Inventory.h"
#include "ItemsManager.h"
#include "Player/PlayerController.h"
#include "Player/PlayerStats.h"
#include "engine/container/Container.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/math/Math.h"
#include "engine/tween/TweenSystem.h"

namespace {

constexpr glm::vec3 kNoScale{0.0f};
constexpr glm::vec3 kFullScale{1.0f};
// One full turn about the vertical axis, the angles run through rather than the shortest way.
constexpr glm::vec3 kOneTurn{0.0f, 360.0f, 0.0f};
constexpr glm::vec3 kLidOpen{45.0f, 0.0f, 0.0f};
constexpr float kLidOpenTime = 0.2f;

// An unassigned or destroyed object is skipped, so a window with only part of its widgets still
// runs.
void Show(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (engine::GameObject* o = object.Get()) o->SetActive(shown);
}

template <class T>
void ShowObjectOf(const engine::Ref<T>& widget, bool shown) {
    if (T* w = widget.Get()) w->gameObject().SetActive(shown);
}

}  // namespace

// The references are checked at each use. Without a GameManager the window opens directly and
// pauses nothing; without a stat block the luck is 0 and a take gives nothing.
void ChestUI::Inject(engine::Container& c) {
    _gameManager = c.Resolve<GameManager>();
    _playerStats = c.Resolve<PlayerStats>();
    _itemsManager = c.Resolve<ItemsManager>();
    _player = c.Resolve<PlayerController>();
}

void ChestUI::OnCreate() {
    Show(_Vis, false);
    Show(_ChestPreview, false);
}

bool ChestUI::CanShow() const {
    if (_open || _askedForTurn) return false;
    const GameManager* gameManager = _gameManager.Get();
    return !gameManager || (!gameManager->IsPausingScreenOpen() && !gameManager->IsGameOver());
}

// Shared by HasContent and the roll in Open, so both judge an item alike; the answer can change
// between them only if the inventory or the catalog does.
bool ChestUI::Accepts(const EntitySO& item) const {
    const PlayerController* player = _player.Get();
    const Inventory* inventory = player ? player->PlayerInventoryService() : nullptr;
    return !inventory || inventory->WouldAccept(&item);
}

bool ChestUI::HasContent() const {
    const ItemsManager* items = _itemsManager.Get();
    return items && items->HasItem(ItemSource::Chest, [this](const EntitySO& item) { return Accepts(item); });
}

void ChestUI::ShowChestUI() {
    if (_open || _askedForTurn) return;
    GameManager* gameManager = _gameManager.Get();
    if (!gameManager) {
        Open();
        return;
    }
    const GameManager::ScreenTurn turn =
        gameManager->OpenPausingScreen(*this, &ChestUI::Open, &ChestUI::CloseChest);
    // Set only when the screen has to queue. If the turn came at once, Open has already run and
    // the flag stays false; if it waits, the flag blocks a second request until Open clears it.
    _askedForTurn = turn == GameManager::ScreenTurn::Waits;
}

void ChestUI::Open() {
    _askedForTurn = false;
    _open = true;
    engine::TweenSystem& tweens = engine::TweenSystem::Of(GetEngine());
    if (engine::Transform* chest = _Chest.Get()) {
        // An earlier opening leaves the model swollen by its rarity steps, so the scale is set to
        // zero before the tween takes it as its start.
        chest->SetLocalScale(kNoScale);
        tweens.LocalScale(*chest, kFullScale, kTurnInTime).SetEase(engine::Ease::OutBack).SetRealTime();
        tweens.Rotate(*chest, kOneTurn, kTurnInTime, engine::RotateMode::Euler)
            .SetEase(engine::Ease::OutBack)
            .SetRealTime();
    }

    // Both rolls are made now; the roulette later is only a show.
    const ItemsManager* items = _itemsManager.Get();
    const PlayerStats* stats = _playerStats.Get();
    // The rarity is rolled on its own and doesn't narrow the item roll below: any accepted item
    // can come with any rarity. Without a catalog the result is Common and no item.
    _contentRarity = items ? items->GetRandomRarityByLuck(stats ? stats->Luck() : 0.0f) : Rarity::Common;
    _content = items ? items->GetRandomItem(ItemSource::Chest, [this](const EntitySO& item) { return Accepts(item); })
                     : nullptr;
    if (!_content) GetEngine().GetLog().Warning("ChestUI: the chest holds no item; it opens empty");

    for (const engine::Ref<engine::GameObject>& effect : _RarityVFX) Show(effect, false);
    ShowObjectOf(_TextDescription, false);
    ShowObjectOf(_TextName, false);
    ShowObjectOf(_TextRare, false);
    ShowObjectOf(_Icon, false);
    Show(_ChestPreview, true);
    Show(_ActionButtons, false);
    Show(_ButtonOpen, true);
    Show(_Vis, true);

    if (GameManager* gameManager = _gameManager.Get()) gameManager->SetPauseGame(true);
    // The identity rotation (w comes first) shuts the lid, which the previous opening left swung
    // up.
    if (engine::Transform* cover = _ChestCover.Get()) cover->SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
}

void ChestUI::PressButtonOpenChest() {
    // A held routine means the show is already running; a second one would pulse the model and
    // light the effects twice over.
    if (!_open || _routine) return;
    Show(_ButtonOpen, false);
    _routine = StartRoutine(AnimateOpenChest());
}

engine::GameObject* ChestUI::RarityEffect(int step) const {
    // The empty list must leave here: last would be -1, and std::clamp is undefined when its upper
    // bound is below its lower one. With three effects, steps 0 to 4 give the entries 0, 1, 2, 2,
    // 2.
    if (_RarityVFX.empty()) return nullptr;
    const int last = static_cast<int>(_RarityVFX.size()) - 1;
    return _RarityVFX[static_cast<std::size_t>(std::clamp(step, 0, last))].Get();
}

engine::Routine ChestUI::AnimateOpenChest() {
    engine::TweenSystem& tweens = engine::TweenSystem::Of(GetEngine());
    if (engine::Transform* cover = _ChestCover.Get())
        tweens.LocalRotate(*cover, kLidOpen, kLidOpenTime).SetEase(engine::Ease::OutBack).SetRealTime();

    // A number outside the enumeration makes as many steps as the nearest rarity.
    const int steps = std::clamp(static_cast<int>(_contentRarity), 0, static_cast<int>(Rarity::Legendary));
    // Both ends are included, so a rarity of value 2 makes three steps (0, 1, 2) and takes 3 x 0.5
    // = 1.5 s.
    for (int i = 0; i <= steps; ++i) {
        if (engine::GameObject* effect = RarityEffect(i)) effect->SetActive(true);
        if (engine::Transform* chest = _Chest.Get()) {
            tweens.LocalScale(*chest, glm::vec3(kStepScale), kStepGrowTime).SetEase(engine::Ease::OutBack).SetRealTime();
            tweens.PunchScale(*chest, glm::vec3(kStepPunch), kPunchTime, kPunchVibrato, kPunchElasticity)
                .SetRealTime();
        }
        // The wait must be on real time, as the game is paused and scaled time stands still. At
        // 0.5 s it also outlasts the 0.3 s punch, so each punch ends before the next step begins.
        co_await engine::WaitRealSeconds(kStepTime);
        if (i < steps)
            if (engine::GameObject* effect = RarityEffect(i)) effect->SetActive(false);
    }
    // The last step's effect may be one an earlier step hid when the list is short.
    if (engine::GameObject* effect = RarityEffect(steps)) effect->SetActive(true);
    // The handle passes to the roulette, so that CloseChest can stop it and the open button stays
    // blocked while it runs.
    _routine = StartRoutine(ShowLoopRandomContent());
}

const EntitySO* ChestUI::DrawPicture(const EntitySO* last) const {
    const ItemsManager* items = _itemsManager.Get();
    if (!items) return nullptr;
    // Drawing among the others is drawing again until the picture changes, in one draw.
    const ItemsManager::Filter other = [last](const EntitySO& item) { return &item != last; };
    // Only the source and the last picture count here, not Accepts: the roulette may show an item
    // the inventory would refuse. When last is the only chest item, the second check allows the
    // repeat.
    if (items->HasItem(ItemSource::Chest, other)) return items->GetRandomItem(ItemSource::Chest, other);
    if (items->HasItem(ItemSource::Chest)) return items->GetRandomItem(ItemSource::Chest);
    return nullptr;
}

void ChestUI::ShowPicture(const EntitySO* item) {
    if (engine::Image* icon = _Icon.Get()) icon->SetPicture(item ? item->EntityIcon : std::string());
}

engine::Routine ChestUI::ShowLoopRandomContent() {
    engine::TweenSystem& tweens = engine::TweenSystem::Of(GetEngine());
    if (engine::Image* icon = _Icon.Get()) {
        icon->gameObject().SetActive(true);
        icon->transform().SetLocalScale(kNoScale);
        // The growth lasts as long as the roulette, 20 x 0.05 s = 1 s, so the icon reaches full
        // size as the last picture ends. Changing one of these constants alone breaks that match.
        tweens.LocalScale(icon->transform(), kFullScale, kIconGrowTime).SetEase(engine::Ease::Linear).SetRealTime();
    }
    _roulette.clear();
    const EntitySO* last = nullptr;
    for (int count = 0; count < kRoulettePictures; ++count) {
        if (const EntitySO* picture = DrawPicture(last)) {
            last = picture;
            _roulette.push_back(picture);
            ShowPicture(picture);
        }
        // Waits even when no picture could be drawn, so the reveal comes after the same time with
        // an empty catalog.
        co_await engine::WaitRealSeconds(kPictureTime);
    }
    if (engine::Image* icon = _Icon.Get())
        tweens.PunchScale(icon->transform(), glm::vec3(kRevealPunch), kPunchTime, kPunchVibrato, kPunchElasticity)
            .SetRealTime();
    Reveal();
    // The routine is at its end; an empty handle tells CloseChest that there is nothing left to
    // stop.
    _routine = {};
}

// Also runs for an empty chest: name and description are then blank, while the rarity is still
// written but keeps its former colour, since the colour is asked of the item.
void ChestUI::Reveal() {
    Show(_ActionButtons, true);
    ShowObjectOf(_TextDescription, true);
    ShowObjectOf(_TextName, true);
    ShowObjectOf(_TextRare, true);
    if (engine::Text* description = _TextDescription.Get())
        description->SetText(_content ? _content->EntityDescription : std::string());
    if (engine::Text* name = _TextName.Get()) name->SetText(_content ? _content->EntityName : std::string());
    if (engine::Text* rare = _TextRare.Get()) {
        rare->SetText(RarityName(_contentRarity));
        if (_content) rare->SetColor(_content->GetRarityColor(_contentRarity));
    }
    ShowPicture(_content);
}

void ChestUI::PressButtonTake() {
    // CloseChest clears _open, so a second press after the take can't apply the item again.
    if (!_open) return;
    // The item first, then the window closes and the game resumes.
    if (PlayerStats* stats = _playerStats.Get(); stats && _content) stats->ApplyStat(_content, _contentRarity);
    CloseChest();
}

void ChestUI::PressButtonCancel() { CloseChest(); }

void ChestUI::PressButtonBanish() { CloseChest(); }

void ChestUI::CloseChest() {
    if (!_open) return;
    // Cleared before GameManager is called below, so a nested CloseChest returns at the check
    // above.
    _open = false;
    // A routine left running would go on behind the hidden window and end in Reveal, showing the
    // buttons and texts again.
    if (_routine) StopRoutine(_routine);
    _routine = {};
    Show(_Vis, false);
    if (GameManager* gameManager = _gameManager.Get())
        gameManager->ClosePausingScreen(*this);
    GetEngine().GetLog().Info("Chest UI closed.");
}
