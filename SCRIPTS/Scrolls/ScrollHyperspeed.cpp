/*
 * Adds the rarity's step to the movement speed as a flat amount, not as a percentage of it.
 */
#include "Scrolls/ScrollHyperspeed.h"

#include "Player/PlayerStats.h"

namespace {

constexpr ScrollSO::Steps<float> kSteps{0.08f, 0.10f, 0.15f, 0.20f};

}  // namespace

void ScrollHyperspeed::Apply(PlayerStats& stats, Rarity rarity, int) const {
    if (const auto step = StepFor(stats, kSteps, rarity)) stats.SetMoveSpeed(stats.MoveSpeed() + *step);
}
