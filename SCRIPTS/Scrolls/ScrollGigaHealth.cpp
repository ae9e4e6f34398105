/*
 * Adds the rarity's whole-number step to the maximum health; an Epic pick turns 100 into 115.
 */
#include "Scrolls/ScrollGigaHealth.h"

#include "Player/PlayerStats.h"

namespace {

constexpr ScrollSO::Steps<int> kSteps{5, 10, 15, 20};

}  // namespace

void ScrollGigaHealth::Apply(PlayerStats& stats, Rarity rarity, int) const {
    if (const auto step = StepFor(stats, kSteps, rarity)) stats.SetMaxHealth(stats.MaxHealthHP() + *step);
}
