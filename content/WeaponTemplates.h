#pragma once
// The weapon templates that weapon assets name, and the bullets the ranged ones fire. Each
// weapon's object carries its MeleeWeapon or RangeWeapon and a small model beside the
// character, placed so that the held weapons do not overlap; a melee weapon also carries its
// swing effect. A weapon takes as its definition the weapon asset that names its template.
//
//   "QuillBladeWeapon"  melee: a long bone-white quill blade at the right hand
//   "ReedScytheWeapon"  melee: a reed scythe at the left hand
//   "HeronSpearWeapon"  melee: a grey spear over the right shoulder
//   "ThornSlingWeapon"  ranged: a sling over the left shoulder, firing "ThornBullet"
//   "MarshWandWeapon"   ranged: a wand with a glowing bulb above the head, firing "WispBullet"
//   "ThornBullet", "WispBullet"  bullets (SampleBullet)

#include <vector>

#include "engine/core/Template.h"

namespace content {

// Every weapon template, then the bullets.
std::vector<engine::Template> WeaponTemplates();
// The weapons' models alone, one per weapon template and named like it, each at its root's
// origin and with no part of the weapon's behaviour (for the model preview).
std::vector<engine::Template> WeaponModelTemplates();

}  // namespace content
