#pragma once
// The particle-effect templates that VFXManager plays by name, built from one table of presets.
// Each template's name is the name of its root object, which carries the particle effect.
//
//   "EnemyDead"      a burst of violet smoke where an enemy falls
//   "HitPlayer"      red sparks on the player when hit
//   "Heal"           green motes rising around the player
//   "HealVampirism"  crimson motes rising around the player (life steal)

#include <vector>

#include "engine/core/Template.h"

namespace content {

// All four, in that order.
std::vector<engine::Template> EffectTemplates();

}  // namespace content
