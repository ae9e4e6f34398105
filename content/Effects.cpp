#include "Effects.h"

#include <functional>
#include <string>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/ParticleEffect.h"

namespace content {

namespace {

// A template whose root object carries one particle effect set up by configure.
engine::Template EffectTemplate(std::string name, std::function<void(engine::ParticleEffect&)> configure) {
    return engine::Template(name, [name, configure](engine::Scene& scene) -> engine::GameObject& {
        engine::GameObject& root = scene.CreateObject(name);
        engine::ParticleEffect& fx = root.AddComponent<engine::ParticleEffect>();
        configure(fx);
        return root;
    });
}

}  // namespace

engine::Template EnemyDeadEffect() {
    return EffectTemplate("EnemyDead", [](engine::ParticleEffect& fx) {
        fx.duration = 0.3f;
        fx.burstCount = 28;
        fx.emissionRate = 0.0f;
        fx.startLifetime = engine::MinMaxFloat::Range(0.45f, 0.9f);
        fx.startSpeed = engine::MinMaxFloat::Range(1.5f, 3.5f);
        fx.startSize = engine::MinMaxFloat::Range(0.25f, 0.45f);
        fx.startColor = {0.62f, 0.30f, 0.82f, 1.0f};
        fx.startColorAlt = {0.24f, 0.12f, 0.34f, 1.0f};
        fx.gravity = -0.8f;  // the smoke drifts up
        fx.shape = engine::ParticleEffect::Shape::Sphere;
        fx.shapeRadius = 0.4f;
        fx.seed = 11;
    });
}

engine::Template HitPlayerEffect() {
    return EffectTemplate("HitPlayer", [](engine::ParticleEffect& fx) {
        fx.duration = 0.15f;
        fx.burstCount = 18;
        fx.emissionRate = 0.0f;
        fx.startLifetime = engine::MinMaxFloat::Range(0.2f, 0.45f);
        fx.startSpeed = engine::MinMaxFloat::Range(3.0f, 5.5f);
        fx.startSize = engine::MinMaxFloat::Range(0.08f, 0.16f);
        fx.startColor = {1.0f, 0.22f, 0.18f, 1.0f};
        fx.startColorAlt = {1.0f, 0.62f, 0.25f, 1.0f};
        fx.endSizeFactor = 0.1f;
        fx.gravity = 9.0f;
        fx.shape = engine::ParticleEffect::Shape::Sphere;
        fx.shapeRadius = 0.25f;
        fx.seed = 23;
    });
}

engine::Template HealEffect() {
    return EffectTemplate("Heal", [](engine::ParticleEffect& fx) {
        fx.duration = 0.6f;
        fx.burstCount = 8;
        fx.emissionRate = 30.0f;
        fx.startLifetime = engine::MinMaxFloat::Range(0.6f, 1.0f);
        fx.startSpeed = engine::MinMaxFloat::Range(0.6f, 1.4f);
        fx.startSize = engine::MinMaxFloat::Range(0.12f, 0.22f);
        fx.startColor = {0.35f, 0.95f, 0.45f, 1.0f};
        fx.startColorAlt = {0.80f, 1.0f, 0.60f, 1.0f};
        fx.gravity = -1.5f;
        fx.shape = engine::ParticleEffect::Shape::Cone;
        fx.coneAngle = 35.0f;
        fx.shapeRadius = 0.5f;
        fx.seed = 37;
    });
}

engine::Template HealVampirismEffect() {
    return EffectTemplate("HealVampirism", [](engine::ParticleEffect& fx) {
        fx.duration = 0.5f;
        fx.burstCount = 12;
        fx.emissionRate = 24.0f;
        fx.startLifetime = engine::MinMaxFloat::Range(0.5f, 0.9f);
        fx.startSpeed = engine::MinMaxFloat::Range(0.8f, 1.6f);
        fx.startSize = engine::MinMaxFloat::Range(0.12f, 0.2f);
        fx.startColor = {0.78f, 0.06f, 0.20f, 1.0f};
        fx.startColorAlt = {1.0f, 0.40f, 0.55f, 1.0f};
        fx.gravity = -1.2f;
        fx.shape = engine::ParticleEffect::Shape::Cone;
        fx.coneAngle = 30.0f;
        fx.shapeRadius = 0.45f;
        fx.seed = 41;
    });
}

std::vector<engine::Template> EffectTemplates() {
    return {EnemyDeadEffect(), HitPlayerEffect(), HealEffect(), HealVampirismEffect()};
}

}  // namespace content
