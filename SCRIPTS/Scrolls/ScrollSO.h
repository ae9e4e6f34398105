#pragma once
// The abstract base of every scroll's definition asset. Each scroll class changes one stat of
// the stat block by a step that depends on the rarity of the pick; Apply is called once when the
// scroll is first taken and once more on every later pick.

#include <array>
#include <cstddef>
#include <optional>

#include "EntitySO.h"

class PlayerStats;

class ScrollSO : public EntitySO {
public:
    ~ScrollSO() override = 0;

    // Changes stats by one step of this scroll for rarity; level is the scroll's level after the
    // pick (no scroll uses it: the tenth pick adds the same step as the first).
    virtual void Apply(PlayerStats& stats, Rarity rarity, int level) const = 0;

    // A scroll's steps, one for each rarity with a step: Common, Rare, Epic, Legendary.
    static constexpr std::size_t kRarityStepCount = 4;
    template <class V>
    using Steps = std::array<V, kRarityStepCount>;

protected:
    // The step of steps for rarity; none, with the warning "Unknown rarity", for Uncommon and
    // for a value outside the enumeration.
    template <class V>
    static std::optional<V> StepFor(const PlayerStats& stats, const Steps<V>& steps, Rarity rarity) {
        const std::optional<std::size_t> index = StepIndex(stats, rarity);
        if (!index) return std::nullopt;
        return steps[*index];
    }

private:
    static std::optional<std::size_t> StepIndex(const PlayerStats& stats, Rarity rarity);
};

inline ScrollSO::~ScrollSO() = default;
