#pragma once
// What an experience orb and a coin share. Each is kept in a pool of SpawnManager; whoever drops
// one re-arms it (Init) and places it. Its collection starts once (Take; later calls do nothing
// until the next Init): after a random wait of scaled time it flies to the player at a fixed
// speed wherever the player goes, and on arrival it is credited and goes back to its pool
// (Arrive, the kind's own part). From its start to the next Init its collider (if it has one) is
// off: scans pass over a pickup already on its way, and its flight costs the physics nothing.

#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"

template <class T>
class PickupPool;
class PlayerController;
class SoundDirector;
class SpawnManager;
namespace engine {
class Collider;
class Random;
}

class Pickup : public engine::Component {
public:
    // The wait before take-off, drawn uniformly in seconds of scaled time (both ends included).
    static constexpr float kMinDelay = 0.4f;
    static constexpr float kMaxDelay = 0.8f;
    // World units per second of scaled time.
    static constexpr float kSpeed = 50.0f;
    // Closer to the player than this (strictly), a pickup has arrived.
    static constexpr float kArrivalDistance = 0.1f;

    void Inject(engine::Container& c) override;

    // Lying again: stops a take-off wait still running, clears the collection and caches the
    // placements.
    void Init();
    // The frame step (from the pool): flies once taken off, and is credited on arrival.
    void Tick();

    bool IsTaken() const { return _isTaken; }
    bool IsLocked() const { return _isLocked; }

protected:
    // Starts the collection, once.
    void Take();
    // Credits the pickup and gives it back to its pool.
    virtual void Arrive() = 0;
    // The wait is over: its pool ticks it from now on.
    virtual void TakeOff() = 0;
    SpawnManager* Spawner() const { return _spawnManager.Get(); }
    // The sound of a pickup reaching the player (none in a scene without sounds).
    void PlayArrivalSound(std::string_view soundName) const;

private:
    template <class T>
    friend class PickupPool;

    engine::Routine DelayTake();

    engine::Ref<PlayerController> _player;
    engine::Ref<SpawnManager> _spawnManager;
    engine::Ref<SoundDirector> _soundDirector;
    engine::Ref<engine::Random> _random;
    engine::Ref<engine::Transform> _playerTransform;
    engine::Ref<engine::Collider> _collider;
    bool _initialised = false;  // its own placement is what it flies from the first Init on
    bool _isTaken = false;
    bool _isLocked = false;
    engine::RoutineHandle _routine;
    int _poolIndex = -1;  // kept by the pool
    int _flyIndex = -1;   // kept by the pool
};
