#pragma once
// The player's scanner, on the player's object. Once per frame (PlayerController's second step)
// it looks at every collider of its layers within 10 units of the player: it starts the
// collection of every orb there, makes the last not-yet-used chest or jug closer than 2 units
// the current interactable (outlined, with the interact button enabled) and shows the cost sign
// of the last not-yet-used chest of the sphere. The interact button uses the current
// interactable, except while a pausing screen is open (a chest window, the level-up screen...),
// so that nothing is bought or broken behind it.
//
// Everything it keeps between frames is a weak handle: a press after the chosen object was
// destroyed does nothing.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/ui/Button.h"

class ChestBase;
class GameManager;
class IInteractable;
class PlayerController;
namespace engine {
class Collider;
}

class EnvironmentScaner : public engine::Component {
public:
    // The radius of the scan, and the distance within which an interactable can be used.
    static constexpr float kScanRadius = 10.0f;
    static constexpr float kInteractDistance = 2.0f;

    // Authored: the interact button of the heads-up display and the layers the scan sees.
    engine::Ref<engine::Button> _ButtonInteract;
    engine::LayerMask _Layer = 0;

    void Inject(engine::Container& c) override;

    // Caches the placement and disables the interact button.
    void Init();
    // The frame step: one scan. Virtual so that a test can watch the order in which the
    // character is stepped.
    virtual void Tick();
    // The interact button's handler: uses the current interactable unless it has been used or
    // destroyed since the latest scan.
    void PressButtonInteract();

    // The two halves of a scan, over the colliders the query returned, in their order.
    void ScanChests(const std::vector<engine::Collider*>& colliders);
    void ScanExp(const std::vector<engine::Collider*>& colliders);

    // The current interactable chosen by the latest scan, or null.
    IInteractable* CurrentInteractor() const { return _currentInteractor.Get(); }
    // The chest whose cost sign the latest scan shows, or null.
    ChestBase* CostSignChest() const { return _chestBase.Get(); }

private:
    void Scan();

    engine::Ref<engine::Transform> _transform;
    engine::Ref<IInteractable> _currentInteractor;
    engine::Ref<ChestBase> _chestBase;
    engine::Ref<PlayerController> _player;
    engine::Ref<GameManager> _gameManager;
    std::vector<engine::Collider*> _hits;  // the latest query's results, for this frame only
};
