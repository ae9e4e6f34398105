#pragma once
// Where an interface element sits inside its parent's rect (canvas units, y up).
//
// The anchors are fractions of the parent's rect (0,0 = bottom-left, 1,1 = top-right). The
// element's width is the span between anchorMin.x and anchorMax.x plus size.x (so with both
// anchors at one point, size is the element's size), likewise its height. The pivot is a
// fraction of the element's own rect; it sits at the anchors' reference point (anchorMin + pivot
// x the span between the anchors) moved by anchoredPosition.
//
// The scene object's local scale and its rotation about the view axis apply around the pivot,
// and to its children, when the element is drawn and hit-tested (tweens punch and spin buttons
// through them). The object's local position plays no part in interface layout.
// An interface object without a RectPlacement fills its parent's rect.

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/ui/UiGeometry.h"

namespace engine {

class RectPlacement : public Component {
public:
    const glm::vec2& AnchorMin() const { return _anchorMin; }
    const glm::vec2& AnchorMax() const { return _anchorMax; }
    const glm::vec2& Pivot() const { return _pivot; }
    const glm::vec2& AnchoredPosition() const { return _anchoredPosition; }
    const glm::vec2& Size() const { return _size; }
    // Non-finite values are ignored.
    void SetAnchorMin(glm::vec2 v);
    void SetAnchorMax(glm::vec2 v);
    void SetAnchors(glm::vec2 min, glm::vec2 max);
    void SetPivot(glm::vec2 v);
    void SetAnchoredPosition(glm::vec2 v);
    void SetSize(glm::vec2 v);
    // Anchors and pivot at one point of the parent (e.g. (0,1) for the top-left corner), the
    // element of the given size moved by offset from it.
    void Place(glm::vec2 anchorAndPivot, glm::vec2 size, glm::vec2 offset = glm::vec2(0.0f));
    // Stretched over the parent, inset by the given margins.
    void Stretch(float left = 0.0f, float bottom = 0.0f, float right = 0.0f, float top = 0.0f);

    // The element's rect in its parent's space, for the parent's rect.
    UiRect RectIn(const UiRect& parent) const;
    static UiRect Compute(const UiRect& parent, glm::vec2 anchorMin, glm::vec2 anchorMax, glm::vec2 pivot,
                          glm::vec2 anchoredPosition, glm::vec2 size);

private:
    // Its rect changed: the interface's kept layout works it out again.
    void Changed();

    glm::vec2 _anchorMin{0.5f};
    glm::vec2 _anchorMax{0.5f};
    glm::vec2 _pivot{0.5f};
    glm::vec2 _anchoredPosition{0.0f};
    glm::vec2 _size{100.0f};
};

}  // namespace engine
