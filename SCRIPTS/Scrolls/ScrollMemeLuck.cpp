/*
 * Adds the rarity's step to the luck; an Epic pick turns 2 into 5.
 */
#include "Scrolls/ScrollMemeLuck.h"

#include "Player/PlayerStats.h"

namespace {

constexpr ScrollSO::Steps<float> kSteps{1.0f, 2.0f, 3.0f, 4.0f};

}  // namespace

void ScrollMemeLuck::Apply(PlayerStats& stats, Rarity rarity, int) const {
    if (const auto step = StepFor(stats, kSteps, rarity)) stats.SetLuck(stats.Luck() + *step);
}
