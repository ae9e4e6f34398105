/*
 * Adds the rarity's step to the health regeneration; a Rare pick turns 3 into 5.
 */
#include "Scrolls/ScrollHPRegen.h"

#include "Player/PlayerStats.h"

namespace {

constexpr ScrollSO::Steps<int> kSteps{1, 2, 3, 4};

}  // namespace

void ScrollHPRegen::Apply(PlayerStats& stats, Rarity rarity, int) const {
    if (const auto step = StepFor(stats, kSteps, rarity)) stats.SetHealthRegen(stats.RegenHP() + *step);
}
