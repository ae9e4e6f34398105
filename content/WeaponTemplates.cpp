/*
 * Turns two constant tables of looks into templates, each a name with a function that builds the
 * object in the scene it is given. WeaponTemplates makes the bullets first, because Weapon
 * searches them by name and stores the match inside its own function. Building a weapon then
 * creates a root, a Model child made of primitives, the weapon component, and the link to its
 * asset from the scene's library. WeaponModelTemplates reuses the weapon table and the Model step
 * but stops there, so both kinds of template show the same shapes.
 */
#include "WeaponTemplates.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <string>

#include "AssetLibrary.h"
#include "Weapons/MeleeWeapon.h"
#include "Weapons/RangeWeapon.h"
#include "Weapons/SampleBullet.h"
#include "Weapons/WeaponSO.h"
#include "engine/container/Container.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEffect.h"

namespace content {

namespace {

using engine::PrimitiveType;

// One primitive of a model, placed in the model's space.
struct ModelPart {
    PrimitiveType type;
    glm::vec3 position;
    glm::vec3 scale;
    glm::vec3 eulerDegrees;
    glm::vec4 color;
    // Red, green and blue of the glow; zero leaves the material's emission colour unset.
    glm::vec3 emission{0.0f};
};

// A bullet is a single part hung on a root object; a ranged WeaponLook refers to it by name.
struct BulletLook {
    const char* name;
    float speed;  // units per second
    ModelPart part;
};

enum class Kind { Melee, Ranged };

struct WeaponLook {
    const char* name;
    Kind kind;
    // Must match a name in kBullets exactly; with no match the weapon would be built with an empty
    // template. Null for melee weapons.
    const char* bullet;  // ranged weapons
    // Moves the Model child as a whole; the part positions stay relative to it.
    glm::vec3 offset;    // where the model stands beside the character
    std::vector<ModelPart> parts;
    // Read for melee weapons only, so the ranged entries leave it out.
    glm::vec4 swingColor{1.0f};
};

const glm::vec4 kBone(0.93f, 0.90f, 0.80f, 1.0f);
const glm::vec4 kWood(0.45f, 0.30f, 0.16f, 1.0f);
const glm::vec4 kReed(0.52f, 0.62f, 0.30f, 1.0f);
const glm::vec4 kSteel(0.62f, 0.66f, 0.70f, 1.0f);
const glm::vec4 kThorn(0.34f, 0.26f, 0.14f, 1.0f);

// The thorn's turn of 90 degrees about x lays the cone's y axis along z.
const BulletLook kBullets[] = {
    {"ThornBullet",
     14.0f,
     {PrimitiveType::Cone,
      glm::vec3(0.0f),
      {0.12f, 0.35f, 0.12f},
      {90.0f, 0.0f, 0.0f},
      kThorn,
      {0.5f, 0.4f, 0.1f}}},
    {"WispBullet",
     10.0f,
     {PrimitiveType::Sphere,
      glm::vec3(0.0f),
      glm::vec3(0.22f),
      glm::vec3(0.0f),
      {0.70f, 1.0f, 0.85f, 1.0f},
      {0.4f, 0.9f, 0.6f}}},
};

// Parts that must meet are placed to suit their angles. The spear's shaft is tilted 60 degrees
// about x, so a point 0.7 along it lies at (0, 0.7 cos 60, 0.7 sin 60) = (0, 0.35, 0.61), which is
// where the tip stands, with the same tilt. A change of tilt or length means working out the tip
// again.
const WeaponLook kWeapons[] = {
    {"QuillBladeWeapon",
     Kind::Melee,
     nullptr,
     {0.55f, 0.0f, 0.25f},
     {{PrimitiveType::Box, {0.0f, 0.0f, 0.35f}, {0.06f, 0.04f, 0.8f}, glm::vec3(0.0f), kBone},
      {PrimitiveType::Box, {0.0f, 0.0f, -0.08f}, {0.22f, 0.05f, 0.06f}, glm::vec3(0.0f), kWood}},
     {1.0f, 0.95f, 0.8f, 1.0f}},
    {"ReedScytheWeapon",
     Kind::Melee,
     nullptr,
     {-0.55f, 0.0f, 0.2f},
     {{PrimitiveType::Cylinder, {0.0f, 0.1f, 0.0f}, {0.05f, 0.55f, 0.05f}, glm::vec3(0.0f), kReed},
      {PrimitiveType::Box, {0.0f, 0.62f, 0.22f}, {0.03f, 0.08f, 0.5f}, {-20.0f, 0.0f, 0.0f}, kSteel}},
     {0.8f, 1.0f, 0.6f, 1.0f}},
    {"HeronSpearWeapon",
     Kind::Melee,
     nullptr,
     {0.4f, 0.45f, -0.3f},
     {{PrimitiveType::Cylinder, glm::vec3(0.0f), {0.04f, 0.7f, 0.04f}, {60.0f, 0.0f, 0.0f}, kWood},
      {PrimitiveType::Cone, {0.0f, 0.35f, 0.61f}, {0.09f, 0.25f, 0.09f}, {60.0f, 0.0f, 0.0f}, kSteel}},
     {0.85f, 0.9f, 1.0f, 1.0f}},
    {"ThornSlingWeapon",
     Kind::Ranged,
     "ThornBullet",
     {-0.45f, 0.45f, -0.25f},
     {{PrimitiveType::Cylinder, glm::vec3(0.0f), {0.04f, 0.2f, 0.04f}, glm::vec3(0.0f), kWood},
      {PrimitiveType::Cylinder, {-0.08f, 0.24f, 0.0f}, {0.03f, 0.14f, 0.03f}, {0.0f, 0.0f, 30.0f}, kWood},
      {PrimitiveType::Cylinder, {0.08f, 0.24f, 0.0f}, {0.03f, 0.14f, 0.03f}, {0.0f, 0.0f, -30.0f}, kWood}}},
    {"MarshWandWeapon",
     Kind::Ranged,
     "WispBullet",
     {0.0f, 0.95f, -0.35f},
     {{PrimitiveType::Cylinder, glm::vec3(0.0f), {0.035f, 0.22f, 0.035f}, glm::vec3(0.0f), kWood},
      {PrimitiveType::Sphere,
       {0.0f, 0.26f, 0.0f},
       glm::vec3(0.16f),
       glm::vec3(0.0f),
       {0.7f, 1.0f, 0.85f, 1.0f},
       {0.3f, 0.7f, 0.45f}}}},
};

void AddPart(engine::Scene& scene, engine::Transform& parent, const ModelPart& part) {
    engine::GameObject& o = scene.CreateObject("Part", &parent);
    o.transform().SetLocalPosition(part.position);
    o.transform().SetLocalEulerAngles(part.eulerDegrees);
    o.transform().SetLocalScale(part.scale);
    auto material = engine::Material::Create(part.color);
    if (part.emission != glm::vec3(0.0f))
        material->SetColor(engine::Material::kEmissionColor, glm::vec4(part.emission, 1.0f));
    o.AddComponent<engine::MeshRenderer>(engine::Mesh::Primitive(part.type), material);
}

engine::Template Bullet(const BulletLook& look) {
    return engine::Template(look.name, [look](engine::Scene& scene) -> engine::GameObject& {
        engine::GameObject& o = scene.CreateObject(look.name);
        o.AddComponent<SampleBullet>()._MoveSpeed = look.speed;
        AddPart(scene, o.transform(), look.part);
        return o;
    });
}

// A short burst of motes thrown forward along the swing.
engine::ParticleEffect& Swing(engine::GameObject& object, const glm::vec4& color) {
    engine::ParticleEffect& fx = object.AddComponent<engine::ParticleEffect>();
    fx.duration = 0.1f;
    fx.burstCount = 14;
    // With no steady emission, one play gives just the 14 motes of the burst. At 4 to 7 units per
    // second for 0.15 to 0.3 seconds, and without gravity, they travel about 0.6 to 2.1 units.
    fx.emissionRate = 0.0f;
    fx.startLifetime = engine::MinMaxFloat::Range(0.15f, 0.3f);
    fx.startSpeed = engine::MinMaxFloat::Range(4.0f, 7.0f);
    fx.startSize = engine::MinMaxFloat::Range(0.08f, 0.16f);
    fx.startColor = color;
    fx.startColorAlt = glm::vec4(1.0f);
    fx.gravity = 0.0f;
    fx.shape = engine::ParticleEffect::Shape::Cone;
    fx.coneAngle = 25.0f;
    fx.shapeRadius = 0.2f;
    fx.seed = 23;
    return fx;
}

// The weapon asset that names the template, from the scene's library; null when none or
// several do (the inventory then gives the weapon the asset it was made for).
const WeaponSO* DefinitionNaming(engine::Scene& scene, const std::string& templateName) {
    const engine::Container& container = scene.GetContainer();
    // A scene without a library still gets its weapons; they only start with a null definition.
    if (!container.IsBound<AssetLibrary>()) return nullptr;
    const WeaponSO* found = nullptr;
    for (const WeaponSO* w : container.Resolve<AssetLibrary>()->All<WeaponSO>()) {
        if (w->WeaponTemplate.Name() != templateName) continue;
        if (found) return nullptr;
        found = w;
    }
    return found;
}

// The weapon's model, at its parent's origin.
engine::GameObject& Model(engine::Scene& scene, engine::Transform& parent, const WeaponLook& look) {
    engine::GameObject& model = scene.CreateObject("Model", &parent);
    for (const ModelPart& part : look.parts) AddPart(scene, model.transform(), part);
    return model;
}

engine::Template Weapon(const WeaponLook& look, const std::vector<engine::Template>& bullets) {
    // Stays default-constructed for melee looks, whose null bullet matches nothing.
    engine::Template bullet;
    for (const engine::Template& b : bullets)
        if (look.bullet && b.Name() == look.bullet) bullet = b;
    // bullet is captured by copy because the list it came from is local to WeaponTemplates and
    // gone by the time a weapon is built.
    return engine::Template(look.name, [look, bullet](engine::Scene& scene) -> engine::GameObject& {
        engine::GameObject& o = scene.CreateObject(look.name);
        engine::GameObject& model = Model(scene, o.transform(), look);
        model.transform().SetLocalPosition(look.offset);
        WeaponBase* weapon = nullptr;
        if (look.kind == Kind::Melee) {
            MeleeWeapon& melee = o.AddComponent<MeleeWeapon>();
            // A child of the root and not of the model, so the effect is not shifted by
            // look.offset.
            engine::GameObject& swing = scene.CreateObject("SwingVFX", &o.transform());
            melee._VFX = &Swing(swing, look.swingColor);
            weapon = &melee;
        } else {
            RangeWeapon& ranged = o.AddComponent<RangeWeapon>();
            ranged._BulletTemplate = bullet;
            weapon = &ranged;
        }
        // Looked up at each build, so the definition comes from the library of the scene being
        // built.
        weapon->_WeaponSO = DefinitionNaming(scene, look.name);
        return o;
    });
}

}  // namespace

std::vector<engine::Template> WeaponTemplates() {
    std::vector<engine::Template> bullets;
    for (const BulletLook& look : kBullets) bullets.push_back(Bullet(look));
    std::vector<engine::Template> out;
    for (const WeaponLook& look : kWeapons) out.push_back(Weapon(look, bullets));
    out.insert(out.end(), bullets.begin(), bullets.end());
    return out;
}

std::vector<engine::Template> WeaponModelTemplates() {
    std::vector<engine::Template> out;
    for (const WeaponLook& look : kWeapons)
        out.emplace_back(look.name, [look](engine::Scene& scene) -> engine::GameObject& {
            engine::GameObject& o = scene.CreateObject(look.name);
            // Left at the root's origin: look.offset places a weapon beside the character and
            // would push a lone model off centre.
            Model(scene, o.transform(), look);
            return o;
        });
    return out;
}

}  // namespace content
