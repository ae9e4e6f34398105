/*
 * Works out how many pixels a canvas unit covers. The setters drop unusable values and keep the
 * previous ones, so ScaleFor can divide by the reference size and take logarithms without checks
 * of its own.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/InterfaceSystem.h"

namespace engine {

void Canvas::SetReferenceResolution(glm::vec2 size) {
    if (std::isfinite(size.x) && std::isfinite(size.y) && size.x >= 1.0f && size.y >= 1.0f) _reference = size;
}

void Canvas::SetMatch(float match) {
    if (std::isfinite(match)) _match = std::clamp(match, 0.0f, 1.0f);
}

void Canvas::SetScaleFactor(float factor) {
    if (std::isfinite(factor) && factor > 0.0f) _scaleFactor = factor;
}

float Canvas::ScaleFor(glm::vec2 screenSize) const {
    if (_mode == CanvasScaleMode::ConstantPixelSize) return _scaleFactor;
    const float w = std::max(screenSize.x, 1.0f);
    const float h = std::max(screenSize.y, 1.0f);
    if (_mode == CanvasScaleMode::ExpandFromReference) return std::min(w / _reference.x, h / _reference.y);
    const float byWidth = std::log2(w / _reference.x);
    const float byHeight = std::log2(h / _reference.y);
    // With reference 1280x720, screen 2560x720 and match 0.5, the logs are 1 and 0, so the scale
    // is 2^0.5, about 1.41.
    return std::exp2(byWidth + (byHeight - byWidth) * _match);
}

void Canvas::OnEnabled() {
    Interface(GetEngine()).Register(*this);
}

}  // namespace engine
