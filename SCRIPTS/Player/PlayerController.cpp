#include "Player/PlayerController.h"

#include "GameManager.h"
#include "Player/PlayerSO.h"
#include "Player/PlayerStats.h"
#include "engine/container/Container.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Rigidbody.h"

void PlayerController::Inject(engine::Container& c) {
    _gameManager = c.Resolve<GameManager>();
    _playerStats = c.Resolve<PlayerStats>();
}

void PlayerController::Init() {
    if (_isInited) return;

    // The stat block comes first: the other parts read the definition from it.
    if (!_PlayerSO)
        GetEngine().GetLog().Warning("PlayerController: no character definition; the stat block is not set up");
    else if (PlayerStats* stats = _playerStats.Get())
        stats->Init(*_PlayerSO);
    else
        GetEngine().GetLog().Warning("PlayerController: no stat block to set up");

    // Still to come, each with its class: find PlayerMove, PlayerHealth, Inventory, WeaponsManager
    // and EnvironmentScaner on this object and initialise them in that order, then add the
    // definition's starting weapon to the inventory at rarity Common.

    _isInited = true;
}

void PlayerController::SetPositionAndRotation(const glm::vec3& position, const glm::quat& rotation) {
    Init();

    // The body that the movement drives; it becomes PlayerMove's body once movement exists.
    engine::Rigidbody* body = gameObject().GetComponent<engine::Rigidbody>();
    if (body) body->SetKinematic(true);
    transform().SetPosition(position);
    transform().SetRotation(rotation);
    if (body) body->SetKinematic(false);
}
