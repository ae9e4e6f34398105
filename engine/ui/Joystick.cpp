/*
 * Turns a captured finger or held keys into a knob offset and a pair of axes. Pointer events go
 * through Follow, which sets the stick and has UpdateAxes derive the axes from it; UpdateFromKeys
 * writes both directly, but gives way while a finger is held. Recenter ends a capture, and Paint
 * only reads the resulting state.
 */
#include "engine/ui/Joystick.h"

#include <algorithm>
#include <cmath>

#include "engine/input/Input.h"
#include "engine/ui/InterfaceSystem.h"
#include "engine/ui/UiPainter.h"

namespace engine {

namespace {
// A snapped axis is on when the direction lies within 67.5 degrees of it (eight sectors).
constexpr float kSnapThreshold = 0.38268343f;  // sin(22.5 degrees)

// The component is compared as a share of the length, so only direction counts: at 20 degrees y is
// 0.34 of the length and gives 0, at 30 degrees it is 0.5 and gives 1.
float Snap(float v, float length) {
    if (length <= 0.0f || std::fabs(v) / length <= kSnapThreshold) return 0.0f;
    return v > 0.0f ? 1.0f : -1.0f;
}
}  // namespace

void Joystick::SetDeadZone(float deadZone) {
    if (std::isfinite(deadZone)) _deadZone = std::clamp(deadZone, 0.0f, 1.0f);
}

float Joystick::RadiusFor(glm::vec2 size) const {
    if (_radius > 0.0f) return _radius;
    return std::max(std::min(size.x, size.y) * 0.5f, 1.0f);
}

void Joystick::UpdateAxes() {
    const float length = glm::length(_stick);
    // The stick is not rescaled past the dead zone: with 0.2 and no snapping, the output jumps
    // from 0 to 0.2 at the edge.
    if (length <= 0.0f || length < _deadZone) {
        _axes = glm::vec2(0.0f);
        return;
    }
    _axes = _stick;
    if (_snapX) _axes.x = Snap(_stick.x, length);
    if (_snapY) _axes.y = Snap(_stick.y, length);
}

void Joystick::Follow(const PointerEvent& e) {
    const float r = RadiusFor(e.rect.Size());
    const glm::vec2 base = e.rect.Center() + _base;
    glm::vec2 stick = (e.local - base) / r;
    const float length = glm::length(stick);
    // A non-finite position leaves the previous stick and axes in force.
    if (!std::isfinite(length)) return;
    if (length > 1.0f) stick /= length;
    _stick = stick;
    UpdateAxes();
}

void Joystick::Recenter() {
    _finger = -1;
    _base = glm::vec2(0.0f);
    _stick = glm::vec2(0.0f);
    _axes = glm::vec2(0.0f);
}

void Joystick::PointerDown(const PointerEvent& e) {
    if (_finger >= 0) return;  // already held by another finger
    _finger = e.fingerId;
    // A floating base lands on the press itself, so Follow yields a zero stick until the finger
    // moves.
    _base = _mode == JoystickMode::Floating ? e.local - e.rect.Center() : glm::vec2(0.0f);
    Follow(e);
}

void Joystick::PointerDrag(const PointerEvent& e) {
    if (e.fingerId == _finger) Follow(e);
}

void Joystick::PointerUp(const PointerEvent& e) {
    if (e.fingerId == _finger) Recenter();
}

void Joystick::PointerCancel(int fingerId) {
    if (fingerId == _finger) Recenter();
}

void Joystick::UpdateFromKeys(const Input& input, bool blocked) {
    if (_finger >= 0) return;
    glm::vec2 keys{0.0f};
    if (_useKeys && !blocked) {
        const auto held = [&input](Key a, Key b) { return input.KeyHeld(a) || input.KeyHeld(b); };
        keys.x = (held(Key::D, Key::Right) ? 1.0f : 0.0f) - (held(Key::A, Key::Left) ? 1.0f : 0.0f);
        keys.y = (held(Key::W, Key::Up) ? 1.0f : 0.0f) - (held(Key::S, Key::Down) ? 1.0f : 0.0f);
    }
    _axes = keys;
    const float length = glm::length(keys);
    // Normalised so that W with D draws the knob at about (0.71, 0.71), on the rim rather than
    // beyond it.
    _stick = length > 0.0f ? keys / length : glm::vec2(0.0f);
}

void Joystick::Paint(UiPainter& painter, glm::vec2 size, const glm::vec4& tint) const {
    const float r = RadiusFor(size);
    // Local coordinates run y down from the top-left.
    const glm::vec2 base = size * 0.5f + glm::vec2(_base.x, -_base.y);
    const glm::vec2 knob = base + glm::vec2(_stick.x, -_stick.y) * r;
    if (_baseColor.a > 0.0f) {
        painter.FillCircle(base, r, _baseColor * tint);
        painter.Ring(base, r, std::max(r * 0.04f, 1.0f), _knobColor * tint);
    }
    if (_knobColor.a > 0.0f) painter.FillCircle(knob, r * 0.4f, _knobColor * tint);
}

void Joystick::OnEnabled() {
    Interface(GetEngine()).Register(*this);
}

void Joystick::OnDisabled() {
    Recenter();
}

}  // namespace engine
