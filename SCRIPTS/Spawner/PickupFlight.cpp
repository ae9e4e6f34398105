/*
 * Computes the wait and a single flight step without keeping state; the caller acts on the
 * arrival.
 */
#include "Spawner/PickupFlight.h"

#include "engine/core/Random.h"
#include "engine/math/Math.h"

float PickupFlight::Delay(engine::Random* random) {
    return random ? random->RangeFloat(kMinDelay, kMaxDelay) : kMinDelay;
}

bool PickupFlight::Fly(engine::Transform& own, const engine::Transform& target, float dt) {
    own.SetPosition(engine::math::MoveTowards(own.Position(), target.Position(), dt * kSpeed));
    // Measured after the move, so landing counts in the same frame.
    return engine::math::Distance(own.Position(), target.Position()) < kArrivalDistance;
}
