#pragma once
// The pickup templates of the spawn manager's pools:
//   "ExpOrb"      a small glowing sky-blue orb, with a query-only sphere collider on the layer
//                 "Pickup" on the root beside its Exp, where the player's scanner finds it
//   "CuprumCoin"  an upright copper coin that spins (RotateObj on its "Spin"), a Coin of kind
//                 Cuprum; it needs no collider
// Both are low-polygon shapes sharing one mesh and material per kind, so they are drawn
// instanced.

#include "engine/core/Template.h"

namespace content {

engine::Template ExpOrbTemplate();
engine::Template CuprumCoinTemplate();

}  // namespace content
