#pragma once
// A text label of the interface: its text and colour. Drawn by the interface renderer.

#include <string>
#include <string_view>

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace engine {

class Text : public Component {
public:
    const std::string& GetText() const { return _text; }
    void SetText(std::string_view text) { _text = text; }
    const glm::vec4& GetColor() const { return _color; }
    void SetColor(const glm::vec4& color) { _color = color; }

private:
    std::string _text;
    glm::vec4 _color{1.0f, 1.0f, 1.0f, 1.0f};
};

}  // namespace engine
