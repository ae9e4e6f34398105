/*
 * Follows one finger from press to release. _pressFinger is -1 while nothing is held, and _over
 * records whether the held pointer is on the button; both feed the tint, and every way a press can
 * end resets both.
 */
#include "engine/ui/Button.h"

#include "engine/ui/InterfaceSystem.h"

namespace engine {

void Button::SetTints(const glm::vec4& normal, const glm::vec4& pressed, const glm::vec4& disabled) {
    _normalTint = normal;
    _pressedTint = pressed;
    _disabledTint = disabled;
}

glm::vec4 Button::SubtreeTint() const {
    if (!Interactable()) return _disabledTint;
    return IsPressed() ? _pressedTint : _normalTint;
}

void Button::Click() {
    if (Interactable()) OnClick.Invoke();
}

void Button::PointerDown(const PointerEvent& e) {
    if (_pressFinger >= 0) return;  // already held by another finger
    _pressFinger = e.fingerId;
    _over = true;
}

void Button::PointerDrag(const PointerEvent& e) {
    if (e.fingerId == _pressFinger) _over = e.over;
}

void Button::PointerUp(const PointerEvent& e) {
    if (e.fingerId != _pressFinger) return;
    _pressFinger = -1;
    _over = false;
    // TakeClick is tested last, so a release off the button or on a disabled one does not use up
    // the frame's click.
    if (e.over && Interactable() && Interface(GetEngine()).TakeClick()) OnClick.Invoke();
}

void Button::PointerCancel(int fingerId) {
    if (fingerId != _pressFinger) return;
    _pressFinger = -1;
    _over = false;
}

void Button::OnDisabled() {
    _pressFinger = -1;
    _over = false;
}

}  // namespace engine
