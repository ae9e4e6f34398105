/*
 * Keeps a value inside a range and maps it to and from a position along a bar. Value changes
 * funnel through Assign, which constrains, stores, updates the fill rect and then notifies.
 * Painting, the fill rect and pointer input share the normalised value, each translating it for
 * the four directions. One finger at a time owns a drag, from its press until release, cancel or
 * disabling.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/UiPainter.h"

namespace engine {

// Accepts a range given in either order, since std::clamp needs its lower bound first. Rounding
// stays within the whole numbers inside the range: for 0.5 to 3.5, a value of 3.5 rounds to 4 and
// is brought back to 3. A range such as 0.2 to 0.8 holds no whole number, so the value is only
// clamped.
float Slider::Constrain(float value) const {
    const float lo = std::min(_min, _max);
    const float hi = std::max(_min, _max);
    const float v = std::clamp(value, lo, hi);
    if (!_wholeNumbers || std::ceil(lo) > std::floor(hi)) return v;
    return std::clamp(std::round(v), std::ceil(lo), std::floor(hi));
}

void Slider::Assign(float value, bool notify) {
    if (!std::isfinite(value)) return;
    const float v = Constrain(value);
    if (v == _value) return;
    _value = v;
    // Done before the event, so a listener sees the new value and a matching fill.
    UpdateFillRect();
    if (notify) OnValueChanged.Invoke(v);
}

void Slider::SetValue(float value) {
    Assign(value, true);
}
void Slider::SetValueWithoutNotify(float value) {
    Assign(value, false);
}

void Slider::SetMin(float min) {
    SetRange(min, _max);
}
void Slider::SetMax(float max) {
    SetRange(_min, max);
}

void Slider::SetRange(float min, float max) {
    if (!std::isfinite(min) || !std::isfinite(max)) return;
    _min = min;
    _max = max;
    Assign(_value, true);
    // Assign returns early when the value itself is unchanged, yet its share of the new range may
    // differ: 5 is half of 0 to 10 but a quarter of 0 to 20.
    UpdateFillRect();
}

void Slider::SetWholeNumbers(bool whole) {
    _wholeNumbers = whole;
    Assign(_value, true);
}

float Slider::NormalizedValue() const {
    if (_max == _min) return 0.0f;
    // Also holds for a reversed range: from 10 down to 0, a value of 7 gives -3 / -10 = 0.3.
    return std::clamp((_value - _min) / (_max - _min), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float t) {
    if (!std::isfinite(t)) return;
    SetValue(_min + (_max - _min) * std::clamp(t, 0.0f, 1.0f));
}

void Slider::SetDirection(SliderDirection direction) {
    _direction = direction;
    UpdateFillRect();
}

void Slider::SetFillRect(RectPlacement* fill) {
    _fillRect = fill;
    UpdateFillRect();
}

void Slider::SetColors(const glm::vec4& background, const glm::vec4& fill, const glm::vec4& handle) {
    _background = background;
    _fill = fill;
    _handle = handle;
}

// Only the anchors are changed, in y-up fractions of the parent. The fill's own size is still
// added to that span, so it matches the filled part exactly only when its size and offset are
// zero.
void Slider::UpdateFillRect() {
    RectPlacement* fill = _fillRect.Get();
    if (!fill) return;
    const float t = NormalizedValue();
    switch (_direction) {
        case SliderDirection::LeftToRight:
            fill->SetAnchors({0.0f, 0.0f}, {t, 1.0f});
            break;
        case SliderDirection::RightToLeft:
            fill->SetAnchors({1.0f - t, 0.0f}, {1.0f, 1.0f});
            break;
        case SliderDirection::BottomToTop:
            fill->SetAnchors({0.0f, 0.0f}, {1.0f, t});
            break;
        case SliderDirection::TopToBottom:
            fill->SetAnchors({0.0f, 1.0f - t}, {1.0f, 1.0f});
            break;
    }
}

void Slider::Paint(UiPainter& painter, glm::vec2 size, const glm::vec4& tint) const {
    // Local coordinates run y down; the filled part in them:
    const float t = NormalizedValue();
    UiRect filled{{0.0f, 0.0f}, size};
    glm::vec2 handle{0.0f};
    switch (_direction) {
        case SliderDirection::LeftToRight:
            filled.max.x = size.x * t;
            handle = {filled.max.x, size.y * 0.5f};
            break;
        case SliderDirection::RightToLeft:
            filled.min.x = size.x * (1.0f - t);
            handle = {filled.min.x, size.y * 0.5f};
            break;
        case SliderDirection::BottomToTop:
            // With y running down, the filled part hangs on to the bottom edge: at t 0.25 in a
            // height of 200 it covers 150 to 200.
            filled.min.y = size.y * (1.0f - t);
            handle = {size.x * 0.5f, filled.min.y};
            break;
        case SliderDirection::TopToBottom:
            filled.max.y = size.y * t;
            handle = {size.x * 0.5f, filled.max.y};
            break;
    }
    if (_background.a > 0.0f) painter.FillRect(UiRect{{0.0f, 0.0f}, size}, _background * tint, 0.0f);
    if (!_fillRect && _fill.a > 0.0f && t > 0.0f) painter.FillRect(filled, _fill * tint, 0.0f);
    if (_showHandle && Interactable() && _handle.a > 0.0f) {
        const bool horizontal =
            _direction == SliderDirection::LeftToRight || _direction == SliderDirection::RightToLeft;
        // The radius is 0.75 of the bar's thickness, so the handle is half as thick again as the
        // bar.
        painter.FillCircle(handle, (horizontal ? size.y : size.x) * 0.75f, _handle * tint);
    }
}

void Slider::SetFromPointer(const PointerEvent& e) {
    const glm::vec2 size = e.rect.Size();
    const glm::vec2 at = e.local - e.rect.min;  // y up inside the rect
    float t = 0.0f;
    switch (_direction) {
        case SliderDirection::LeftToRight:
            t = size.x > 0.0f ? at.x / size.x : 0.0f;
            break;
        case SliderDirection::RightToLeft:
            t = size.x > 0.0f ? 1.0f - at.x / size.x : 0.0f;
            break;
        case SliderDirection::BottomToTop:
            t = size.y > 0.0f ? at.y / size.y : 0.0f;
            break;
        case SliderDirection::TopToBottom:
            t = size.y > 0.0f ? 1.0f - at.y / size.y : 0.0f;
            break;
    }
    // A drag beyond either end gives t outside 0..1, which is clamped there to the nearest end.
    SetNormalizedValue(t);
}

void Slider::PointerDown(const PointerEvent& e) {
    if (_dragFinger >= 0) return;
    _dragFinger = e.fingerId;
    SetFromPointer(e);
}

void Slider::PointerDrag(const PointerEvent& e) {
    if (e.fingerId != _dragFinger) return;
    // The finger keeps its capture while the slider is not interactable, so dragging resumes if
    // that changes before release.
    if (Interactable()) SetFromPointer(e);
}

void Slider::PointerUp(const PointerEvent& e) {
    if (e.fingerId != _dragFinger) return;
    if (Interactable()) SetFromPointer(e);
    // Released even when not interactable; a finger id left here would make PointerDown refuse
    // later presses.
    _dragFinger = -1;
}

// Ends the drag but keeps the value reached so far.
void Slider::PointerCancel(int fingerId) {
    if (fingerId == _dragFinger) _dragFinger = -1;
}

void Slider::OnDisabled() {
    _dragFinger = -1;
}

}  // namespace engine
