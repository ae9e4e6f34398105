#pragma once
// A button: its object's rect takes presses, and OnClick is raised when a touch (or the mouse)
// that pressed it is released over it. Dragging off and releasing elsewhere, or a cancelled
// touch, does not click. The interface delivers at most one click per frame (a second release
// over a button in the same frame, by another finger, does not click), so handlers run once per
// click.
//
// While pressed (and the pointer is over it) the button and everything beneath it in the
// hierarchy are drawn with the pressed tint. A button that is not interactable still takes
// presses (nothing beneath it gets them) but never clicks, and is drawn with the disabled tint.
// A shortcut key clicks the topmost visible interactable button that has it, unless a modal
// panel is above that button.

#include <glm/glm.hpp>

#include "engine/core/Event.h"
#include "engine/input/Input.h"
#include "engine/ui/Widget.h"

namespace engine {

class Button : public Widget {
public:
    Button() : Widget(true) {}

    ChangeEvent<> OnClick;

    bool IsPressed() const { return _pressFinger >= 0 && _over; }
    // Raises OnClick now (does nothing if not interactable).
    void Click();

    // Colour factors of the button's subtree.
    const glm::vec4& NormalTint() const { return _normalTint; }
    const glm::vec4& PressedTint() const { return _pressedTint; }
    const glm::vec4& DisabledTint() const { return _disabledTint; }
    void SetTints(const glm::vec4& normal, const glm::vec4& pressed, const glm::vec4& disabled);
    glm::vec4 SubtreeTint() const override;

    bool HasShortcut() const { return _hasShortcut; }
    Key Shortcut() const { return _shortcut; }
    void SetShortcut(Key key) {
        _shortcut = key;
        _hasShortcut = true;
    }
    void ClearShortcut() { _hasShortcut = false; }

    void PointerDown(const PointerEvent& e) override;
    void PointerDrag(const PointerEvent& e) override;
    void PointerUp(const PointerEvent& e) override;
    void PointerCancel(int fingerId) override;
    void OnDisabled() override;

private:
    int _pressFinger = -1;
    bool _over = false;
    bool _hasShortcut = false;
    Key _shortcut = Key::Space;
    glm::vec4 _normalTint{1.0f};
    glm::vec4 _pressedTint{0.78f, 0.78f, 0.78f, 1.0f};
    glm::vec4 _disabledTint{0.78f, 0.78f, 0.78f, 0.5f};
};

}  // namespace engine
