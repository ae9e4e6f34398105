#pragma once
// The on-screen joystick: a widget on an interface object (on the left of the screen). A touch
// or mouse press inside its rect captures it; dragging moves the knob within its radius of the
// base, and the axes follow the knob: Horizontal (right +) and Vertical (up +), each in [-1, 1],
// the pair never longer than 1. Inside the dead zone (a fraction of the radius) both axes are
// 0; a snapped axis reads -1, 0 or 1 (eight directions). Releasing the touch recentres it.
//
// Fixed: the base sits at the centre of the rect. Floating: the base jumps to where the press
// landed and goes back to the centre on release.
//
// While no touch drags it, WASD and the arrow keys drive it: each axis -1, 0 or 1. A modal
// panel drawn above the joystick blocks the keys as it blocks presses, and a joystick that is
// not interactable ignores both. The interface updates the axes before the frame calls, so
// they are steady for the whole frame.

#include <glm/glm.hpp>

#include "engine/ui/Widget.h"

namespace engine {

class Input;

enum class JoystickMode { Fixed, Floating };

class Joystick : public Widget {
public:
    Joystick() : Widget(true) {}

    float Horizontal() const { return _axes.x; }
    float Vertical() const { return _axes.y; }
    glm::vec2 Direction() const { return _axes; }
    bool IsDragging() const { return _finger >= 0; }

    float DeadZone() const { return _deadZone; }
    // Clamped to [0, 1].
    void SetDeadZone(float deadZone);
    bool SnapX() const { return _snapX; }
    bool SnapY() const { return _snapY; }
    void SetSnap(bool x, bool y) {
        _snapX = x;
        _snapY = y;
    }
    JoystickMode Mode() const { return _mode; }
    void SetMode(JoystickMode mode) { _mode = mode; }
    // Knob travel in canvas units; 0 (the default): half the smaller side of the rect.
    float Radius() const { return _radius; }
    void SetRadius(float radius) { _radius = radius > 0.0f ? radius : 0.0f; }
    bool UsesKeys() const { return _useKeys; }
    void SetUseKeys(bool useKeys) { _useKeys = useKeys; }
    void SetColors(const glm::vec4& base, const glm::vec4& knob) {
        _baseColor = base;
        _knobColor = knob;
    }

    // The interface calls this every frame after routing the touches.
    void UpdateFromKeys(const Input& input, bool blocked);

    void Paint(UiPainter& painter, glm::vec2 size, const glm::vec4& tint) const override;
    void PointerDown(const PointerEvent& e) override;
    void PointerDrag(const PointerEvent& e) override;
    void PointerUp(const PointerEvent& e) override;
    void PointerCancel(int fingerId) override;
    void OnEnabled() override;
    void OnDisabled() override;

private:
    float RadiusFor(glm::vec2 size) const;
    void Follow(const PointerEvent& e);
    void Recenter();
    void UpdateAxes();

    float _deadZone = 0.0f;
    bool _snapX = false;
    bool _snapY = false;
    JoystickMode _mode = JoystickMode::Fixed;
    float _radius = 0.0f;
    bool _useKeys = true;
    glm::vec4 _baseColor{1.0f, 1.0f, 1.0f, 0.25f};
    glm::vec4 _knobColor{1.0f, 1.0f, 1.0f, 0.6f};

    int _finger = -1;
    glm::vec2 _base{0.0f};   // base offset from the rect's centre (canvas units, y up)
    glm::vec2 _stick{0.0f};  // knob offset from the base, in radii (length <= 1)
    glm::vec2 _axes{0.0f};
};

}  // namespace engine
