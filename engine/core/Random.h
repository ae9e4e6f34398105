#pragma once
// The random source: one seeded service. The same seed gives the same sequence on every
// machine (no standard-library distributions are used).
//   RangeInt(min, max): an integer in [min, max), max excluded; min when max <= min.
//   RangeFloat(min, max) and Value(): floats with both ends included.
// Methods are virtual so that a test can script the draws. Components receive it through
// injection (it is bound in every scene's container); a weak handle to it reads as none once a
// test has replaced it.

#include <cstdint>

#include <glm/glm.hpp>

#include "engine/core/Ref.h"

namespace engine {

class Random : public Lifetime {
public:
    explicit Random(std::uint64_t seed = 1) { SetSeed(seed); }
    virtual ~Random() = default;

    void SetSeed(std::uint64_t seed);

    virtual int RangeInt(int min, int maxExclusive);
    virtual float RangeFloat(float min, float max);
    virtual float Value();  // [0, 1]
    virtual glm::vec3 InsideUnitSphere();
    virtual glm::vec2 InsideUnitCircle();

protected:
    std::uint32_t NextU32();

private:
    std::uint64_t _state = 0;
};

}  // namespace engine
