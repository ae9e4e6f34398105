/*
 * Adds the rarity's step to the jump height; two Epic picks add 0.06 each, 0.12 together.
 */
#include "Scrolls/ScrollFlight.h"

#include "Player/PlayerStats.h"

namespace {

constexpr ScrollSO::Steps<float> kSteps{0.01f, 0.03f, 0.06f, 0.09f};

}  // namespace

void ScrollFlight::Apply(PlayerStats& stats, Rarity rarity, int) const {
    if (const auto step = StepFor(stats, kSteps, rarity)) stats.SetJumpPower(stats.JumpHeight() + *step);
}
