#include "Spawner/Exp.h"

#include "Player/PlayerController.h"
#include "Player/PlayerStats.h"
#include "Spawner/PickupFlight.h"
#include "Spawner/SpawnManager.h"
#include "engine/container/Container.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"

void Exp::Inject(engine::Container& c) {
    _playerStats = c.Resolve<PlayerStats>();
    _player = c.Resolve<PlayerController>();
    _spawnManager = c.Resolve<SpawnManager>();
    _random = c.Resolve<engine::Random>();
}

void Exp::Init() {
    if (_routine) StopRoutine(_routine);
    _isTaken = false;
    _isLocked = false;
    PlayerController* player = _player.Get();
    _playerTransform = player ? &player->transform() : nullptr;
    _transform = &transform();
}

void Exp::TakeExp() {
    if (_isLocked) return;
    _isLocked = true;
    _routine = StartRoutine(DelayTake());
}

engine::Routine Exp::DelayTake() {
    co_await engine::WaitSeconds(PickupFlight::Delay(_random.Get()));
    _isTaken = true;
}

void Exp::Tick() {
    if (!_isTaken) return;
    engine::Transform* own = _transform.Get();
    const engine::Transform* target = _playerTransform.Get();
    if (!own || !target) return;
    if (!PickupFlight::Fly(*own, *target, GetEngine().GetTime().DeltaTime())) return;
    if (PlayerStats* stats = _playerStats.Get()) stats->AddExp(kExperience);
    if (SpawnManager* spawner = _spawnManager.Get()) spawner->ReturnExp(*this);
}
