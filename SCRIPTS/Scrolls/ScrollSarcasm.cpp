/*
 * Adds the rarity's step to the critical chance, a fraction: a Legendary pick turns 0.10 into
 * 0.14.
 */
#include "Scrolls/ScrollSarcasm.h"

#include "Player/PlayerStats.h"

namespace {

constexpr ScrollSO::Steps<float> kSteps{0.01f, 0.02f, 0.03f, 0.04f};

}  // namespace

void ScrollSarcasm::Apply(PlayerStats& stats, Rarity rarity, int) const {
    if (const auto step = StepFor(stats, kSteps, rarity)) stats.SetCriticalChance(stats.CritChance() + *step);
}
