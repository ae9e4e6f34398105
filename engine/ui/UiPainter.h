#pragma once
// What the interface draws with. The interface system walks the visible widgets in draw order
// and, for each, calls BeginElement, the widget's painting, then EndElement. Between the two,
// coordinates are the element's local ones: x right, y down, canvas units, origin at the
// top-left of the element's rect. toScreen maps them to screen pixels (y up), scale, rotation
// and all; a painter applies it to whatever it draws.
//
// The window's painter draws through ImGui's draw lists; tests record the calls.

#include <glm/glm.hpp>
#include <string>
#include <string_view>

#include "engine/ui/UiGeometry.h"

namespace engine {

class Component;

enum class TextAlign { Left, Center, Right };
enum class TextVAlign { Top, Middle, Bottom };

struct TextStyle {
    float size = 24.0f;  // line height in local units
    glm::vec4 color{1.0f};
    TextAlign align = TextAlign::Center;
    TextVAlign verticalAlign = TextVAlign::Middle;
    bool wrap = false;  // break lines at the rect's width
};

class UiPainter {
public:
    virtual ~UiPainter() = default;

    virtual void BeginElement(const Component& widget, const UiAffine& toScreen) = 0;
    virtual void EndElement() = 0;

    virtual void FillRect(const UiRect& rect, const glm::vec4& color, float rounding) = 0;
    // A picture file stretched over rect and multiplied by color; a painter that cannot show
    // it fills the rect with color instead.
    virtual void Picture(const UiRect& rect, const std::string& path, const glm::vec4& color) = 0;
    virtual void FillCircle(glm::vec2 center, float radius, const glm::vec4& color) = 0;
    virtual void Ring(glm::vec2 center, float radius, float thickness, const glm::vec4& color) = 0;
    // Lines split at '\n' (and, with wrap, at the rect's width), each aligned in rect.
    virtual void Text(const UiRect& rect, std::string_view text, const TextStyle& style) = 0;
};

}  // namespace engine
