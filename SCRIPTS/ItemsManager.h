#pragma once
// The item catalog of the run and its draws: an item for a source (optionally only among the
// items a caller would accept), an item from a list the caller gives, and a rarity weighted by
// the player's luck. Every draw is independent; the catalog is never changed. A draw that has
// nothing to draw from warns and returns none.

#include <functional>
#include <vector>

#include "EntitySO.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Random;
}

class ItemsManager : public engine::Component {
public:
    // Which items a draw may return.
    using Filter = std::function<bool(const EntitySO&)>;

    // The catalog (authored): weapons, scrolls and artifacts; an asset listed twice is twice as
    // likely to be drawn.
    std::vector<const EntitySO*> AllItems;

    void Inject(engine::Container& c) override;

    // A catalog item offered for source, each matching entry equally likely, drawn with one
    // integer. With accepts, only the entries it accepts take part (still one draw). None, with
    // a warning, for an empty catalog or when no entry matches.
    const EntitySO* GetRandomItem(ItemSource source, const Filter& accepts = {}) const;
    // Whether GetRandomItem(source, accepts) would find an item; draws nothing, warns nothing.
    bool HasItem(ItemSource source, const Filter& accepts = {}) const;

    // One element of allowedItems, drawn with one integer; none, with a warning, for an empty
    // list.
    const EntitySO* GetRandomItemFromAllowedList(const std::vector<const EntitySO*>& allowedItems) const;

    // Common, Rare, Epic or Legendary (never Uncommon) from one float draw in [0, 100]; luck of
    // 100 or more is full luck, below 0 (or not a number) none. Luck moves weight from Common to
    // the three better rarities in the ratio 15 : 10 : 5.
    Rarity GetRandomRarityByLuck(float luck) const;

private:
    // An index in [0, count); 0 without a random source.
    int DrawIndex(int count) const;

    engine::Ref<engine::Random> _random;
};
