#pragma once
// A world chest, bought with copper coins at the run's chest price (PlayerStats::ChestOpenCost,
// which rises with every chest opened). The scanner shows the price on the chest's sign, white
// when the wallet can pay and red when not, outlines it within reach and uses it.
//
// Using it pays the price and opens the chest window, which rolls the content, raises the price
// of the next chest and swings the lid open on real time (so it opens while the game is
// paused); from then on the chest is used and never offered again. The chest charges nothing
// and stays closed when the wallet holds less than the price, when the window cannot open now
// (it or another pausing screen is open) or when the catalog holds no item a chest could give
// (one warning).

#include "Interfaces/IInteractable.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/ui/Text.h"

class ChestUI;
class MoneyManager;
class PlayerStats;
class SoundDirector;
namespace engine {
class Outline;
}

class ChestBase : public engine::Component, public IInteractable {
public:
    // The lid swings up this far about its hinge, on real time.
    static constexpr float kLidOpenAngle = 45.0f;
    static constexpr float kLidOpenTime = 0.2f;

    // Authored: the price on the sign, the sign (shown and hidden as a whole) and the lid.
    engine::Ref<engine::Text> _TextCost;
    engine::Ref<engine::GameObject> _Bilboard;
    engine::Ref<engine::Transform> _ChestCover;

    void Inject(engine::Container& c) override;
    // Finds the outline on the chest or beneath it (inactive ones too) and turns it off; hides
    // the sign.
    void OnFirstFrame() override;

    bool IsInteracted() const override { return _isInteracted; }
    engine::Transform& GetTransform() override { return transform(); }
    // Buys and opens the chest; the sender is not read.
    void Interact(engine::GameObject& sender) override;
    void ShowOutline(bool show) override;
    // Shows or hides the sign; both write the price, white when the wallet can pay it and red
    // when not.
    void ShowCost(bool show);

private:
    bool _isInteracted = false;
    engine::Ref<engine::Outline> _outline;
    engine::Container* _container = nullptr;
    engine::Ref<ChestUI> _chestUI;
    engine::Ref<PlayerStats> _playerStats;
    engine::Ref<MoneyManager> _moneyManager;
    engine::Ref<SoundDirector> _soundDirector;
};
