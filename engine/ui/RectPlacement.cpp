/*
 * Stores an element's placement and derives its rect from the parent's. The setters drop
 * non-finite and unchanged values, so setting the same value every frame does not touch the
 * layout; Place and Stretch go through them. RectIn computes the rect afresh on each call and
 * keeps nothing.
 */
#include "engine/ui/RectPlacement.h"

#include <cmath>

#include "engine/core/Engine.h"

namespace engine {

namespace {
bool Finite(glm::vec2 v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}
}  // namespace

void RectPlacement::Changed() {
    if (Attached()) GetEngine().TouchLayout(gameObject());
}

void RectPlacement::SetAnchorMin(glm::vec2 v) {
    if (!Finite(v) || v == _anchorMin) return;
    _anchorMin = v;
    Changed();
}
void RectPlacement::SetAnchorMax(glm::vec2 v) {
    if (!Finite(v) || v == _anchorMax) return;
    _anchorMax = v;
    Changed();
}
void RectPlacement::SetAnchors(glm::vec2 min, glm::vec2 max) {
    SetAnchorMin(min);
    SetAnchorMax(max);
}
void RectPlacement::SetPivot(glm::vec2 v) {
    if (!Finite(v) || v == _pivot) return;
    _pivot = v;
    Changed();
}
void RectPlacement::SetAnchoredPosition(glm::vec2 v) {
    if (!Finite(v) || v == _anchoredPosition) return;
    _anchoredPosition = v;
    Changed();
}
void RectPlacement::SetSize(glm::vec2 v) {
    if (!Finite(v) || v == _size) return;
    _size = v;
    Changed();
}

void RectPlacement::Place(glm::vec2 anchorAndPivot, glm::vec2 size, glm::vec2 offset) {
    SetAnchors(anchorAndPivot, anchorAndPivot);
    SetPivot(anchorAndPivot);
    SetSize(size);
    SetAnchoredPosition(offset);
}

void RectPlacement::Stretch(float left, float bottom, float right, float top) {
    SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    SetPivot({0.5f, 0.5f});
    // The margins become a negative size and a shift of the centre. In a parent spanning 0 to 200,
    // left 10 and right 30 give size -40 and position -10: a width of 160 around 90, so 10 to 170.
    SetSize({-(left + right), -(bottom + top)});
    SetAnchoredPosition({(left - right) * 0.5f, (bottom - top) * 0.5f});
}

UiRect RectPlacement::RectIn(const UiRect& parent) const {
    return Compute(parent, _anchorMin, _anchorMax, _pivot, _anchoredPosition, _size);
}

UiRect RectPlacement::Compute(const UiRect& parent, glm::vec2 anchorMin, glm::vec2 anchorMax, glm::vec2 pivot,
                              glm::vec2 anchoredPosition, glm::vec2 size) {
    const glm::vec2 lo = parent.min + anchorMin * parent.Size();
    const glm::vec2 hi = parent.min + anchorMax * parent.Size();
    const glm::vec2 extent = (hi - lo) + size;
    const glm::vec2 pivotPoint = lo + (hi - lo) * pivot + anchoredPosition;
    // Stepping back by the pivot's share of the extent keeps the pivot point in place when the
    // size changes: with pivot 0 the element grows right and up.
    const glm::vec2 min = pivotPoint - pivot * extent;
    return {min, min + extent};
}

}  // namespace engine
