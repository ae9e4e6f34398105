/*
 * Maps a rarity to its place in a scroll's steps, which is not its enum value: Uncommon has no
 * step, so Rare (2) reads index 1.
 */
#include "Scrolls/ScrollSO.h"

#include "Player/PlayerStats.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

std::optional<std::size_t> ScrollSO::StepIndex(const PlayerStats& stats, Rarity rarity) {
    switch (rarity) {
        case Rarity::Common:
            return 0;
        case Rarity::Rare:
            return 1;
        case Rarity::Epic:
            return 2;
        case Rarity::Legendary:
            return 3;
        case Rarity::Uncommon:
            break;
    }
    stats.GetEngine().GetLog().Warning("Unknown rarity");
    return std::nullopt;
}
