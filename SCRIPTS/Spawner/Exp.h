#pragma once
// An experience orb, kept in SpawnManager's orb pool. Whoever drops one re-arms it (Init) and
// places it; it lies there until the player's scanner starts its collection (TakeExp, every
// frame while the player is near: only the first call counts). After a random 0.4 to 0.8 s of
// scaled time it flies to the player at 50 units per second and, on arrival, gives 10
// experience and goes back to the pool.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"

template <class T>
class PickupPool;
class PlayerController;
class PlayerStats;
class SpawnManager;
namespace engine {
class Random;
}

class Exp : public engine::Component {
public:
    // The experience one orb gives.
    static constexpr float kExperience = 10.0f;

    void Inject(engine::Container& c) override;

    // Lying again: stops a take-off wait still running, clears the collection and caches the
    // placements.
    void Init();
    // Starts the collection, once; later calls do nothing until the next Init.
    void TakeExp();
    // The frame step (from the pool): flies once taken off, and is credited on arrival.
    void Tick();

    bool IsTaken() const { return _isTaken; }
    bool IsLocked() const { return _isLocked; }

private:
    template <class T>
    friend class PickupPool;

    engine::Routine DelayTake();

    engine::Ref<PlayerStats> _playerStats;
    engine::Ref<PlayerController> _player;
    engine::Ref<SpawnManager> _spawnManager;
    engine::Ref<engine::Random> _random;
    engine::Ref<engine::Transform> _transform;
    bool _isTaken = false;
    bool _isLocked = false;
    engine::RoutineHandle _routine;
    engine::Ref<engine::Transform> _playerTransform;
    int _poolIndex = -1;  // kept by the pool
};
