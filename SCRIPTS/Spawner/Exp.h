#pragma once
// An experience orb, kept in SpawnManager's orb pool. It lies where it was dropped until the
// player's scanner starts its collection (TakeExp, every frame while the player is near: only the
// first call counts). After a random 0.4 to 0.8 s of scaled time it flies to the player at 50
// units per second and, on arrival, gives 10 experience and goes back to the pool.

#include "Spawner/Pickup.h"

class PlayerStats;

class Exp : public Pickup {
public:
    // The experience one orb gives.
    static constexpr float kExperience = 10.0f;

    void Inject(engine::Container& c) override;
    void TakeExp() { Take(); }

private:
    void Arrive() override;
    void TakeOff() override;

    engine::Ref<PlayerStats> _playerStats;
};
