/*
 * Inverts 2D affine maps and measures how much they scale, both by way of the determinant of the
 * linear part.
 */
#include "engine/ui/UiGeometry.h"

#include <cmath>

namespace engine {

bool UiAffine::Invert(UiAffine& out) const {
    const float det = glm::determinant(linear);
    if (!std::isfinite(det) || std::fabs(det) < 1e-12f) return false;
    const glm::mat2 inv = glm::inverse(linear);
    out.linear = inv;
    // Solving q = L p + o for p gives inv q - inv o, hence this offset.
    out.offset = -(inv * offset);
    return true;
}

float UiAffine::LengthScale() const {
    return std::sqrt(std::fabs(glm::determinant(linear)));
}

}  // namespace engine
