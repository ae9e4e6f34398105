/*
 * Paints a picture or a plain rectangle in the image's colour times the tint, skipping fully
 * transparent results; rounding affects only the rectangle.
 */
#include "engine/ui/Image.h"

#include "engine/ui/UiPainter.h"

namespace engine {

void Image::Paint(UiPainter& painter, glm::vec2 size, const glm::vec4& tint) const {
    const glm::vec4 color = _color * tint;
    if (color.a <= 0.0f) return;
    const UiRect rect{{0.0f, 0.0f}, size};
    if (HasPicture()) {
        painter.Picture(rect, _picture, color);
    } else {
        painter.FillRect(rect, color, _rounding);
    }
}

}  // namespace engine
