/*
 * Turns one sphere query per tick into what the player can use, what shows a price and which orbs
 * get collected. The same list of colliders goes first through the chest half and then the orb
 * half. The chest half leaves its choice in weak handles, which the next scan compares with its
 * own result and the button handler reads between scans. Init has to come before the first tick:
 * without the cached placement a scan returns at once and changes nothing.
 */
#include "Player/EnvironmentScaner.h"

#include "Chest/ChestBase.h"
#include "GameManager.h"
#include "Interfaces/IInteractable.h"
#include "Player/PlayerController.h"
#include "Spawner/Exp.h"
#include "engine/container/Container.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/math/Math.h"
#include "engine/physics/Collider.h"

void EnvironmentScaner::Inject(engine::Container& c) {
    _player = c.Resolve<PlayerController>();
    _gameManager = c.Resolve<GameManager>();
}

void EnvironmentScaner::Init() {
    _transform = &transform();
    if (engine::Button* button = _ButtonInteract.Get()) button->SetInteractable(false);
}

void EnvironmentScaner::Tick() {
    Scan();
}

void EnvironmentScaner::Scan() {
    const engine::Transform* own = _transform.Get();
    if (!own) return;
    engine::PhysicsWorld::Of(GetEngine()).OverlapSphere(own->Position(), kScanRadius, _Layer, _hits);
    ScanChests(_hits);
    ScanExp(_hits);
}

void EnvironmentScaner::ScanChests(const std::vector<engine::Collider*>& colliders) {
    // A destroyed interactable reads as none here. The previous ones lose their outline and
    // their cost sign, unless the scan finds them again: those keep theirs, and what is shown
    // at the end is the same.
    IInteractable* previousInteractor = _currentInteractor.Get();
    ChestBase* previousChest = _chestBase.Get();
    // Emptied before the loop, so a scan that finds nothing leaves no stale choice for the button.
    _currentInteractor.Reset();
    _chestBase.Reset();

    const engine::Transform* own = _transform.Get();
    // Reach is measured between positions, not to the collider's surface, and exactly 2 units is
    // too far. A chest 5 units away gets its cost sign but no outline, while a jug at 1.5 can be
    // the current one in the same scan.
    for (engine::Collider* collider : colliders) {
        if (!collider || !own) continue;
        IInteractable* interactable = collider->gameObject().GetComponent<IInteractable>();
        if (!interactable || interactable->IsInteracted()) continue;
        // The last one found within reach wins.
        if (engine::math::Distance(interactable->GetTransform().Position(), own->Position()) < kInteractDistance)
            _currentInteractor = interactable;
        // The cost-sign chest: the last chest found, whatever its distance.
        if (ChestBase* chest = interactable->GetTransform().gameObject().GetComponent<ChestBase>()) _chestBase = chest;
    }

    IInteractable* current = _currentInteractor.Get();
    ChestBase* chest = _chestBase.Get();
    if (previousInteractor && previousInteractor != current) previousInteractor->ShowOutline(false);
    if (previousChest && previousChest != chest) previousChest->ShowCost(false);
    if (current) current->ShowOutline(true);
    if (chest) chest->ShowCost(true);
    if (engine::Button* button = _ButtonInteract.Get()) button->SetInteractable(current != nullptr);
}

void EnvironmentScaner::ScanExp(const std::vector<engine::Collider*>& colliders) {
    // Nothing is remembered about orbs, so one still inside the sphere gets the call again next
    // scan.
    for (engine::Collider* collider : colliders)
        if (collider)
            if (Exp* orb = collider->gameObject().GetComponent<Exp>()) orb->TakeExp();
}

void EnvironmentScaner::PressButtonInteract() {
    IInteractable* current = _currentInteractor.Get();
    PlayerController* player = _player.Get();
    // Asked again because a press can follow another before the next scan drops the used object.
    if (!current || current->IsInteracted() || !player) return;
    if (const GameManager* gameManager = _gameManager.Get(); gameManager && gameManager->IsPausingScreenOpen()) return;
    current->Interact(player->gameObject());
}
