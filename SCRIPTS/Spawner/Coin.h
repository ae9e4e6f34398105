#pragma once
// A coin, kept in SpawnManager's one coin pool. Whoever drops one re-arms it (Init), places it
// and starts its collection at once (TakeCoin); after a random 0.4 to 0.8 s of scaled time it
// flies to the player at 50 units per second and, on arrival, adds one coin of its kind to the
// wallet and goes back to the pool, whatever its kind.

#include "Spawner/CoinType.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"

template <class T>
class PickupPool;
class MoneyManager;
class PlayerController;
class SpawnManager;
namespace engine {
class Random;
}

class Coin : public engine::Component {
public:
    // Authored: the coin's kind.
    CoinType _CoinType = CoinType::Cuprum;

    CoinType GetCoinType() const { return _CoinType; }

    void Inject(engine::Container& c) override;

    // Lying again: stops a take-off wait still running, clears the collection and caches the
    // placements.
    void Init();
    // Starts the collection, once; later calls do nothing until the next Init.
    void TakeCoin();
    // The frame step (from the pool): flies once taken off, and is credited on arrival.
    void Tick();

    bool IsTaken() const { return _isTaken; }
    bool IsLocked() const { return _isLocked; }

private:
    template <class T>
    friend class PickupPool;

    engine::Routine DelayTake();

    engine::Ref<PlayerController> _player;
    engine::Ref<MoneyManager> _moneyManager;
    engine::Ref<SpawnManager> _spawnManager;
    engine::Ref<engine::Random> _random;
    engine::Ref<engine::Transform> _transform;
    engine::Ref<engine::Transform> _playerTransform;
    bool _isTaken = false;
    bool _isLocked = false;
    engine::RoutineHandle _routine;
    int _poolIndex = -1;  // kept by the pool
};
