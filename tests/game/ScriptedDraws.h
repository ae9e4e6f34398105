#pragma once
// A random source for tests of the item draws: RangeInt and RangeFloat hand out scripted
// results in order (then their minimum) and write every draw into a journal as
// "int <min> <max>" or "float <min> <max>"; other draws stay seeded. Built unarmed (armed =
// false), it draws as the seeded source does and journals nothing until a test arms it, so it
// can be given before a scene loads (whose services keep a handle to it) and script only what
// comes after.

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Random.h"

namespace gametest {

class ScriptedDraws : public engine::Random {
public:
    ScriptedDraws(std::vector<int> ints, std::vector<float> floats, bool armedNow = true)
        : armed(armedNow), _ints(std::move(ints)), _floats(std::move(floats)) {}

    // Scripts the draws from now on.
    void Arm(std::vector<int> ints, std::vector<float> floats) {
        armed = true;
        _ints = std::move(ints);
        _floats = std::move(floats);
        _nextInt = _nextFloat = 0;
        journal.clear();
    }

    int RangeInt(int min, int maxExclusive) override {
        if (!armed) return Random::RangeInt(min, maxExclusive);
        journal.push_back("int " + std::to_string(min) + " " + std::to_string(maxExclusive));
        return _nextInt < _ints.size() ? _ints[_nextInt++] : min;
    }
    float RangeFloat(float min, float max) override {
        if (!armed) return Random::RangeFloat(min, max);
        journal.push_back("float " + Number(min) + " " + Number(max));
        return _nextFloat < _floats.size() ? _floats[_nextFloat++] : min;
    }

    bool armed;
    std::vector<std::string> journal;

private:
    static std::string Number(float v) { return std::to_string(static_cast<int>(v)); }

    std::vector<int> _ints;
    std::vector<float> _floats;
    std::size_t _nextInt = 0;
    std::size_t _nextFloat = 0;
};

}  // namespace gametest
