/*
 * Adds the rarity's step to the vampirism chance; a Rare pick turns 0.06 into 0.09.
 */
#include "Scrolls/ScrollsVampirism.h"

#include "Player/PlayerStats.h"

namespace {

constexpr ScrollSO::Steps<float> kSteps{0.01f, 0.03f, 0.06f, 0.08f};

}  // namespace

void ScrollsVampirism::Apply(PlayerStats& stats, Rarity rarity, int) const {
    if (const auto step = StepFor(stats, kSteps, rarity)) stats.SetVampirismChance(stats.Vampirism() + *step);
}
