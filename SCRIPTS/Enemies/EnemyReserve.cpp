/*
 * Keeps enemies in numbered places found by a linear scan; removing one only empties its place and
 * stacks the number, which the next addition pops to refill.
 */
#include "Enemies/EnemyReserve.h"

#include "Enemies/EnemyBase.h"

int EnemyReserve::Find(const EnemyBase& enemy) const {
    for (std::size_t i = 0; i < _places.size(); ++i)
        if (_places[i].Get() == &enemy) return static_cast<int>(i);
    return -1;
}

bool EnemyReserve::Add(EnemyBase& enemy) {
    if (Contains(enemy)) return false;
    if (!_freed.empty()) {
        // With places 0 and 2 freed in that order, the next enemy takes 2.
        const int place = _freed.back();
        _freed.pop_back();
        _places[static_cast<std::size_t>(place)] = &enemy;
    } else {
        _places.emplace_back(&enemy);
    }
    ++_count;
    return true;
}

bool EnemyReserve::Remove(const EnemyBase& enemy) {
    const int place = Find(enemy);
    if (place < 0) return false;
    // The place is emptied rather than erased, because erasing would renumber the places after it
    // and spoil the numbers in _freed.
    _places[static_cast<std::size_t>(place)].Reset();
    --_count;
    if (_count == 0) {
        // Every place is forgotten; the next enemy takes the first.
        _places.clear();
        _freed.clear();
    } else {
        _freed.push_back(place);
    }
    return true;
}

EnemyBase* EnemyReserve::Lowest() const {
    for (const engine::Ref<EnemyBase>& place : _places)
        if (EnemyBase* enemy = place.Get()) return enemy;
    return nullptr;
}
