#include "engine/core/Random.h"

namespace engine {

void Random::SetSeed(std::uint64_t seed) { _state = seed; }

// splitmix64: small, fast and the same everywhere.
std::uint32_t Random::NextU32() {
    std::uint64_t z = (_state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    return static_cast<std::uint32_t>(z >> 32);
}

int Random::RangeInt(int min, int maxExclusive) {
    if (maxExclusive <= min) return min;
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - min);
    const std::uint64_t pick = (static_cast<std::uint64_t>(NextU32()) * span) >> 32;
    return static_cast<int>(static_cast<std::int64_t>(min) + static_cast<std::int64_t>(pick));
}

float Random::Value() {
    // 24 random bits over 2^24 - 1 steps: both 0 and 1 can come out.
    return static_cast<float>(NextU32() >> 8) / 16777215.0f;
}

float Random::RangeFloat(float min, float max) {
    const float r = min + (max - min) * Value();
    // Rounding can carry min + (max - min) a step past max: both ends are included, nothing beyond.
    const float lo = min < max ? min : max;
    const float hi = min < max ? max : min;
    return r < lo ? lo : (r > hi ? hi : r);
}

glm::vec3 Random::InsideUnitSphere() {
    // Drawn one by one: the order of a call's arguments differs between compilers, and the
    // same seed must give the same point everywhere.
    for (;;) {
        const float x = RangeFloat(-1, 1);
        const float y = RangeFloat(-1, 1);
        const float z = RangeFloat(-1, 1);
        const glm::vec3 p(x, y, z);
        if (glm::dot(p, p) <= 1.0f) return p;
    }
}

glm::vec2 Random::InsideUnitCircle() {
    for (;;) {
        const float x = RangeFloat(-1, 1);
        const float y = RangeFloat(-1, 1);
        const glm::vec2 p(x, y);
        if (glm::dot(p, p) <= 1.0f) return p;
    }
}

}  // namespace engine
