/*
 * Adds the rarity's step to the current critical multiplier; an Uncommon pick finds no step and
 * changes nothing.
 */
#include "Scrolls/ScrollFinalBoss.h"

#include "Player/PlayerStats.h"

namespace {

constexpr ScrollSO::Steps<float> kSteps{0.01f, 0.03f, 0.06f, 0.09f};

}  // namespace

void ScrollFinalBoss::Apply(PlayerStats& stats, Rarity rarity, int) const {
    if (const auto step = StepFor(stats, kSteps, rarity)) stats.SetCriticalMultiplier(stats.CritMultiplier() + *step);
}
