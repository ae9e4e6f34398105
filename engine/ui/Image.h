#pragma once
// A coloured rectangle, or a picture (a PNG file) multiplied by the colour. The picture is read
// and made into a texture only when it is first drawn in a window; headless runs never load it.
// A picture that cannot be loaded is reported once and the rectangle is drawn in the colour.
// Images are not hit-testable unless asked for.

#include <glm/glm.hpp>
#include <string>

#include "engine/ui/Widget.h"

namespace engine {

class Image : public Widget {
public:
    Image() : Widget(false) {}

    const glm::vec4& GetColor() const { return _color; }
    void SetColor(const glm::vec4& color) { _color = color; }
    // Path of a picture file (relative paths start at the interface's picture folder); empty
    // for none.
    const std::string& Picture() const { return _picture; }
    void SetPicture(std::string path) { _picture = std::move(path); }
    bool HasPicture() const { return !_picture.empty(); }
    // Corner rounding of a plain rectangle, in canvas units.
    float Rounding() const { return _rounding; }
    void SetRounding(float rounding) { _rounding = rounding > 0.0f ? rounding : 0.0f; }

    void Paint(UiPainter& painter, glm::vec2 size, const glm::vec4& tint) const override;

protected:
    explicit Image(bool hitTestable) : Widget(hitTestable) {}

private:
    glm::vec4 _color{1.0f};
    std::string _picture;
    float _rounding = 0.0f;
};

}  // namespace engine
