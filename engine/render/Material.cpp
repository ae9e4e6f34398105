/*
 * Routes each colour by name to one place: the two built-in names to their own fields, other names
 * to a map, so reads and writes agree.
 */
#include "engine/render/Material.h"

namespace engine {

Material::Material(const glm::vec4& color, std::string name) : _name(std::move(name)), _color(color) {}

std::shared_ptr<Material> Material::Create(const glm::vec4& color, std::string name) {
    return std::make_shared<Material>(color, std::move(name));
}

std::shared_ptr<Material> Material::Clone() const {
    auto copy = std::make_shared<Material>(*this);
    // Cloning a clone adds the suffix again: "A" becomes "A (Instance) (Instance)".
    copy->_name = _name + " (Instance)";
    return copy;
}

bool Material::HasColor(std::string_view name) const {
    if (name == kColor) return true;
    // Tests the flag, not the value, so emission explicitly set to black still counts as present.
    if (name == kEmissionColor) return _hasEmission;
    return _colors.find(name) != _colors.end();
}

glm::vec4 Material::GetColor(std::string_view name) const {
    if (name == kColor) return _color;
    if (name == kEmissionColor) return _emissionColor;  // (0, 0, 0, 0) until set
    auto it = _colors.find(name);
    return it == _colors.end() ? glm::vec4(0.0f) : it->second;
}

void Material::SetColor(std::string_view name, const glm::vec4& color) {
    if (name == kColor) {
        _color = color;
    } else if (name == kEmissionColor) {
        _emissionColor = color;
        _hasEmission = true;
    } else if (auto it = _colors.find(name); it == _colors.end()) {
        // The map's transparent std::less<> lets find take the string_view directly; a std::string
        // key is built only on first insertion.
        _colors.emplace(std::string(name), color);
    } else {
        it->second = color;
    }
}


}  // namespace engine
