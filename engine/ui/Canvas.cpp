/*
 * Holds the settings that size a screen interface and turns a screen size into pixels per canvas
 * unit. The setters for sizes and factors drop unusable values, store the rest and report the
 * change to the engine only while the canvas is attached.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/ui/InterfaceSystem.h"

namespace engine {

void Canvas::Changed() {
    if (Attached()) GetEngine().TouchLayout(gameObject());
}

void Canvas::SetScaleMode(CanvasScaleMode mode) {
    _mode = mode;
    Changed();
}

void Canvas::SetReferenceResolution(glm::vec2 size) {
    if (!std::isfinite(size.x) || !std::isfinite(size.y) || size.x < 1.0f || size.y < 1.0f) return;
    _reference = size;
    Changed();
}

void Canvas::SetMatch(float match) {
    if (!std::isfinite(match)) return;
    _match = std::clamp(match, 0.0f, 1.0f);
    Changed();
}

void Canvas::SetScaleFactor(float factor) {
    if (!std::isfinite(factor) || factor <= 0.0f) return;
    _scaleFactor = factor;
    Changed();
}

void Canvas::SetSortOrder(int order) {
    if (order == _sortOrder) return;
    _sortOrder = order;
    // The canvases' order: the whole layout is worked out again.
    if (Attached()) GetEngine().TouchLayoutShape();
}

float Canvas::ScaleFor(glm::vec2 screenSize) const {
    if (_mode == CanvasScaleMode::ConstantPixelSize) return _scaleFactor;
    const float w = std::max(screenSize.x, 1.0f);
    const float h = std::max(screenSize.y, 1.0f);
    if (_mode == CanvasScaleMode::ExpandFromReference) return std::min(w / _reference.x, h / _reference.y);
    // Blending logarithms lets doubling and halving cancel out: with reference 1280x720 and match
    // 0.5, a 2560x360 screen gives 1 and -1, so the scale is 2^0 = 1. The floor of 1 pixel above
    // keeps both logarithms finite.
    const float byWidth = std::log2(w / _reference.x);
    const float byHeight = std::log2(h / _reference.y);
    return std::exp2(byWidth + (byHeight - byWidth) * _match);
}

void Canvas::OnEnabled() {
    Interface(GetEngine()).Register(*this);
}

}  // namespace engine
