#include "ItemsManager.h"

#include "engine/container/Container.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"

namespace {

// The rarity roll's weights at no luck and how much full luck adds to each (in percent of the
// roll before they are normalised; the sum stays 103 whatever the luck).
constexpr float kCommonWeight = 80.0f;
constexpr float kCommonLuck = -30.0f;
constexpr float kRareWeight = 17.0f;
constexpr float kRareLuck = 15.0f;
constexpr float kEpicWeight = 4.0f;
constexpr float kEpicLuck = 10.0f;
constexpr float kLegendaryWeight = 2.0f;
constexpr float kLegendaryLuck = 5.0f;
// Luck of this much is full luck.
constexpr float kFullLuck = 100.0f;
constexpr float kPercent = 100.0f;

// luck as a share of full luck, within [0, 1]; not a number counts as none.
float LuckShare(float luck) {
    const float share = luck / kFullLuck;
    if (share > 1.0f) return 1.0f;
    if (!(share > 0.0f)) return 0.0f;
    return share;
}

}  // namespace

void ItemsManager::Inject(engine::Container& c) {
    _random = c.Resolve<engine::Random>();
}

int ItemsManager::DrawIndex(int count) const {
    engine::Random* random = _random.Get();
    return random ? random->RangeInt(0, count) : 0;
}

const EntitySO* ItemsManager::GetRandomItem(ItemSource source, const Filter& accepts) const {
    engine::Log& log = GetEngine().GetLog();
    if (AllItems.empty()) {
        log.Warning("No items available in ItemsManager.");
        return nullptr;
    }
    std::vector<const EntitySO*> matching;
    for (const EntitySO* item : AllItems)
        if (item && item->OfferedFor(source) && (!accepts || accepts(*item))) matching.push_back(item);
    if (matching.empty()) {
        log.Warning("No items available in ItemsManager for this source.");
        return nullptr;
    }
    return matching[static_cast<std::size_t>(DrawIndex(static_cast<int>(matching.size())))];
}

bool ItemsManager::HasItem(ItemSource source, const Filter& accepts) const {
    for (const EntitySO* item : AllItems)
        if (item && item->OfferedFor(source) && (!accepts || accepts(*item))) return true;
    return false;
}

const EntitySO* ItemsManager::GetRandomItemFromAllowedList(const std::vector<const EntitySO*>& allowedItems) const {
    if (allowedItems.empty()) {
        GetEngine().GetLog().Warning("No allowed items provided to GetRandomItem.");
        return nullptr;
    }
    return allowedItems[static_cast<std::size_t>(DrawIndex(static_cast<int>(allowedItems.size())))];
}

Rarity ItemsManager::GetRandomRarityByLuck(float luck) const {
    const float l = LuckShare(luck);
    const float a = kCommonWeight + kCommonLuck * l;
    const float c = kRareWeight + kRareLuck * l;
    const float b = kEpicWeight + kEpicLuck * l;
    const float d = kLegendaryWeight + kLegendaryLuck * l;
    // Summed in this order: in single precision the total differs from 103 in its last bit for
    // some luck.
    const float total = d + (b + (a + c));
    const float common = a / total * kPercent;
    const float rare = common + c / total * kPercent;
    const float epic = rare + b / total * kPercent;

    engine::Random* random = _random.Get();
    const float roll = random ? random->RangeFloat(0.0f, kPercent) : 0.0f;
    if (roll < common) return Rarity::Common;
    if (roll < rare) return Rarity::Rare;
    if (roll < epic) return Rarity::Epic;
    return Rarity::Legendary;
}
