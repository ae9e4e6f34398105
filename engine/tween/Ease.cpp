/*
 * Computes the easing curves as plain functions of progress, with no state. The two ends are
 * settled before the switch, so the formulas only see values strictly between 0 and 1.
 */
#include "engine/tween/Ease.h"

#include <cmath>

#include "engine/math/Math.h"

namespace engine {

float EaseAt(Ease ease, float t) {
    // Written as a negation so that NaN, for which each comparison is false, also lands here.
    if (!(t > 0.0f)) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    constexpr float c1 = kBackOvershoot;
    constexpr float c2 = kBackOvershoot * 1.525f;
    constexpr float c3 = kBackOvershoot + 1.0f;
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return t * (2.0f - t);
        case Ease::InOutQuad: {
            if (t < 0.5f) return 2.0f * t * t;
            // The second half mirrors the first: 0.25 gives 0.125, and 0.75 gives u = 0.5 and 1 -
            // 0.125 = 0.875.
            const float u = 2.0f - 2.0f * t;
            return 1.0f - u * u * 0.5f;
        }
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic: {
            const float u = 1.0f - t;
            return 1.0f - u * u * u;
        }
        case Ease::InOutCubic: {
            if (t < 0.5f) return 4.0f * t * t * t;
            const float u = 2.0f - 2.0f * t;
            return 1.0f - u * u * u * 0.5f;
        }
        case Ease::InSine:
            return 1.0f - std::cos(t * math::kPi * 0.5f);
        case Ease::OutSine:
            return std::sin(t * math::kPi * 0.5f);
        case Ease::InOutSine:
            return 0.5f - 0.5f * std::cos(math::kPi * t);
        case Ease::InBack:
            // The square outweighs the cube early on: at 0.5 this is about 0.338 - 0.425 = -0.088.
            return c3 * t * t * t - c1 * t * t;
        case Ease::OutBack: {
            const float u = t - 1.0f;
            return 1.0f + c3 * u * u * u + c1 * u * u;
        }
        case Ease::InOutBack: {
            if (t < 0.5f) {
                const float u = 2.0f * t;
                return u * u * ((c2 + 1.0f) * u - c2) * 0.5f;
            }
            // Runs from -1 to 0. Both halves give 0.5 at the middle, so the curve has no jump
            // there.
            const float u = 2.0f * t - 2.0f;
            return (u * u * ((c2 + 1.0f) * u + c2) + 2.0f) * 0.5f;
        }
    }
    return t;
}

}  // namespace engine
