#pragma once
// What orbs and coins share once their collection has begun: the random wait before take-off,
// the flight to the player at a fixed speed wherever the player goes, and the arrival.

#include <glm/glm.hpp>

#include "engine/core/Transform.h"

namespace engine {
class Random;
}

class PickupFlight {
public:
    // The wait before take-off, drawn uniformly in seconds of scaled time (both ends included).
    static constexpr float kMinDelay = 0.4f;
    static constexpr float kMaxDelay = 0.8f;
    // World units per second of scaled time.
    static constexpr float kSpeed = 50.0f;
    // Closer to the player than this (strictly), a pickup has arrived.
    static constexpr float kArrivalDistance = 0.1f;

    // One draw of the wait (the shortest one without a random source).
    static float Delay(engine::Random* random);
    // Moves own one frame of dt towards target (landing on it when it is within the step);
    // true when it has arrived.
    static bool Fly(engine::Transform& own, const engine::Transform& target, float dt);
};
