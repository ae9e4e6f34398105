#include "Enemies/EnemyReserve.h"

#include <algorithm>

#include "Enemies/EnemyBase.h"

int EnemyReserve::Find(const EnemyBase& enemy) const {
    const auto it = _placeOf.find(&enemy);
    if (it == _placeOf.end()) return -1;
    // An entry left by an enemy destroyed here, whose address a new one now has, is no match.
    return _places[static_cast<std::size_t>(it->second)].Get() == &enemy ? it->second : -1;
}

bool EnemyReserve::Add(EnemyBase& enemy) {
    if (Contains(enemy)) return false;
    int place = 0;
    if (!_freed.empty()) {
        place = _freed.back();
        _freed.pop_back();
        _places[static_cast<std::size_t>(place)] = &enemy;
    } else {
        place = static_cast<int>(_places.size());
        _places.emplace_back(&enemy);
    }
    _placeOf[&enemy] = place;
    _lowestFrom = std::min(_lowestFrom, static_cast<std::size_t>(place));
    ++_count;
    return true;
}

bool EnemyReserve::Remove(const EnemyBase& enemy) {
    const int place = Find(enemy);
    if (place < 0) return false;
    _places[static_cast<std::size_t>(place)].Reset();
    _placeOf.erase(&enemy);
    --_count;
    if (_count == 0) {
        // Every place is forgotten; the next enemy takes the first.
        _places.clear();
        _freed.clear();
        _placeOf.clear();
        _lowestFrom = 0;
    } else {
        _freed.push_back(place);
    }
    return true;
}

EnemyBase* EnemyReserve::Lowest() const {
    for (; _lowestFrom < _places.size(); ++_lowestFrom)
        if (EnemyBase* enemy = _places[_lowestFrom].Get()) return enemy;
    return nullptr;
}
