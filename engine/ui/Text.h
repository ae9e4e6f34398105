#pragma once
// A text label of the interface: text, colour, size and alignment inside its rect.
//
// A world-placed label is drawn at the screen point where its object's world position
// projects through the main camera (beneath every canvas, hidden when the point is behind the
// camera), sized like a canvas laid out for a screen WorldLabelReferenceHeight pixels high and
// scaled by its object's local scale; its rect (if it has a RectPlacement, its size) is
// placed with the pivot at that point. Labels are not hit-testable.

#include <glm/glm.hpp>
#include <string>
#include <string_view>

#include "engine/ui/UiPainter.h"
#include "engine/ui/Widget.h"

namespace engine {

class Text : public Widget {
public:
    Text() : Widget(false) {}

    const std::string& GetText() const { return _text; }
    void SetText(std::string_view text) { _text = text; }
    const glm::vec4& GetColor() const { return _style.color; }
    void SetColor(const glm::vec4& color) { _style.color = color; }
    // Line height in canvas units; values that are not positive are ignored.
    float Size() const { return _style.size; }
    void SetSize(float size);
    TextAlign Align() const { return _style.align; }
    TextVAlign VerticalAlign() const { return _style.verticalAlign; }
    void SetAlignment(TextAlign align, TextVAlign verticalAlign) {
        _style.align = align;
        _style.verticalAlign = verticalAlign;
    }
    bool Wrap() const { return _style.wrap; }
    void SetWrap(bool wrap) { _style.wrap = wrap; }
    const TextStyle& Style() const { return _style; }

    bool WorldPlaced() const { return _worldPlaced; }
    void SetWorldPlaced(bool worldPlaced);
    bool OnCanvas() const override { return !_worldPlaced; }

    void Paint(UiPainter& painter, glm::vec2 size, const glm::vec4& tint) const override;
    void OnEnabled() override;
    void OnDisabled() override;

private:
    std::string _text;
    TextStyle _style;
    bool _worldPlaced = false;
    bool _listed = false;  // among the interface's world-placed labels (it keeps them until they go)
};

}  // namespace engine
