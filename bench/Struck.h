#pragma once
// What the character's weapons have struck in a run so far, as the benchmarks of a fight count it
// between frames: every strike (a target hit by a melee weapon, a bullet fired by a ranged one)
// and, of them, the melee weapons' hits; and the bullets in flight in a scene.

#include <cstddef>

class Inventory;

namespace engine {
class Scene;
}

namespace bench {

struct Struck {
    long all = 0;
    long melee = 0;  // of all, the strikes of a melee weapon
};

// The strikes of the weapons in the inventory's slots (nothing without an inventory).
Struck StruckSoFar(const Inventory* inventory);

// Bullets in flight: roots of the scene with a bullet that are not being destroyed.
std::size_t BulletsInFlight(const engine::Scene& scene);

}  // namespace bench
