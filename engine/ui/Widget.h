#pragma once
// Base of the interface's widgets: components on interface objects under a Canvas, drawn in
// hierarchy order (an object before its children, children in order; later ones on top) and
// hidden with their object's active flag or their own enabled flag.
//
// Pointer routing (InterfaceSystem): a press goes to the topmost visible hit-testable widget
// under it; a modal panel takes every press that reaches it, so nothing drawn beneath it gets
// any. The widget that took a press keeps the touch until it ends: it hears the drags and the
// release (or cancel). A widget that is not interactable still takes presses (and so blocks
// what is beneath it) but does nothing with them.

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/ui/UiGeometry.h"

namespace engine {

class UiPainter;

struct PointerEvent {
    int fingerId = 0;
    glm::vec2 screen{0.0f};  // pixels, y up
    glm::vec2 local{0.0f};   // in the widget's own space (canvas units, y up; compare with rect)
    UiRect rect;             // the widget's rect in that space
    bool over = false;       // the pointer is over this widget and nothing above takes it
};

class Widget : public Component {
public:
    bool Interactable() const { return _interactable; }
    void SetInteractable(bool interactable) { _interactable = interactable; }
    // Whether presses can land on this widget.
    bool HitTestable() const { return _hitTestable; }
    void SetHitTestable(bool hitTestable) { _hitTestable = hitTestable; }

    // A modal widget blocks presses to everything drawn beneath it, wherever they land.
    virtual bool IsModal() const { return false; }
    // Whether it is laid out and drawn in its canvas (a label placed in the world is not).
    virtual bool OnCanvas() const { return true; }
    // A colour factor applied to this object's widgets and all widgets beneath it in the
    // hierarchy (a button's press and disabled tints).
    virtual glm::vec4 SubtreeTint() const { return glm::vec4(1.0f); }

    // Draws in local coordinates: x right, y down, origin at the top-left, size canvas units.
    virtual void Paint(UiPainter&, glm::vec2 /*size*/, const glm::vec4& /*tint*/) const {}

    // Called by the interface system. Down comes only while interactable; drags, up and cancel
    // come for every touch the widget took, so it can reset itself.
    virtual void PointerDown(const PointerEvent&) {}
    virtual void PointerDrag(const PointerEvent&) {}
    virtual void PointerUp(const PointerEvent&) {}
    virtual void PointerCancel(int /*fingerId*/) {}

protected:
    explicit Widget(bool hitTestable) : _hitTestable(hitTestable) {}

private:
    bool _interactable = true;
    bool _hitTestable;
};

}  // namespace engine
