#pragma once
// The crowd's reserve of enemies out of play, in numbered places, which decide the order in
// which enemies come back into play:
// - removing an enemy frees its place;
// - an added enemy takes the most recently freed place that is still free, or, when none is,
//   the place after the highest one used so far;
// - when the reserve becomes empty every place is forgotten, and the next enemy takes the first;
// - Lowest() is the enemy in the lowest occupied place.
// So at the start of a run enemies come out in the order they were added, and an enemy that
// comes back takes the place of one that left before it, to be used again before any enemy that
// has never been in play. Each enemy is held at most once; adding a present one or removing an
// absent one changes nothing.
// Adding, removing and finding an enemy take the same time however many are held, and the
// lowest place is found from where the last search stopped, so filling the reserve at the start
// of a run grows in proportion to the enemies made.

#include <cstddef>
#include <unordered_map>
#include <vector>

#include "engine/core/Ref.h"

class EnemyBase;

class EnemyReserve {
public:
    // False when the enemy was already held (or is none).
    bool Add(EnemyBase& enemy);
    // False when the enemy was not held.
    bool Remove(const EnemyBase& enemy);
    bool Contains(const EnemyBase& enemy) const { return Find(enemy) >= 0; }

    // The enemy in the lowest occupied place, or null when the reserve is empty.
    EnemyBase* Lowest() const;
    // The place of an enemy (from 0), or -1 when it is not held.
    int PlaceOf(const EnemyBase& enemy) const { return Find(enemy); }

    std::size_t Count() const { return _count; }
    bool Empty() const { return _count == 0; }

private:
    int Find(const EnemyBase& enemy) const;

    std::vector<engine::Ref<EnemyBase>> _places;  // a freed place holds none
    std::vector<int> _freed;                      // freed places still free, the latest last
    // The place of every enemy held. An enemy destroyed while held keeps its entry, which no
    // longer matches its place (that reads as none), as it does not count as held.
    std::unordered_map<const EnemyBase*, int> _placeOf;
    // No place below this one holds an enemy.
    mutable std::size_t _lowestFrom = 0;
    std::size_t _count = 0;
};
