#pragma once
// A material: a base colour and named colour properties. The renderer reads the base colour
// (also reachable as the property "_Color") and "_EmissionColor", which is added to the lit
// colour. Renderers share a material until one asks for its own (MeshRenderer::GetMaterial).
// A base colour with alpha below 1 is drawn blended, after the opaque objects.

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include <glm/glm.hpp>

namespace engine {

class Material {
public:
    static constexpr std::string_view kColor = "_Color";
    static constexpr std::string_view kEmissionColor = "_EmissionColor";

    explicit Material(const glm::vec4& color = glm::vec4(1.0f), std::string name = "");
    static std::shared_ptr<Material> Create(const glm::vec4& color, std::string name = "");
    // A copy with every property, named after this one with " (Instance)" added.
    std::shared_ptr<Material> Clone() const;

    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }

    const glm::vec4& Color() const { return _color; }
    void SetColor(const glm::vec4& color) { _color = color; }

    // Named colours. "_Color" is the base colour. An unknown name reads as (0, 0, 0, 0).
    bool HasColor(std::string_view name) const;
    glm::vec4 GetColor(std::string_view name) const;
    void SetColor(std::string_view name, const glm::vec4& color);

    // The emission added to the lit colour (rgb of "_EmissionColor"; black when unset).
    glm::vec3 Emission() const { return glm::vec3(_emissionColor); }
    bool IsTransparent() const { return _color.a < 0.999f; }

private:
    std::string _name;
    glm::vec4 _color;
    std::map<std::string, glm::vec4, std::less<>> _colors;  // the other named colours
    // "_EmissionColor", kept apart: the renderer asks for it for every renderer, and damage
    // flashes write it every frame.
    glm::vec4 _emissionColor{0.0f};
    bool _hasEmission = false;
};

}  // namespace engine
