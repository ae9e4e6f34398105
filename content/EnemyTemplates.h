#pragma once
// The enemy templates, one per enemy type, each named like its definition asset, which names
// it back (content/assets/Enemies/<Name>.json):
//   "Bogling"    a squat moss-green bog toad, small and quick
//   "Mirewisp"   a hooded violet marsh spirit of middle size
//   "Peatbrute"  a hulking peat-brown brute, large and slow
// Each copy's root, on the layer "Enemy", carries a MiliEnemy with its type, a SimpleMover that
// keeps to the ground and steers round the level's obstacles, and one query-only collider (which
// the character's body never collides with). Its model, under "Vis" with the animator (its int
// parameter "moving") stepped in stop motion by a ChoppyAnimation, is drawn with materials that have "_EmissionColor". The root is scaled by
// the scale-in, so a type's size lives in its model and collider.

#include <vector>

#include "engine/core/Template.h"

namespace content {

std::vector<engine::Template> EnemyTemplates();
// The enemies' models alone, one per type and named like it: the root with its "Vis" and the
// animator, and no part of the enemy's behaviour (for the model preview).
std::vector<engine::Template> EnemyModelTemplates();

}  // namespace content
