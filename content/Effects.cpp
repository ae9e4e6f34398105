/*
 * Turns a static table of particle settings into templates that can be instantiated by name.
 * EffectTemplates walks the table and wraps each row in a template whose factory runs later, when
 * a copy is made: it creates the root object, adds a ParticleEffect and has Configure copy the row
 * into it. The factories hold references to the rows rather than copies, so the table has to
 * outlive the templates.
 */
#include "Effects.h"

#include <cstdint>
#include <glm/glm.hpp>
#include <optional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/ParticleEffect.h"

namespace content {

namespace {

using Shape = engine::ParticleEffect::Shape;
using engine::MinMaxFloat;

// One effect: its name and the particle settings it differs in; the others keep the effect's own
// defaults.
struct EffectPreset {
    const char* name;
    float duration;
    int burstCount;
    float emissionRate;
    MinMaxFloat lifetime;
    MinMaxFloat speed;
    MinMaxFloat size;
    glm::vec4 color;
    glm::vec4 colorAlt;
    float gravity;  // negative: the particles drift up
    Shape shape;
    float shapeRadius;
    // Empty means the preset has no opinion and the component keeps its own value; a number here,
    // even zero, would overwrite it.
    std::optional<float> coneAngle = std::nullopt;
    std::optional<float> endSizeFactor = std::nullopt;
    std::uint32_t seed = 1;
};

// Designated initialisers must follow the order in which EffectPreset declares its fields, so
// moving a field there means moving it in each row. The row order is also the order of the
// templates returned by EffectTemplates.
const EffectPreset kPresets[] = {
    {.name = "EnemyDead",
     .duration = 0.3f,
     .burstCount = 28,
     .emissionRate = 0.0f,
     .lifetime = MinMaxFloat::Range(0.45f, 0.9f),
     .speed = MinMaxFloat::Range(1.5f, 3.5f),
     .size = MinMaxFloat::Range(0.25f, 0.45f),
     .color = {0.62f, 0.30f, 0.82f, 1.0f},
     .colorAlt = {0.24f, 0.12f, 0.34f, 1.0f},
     .gravity = -0.8f,
     .shape = Shape::Sphere,
     .shapeRadius = 0.4f,
     .seed = 11},
    {.name = "HitPlayer",
     .duration = 0.15f,
     .burstCount = 18,
     .emissionRate = 0.0f,
     .lifetime = MinMaxFloat::Range(0.2f, 0.45f),
     .speed = MinMaxFloat::Range(3.0f, 5.5f),
     .size = MinMaxFloat::Range(0.08f, 0.16f),
     .color = {1.0f, 0.22f, 0.18f, 1.0f},
     .colorAlt = {1.0f, 0.62f, 0.25f, 1.0f},
     .gravity = 9.0f,
     .shape = Shape::Sphere,
     .shapeRadius = 0.25f,
     .endSizeFactor = 0.1f,
     .seed = 23},
    {.name = "Heal",
     .duration = 0.6f,
     .burstCount = 8,
     .emissionRate = 30.0f,
     .lifetime = MinMaxFloat::Range(0.6f, 1.0f),
     .speed = MinMaxFloat::Range(0.6f, 1.4f),
     .size = MinMaxFloat::Range(0.12f, 0.22f),
     .color = {0.35f, 0.95f, 0.45f, 1.0f},
     .colorAlt = {0.80f, 1.0f, 0.60f, 1.0f},
     .gravity = -1.5f,
     .shape = Shape::Cone,
     .shapeRadius = 0.5f,
     .coneAngle = 35.0f,
     .seed = 37},
    {.name = "HealVampirism",
     .duration = 0.5f,
     .burstCount = 12,
     .emissionRate = 24.0f,
     .lifetime = MinMaxFloat::Range(0.5f, 0.9f),
     .speed = MinMaxFloat::Range(0.8f, 1.6f),
     .size = MinMaxFloat::Range(0.12f, 0.2f),
     .color = {0.78f, 0.06f, 0.20f, 1.0f},
     .colorAlt = {1.0f, 0.40f, 0.55f, 1.0f},
     .gravity = -1.2f,
     .shape = Shape::Cone,
     .shapeRadius = 0.45f,
     .coneAngle = 30.0f,
     .seed = 41},
};

void Configure(engine::ParticleEffect& fx, const EffectPreset& p) {
    fx.duration = p.duration;
    fx.burstCount = p.burstCount;
    fx.emissionRate = p.emissionRate;
    fx.startLifetime = p.lifetime;
    fx.startSpeed = p.speed;
    fx.startSize = p.size;
    fx.startColor = p.color;
    fx.startColorAlt = p.colorAlt;
    fx.gravity = p.gravity;
    fx.shape = p.shape;
    fx.shapeRadius = p.shapeRadius;
    // Heal sets 35 here, while EnemyDead has no angle and leaves the component's default alone.
    if (p.coneAngle) fx.coneAngle = *p.coneAngle;
    if (p.endSizeFactor) fx.endSizeFactor = *p.endSizeFactor;
    fx.seed = p.seed;
}

// A template whose root object carries one particle effect set up from preset.
engine::Template EffectTemplate(const EffectPreset& preset) {
    // The factory captures the preset by reference and runs after this function has returned. That
    // holds because the rows of kPresets have static storage; a preset built on the stack would
    // dangle.
    return engine::Template(preset.name, [&preset](engine::Scene& scene) -> engine::GameObject& {
        engine::GameObject& root = scene.CreateObject(preset.name);
        Configure(root.AddComponent<engine::ParticleEffect>(), preset);
        return root;
    });
}

}  // namespace

std::vector<engine::Template> EffectTemplates() {
    std::vector<engine::Template> out;
    // Bound by reference on purpose: a by-value loop variable would die while the template's
    // factory still referred to it.
    for (const EffectPreset& preset : kPresets) out.push_back(EffectTemplate(preset));
    return out;
}

}  // namespace content
