#include "Spawner/Coin.h"

#include "MoneyManager/MoneyManager.h"
#include "Player/PlayerController.h"
#include "Spawner/PickupFlight.h"
#include "Spawner/SpawnManager.h"
#include "engine/container/Container.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"

void Coin::Inject(engine::Container& c) {
    _player = c.Resolve<PlayerController>();
    _moneyManager = c.Resolve<MoneyManager>();
    _spawnManager = c.Resolve<SpawnManager>();
    _random = c.Resolve<engine::Random>();
}

void Coin::Init() {
    if (_routine) StopRoutine(_routine);
    _isTaken = false;
    _isLocked = false;
    PlayerController* player = _player.Get();
    _playerTransform = player ? &player->transform() : nullptr;
    _transform = &transform();
}

void Coin::TakeCoin() {
    if (_isLocked) return;
    _isLocked = true;
    _routine = StartRoutine(DelayTake());
}

engine::Routine Coin::DelayTake() {
    co_await engine::WaitSeconds(PickupFlight::Delay(_random.Get()));
    _isTaken = true;
}

void Coin::Tick() {
    if (!_isTaken) return;
    engine::Transform* own = _transform.Get();
    const engine::Transform* target = _playerTransform.Get();
    if (!own || !target) return;
    if (!PickupFlight::Fly(*own, *target, GetEngine().GetTime().DeltaTime())) return;
    if (MoneyManager* wallet = _moneyManager.Get()) {
        if (_CoinType == CoinType::Silver)
            wallet->AddSilverCoins(1);
        else
            wallet->AddCuprumCoins(1);
    }
    if (SpawnManager* spawner = _spawnManager.Get()) spawner->ReturnCuprumCoin(*this);
}
