/*
 * Assembles the player character as a tree of scene objects and hooks its cameras into the
 * director. The root object carries the physics body and the gameplay components; the view rig,
 * the weapons container and the visible body hang beneath it as separate branches, so each can
 * turn without turning the others. BuildPlayer creates everything first, then wires the components
 * to the transforms they drive, and returns handles to the parts. AttachPlayerCameras takes those
 * handles afterwards, so it needs a player that is already built.
 */
#include "PlayerBuilder.h"

#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <string>

#include "CamerasDirector.h"
#include "Inventory/Inventory.h"
#include "Player/CameraPullIn.h"
#include "Player/EnvironmentScaner.h"
#include "Player/PlayerHealth.h"
#include "Player/PlayerMove.h"
#include "Player/Quillo.h"
#include "RunLevel.h"
#include "Weapons/WeaponsManager.h"
#include "engine/core/Engine.h"
#include "engine/math/Math.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Animator.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/VirtualCamera.h"

namespace content {

namespace {

// Position, rotation and scale are all local to the parent, so a part placed under a scaled part
// inherits that scale as well as its rotation. The returned object lets a caller nest further
// parts, as the quill tips do.
engine::GameObject& Part(engine::Scene& scene, engine::Transform& parent, std::string name,
                         engine::PrimitiveType type, const std::shared_ptr<engine::Material>& material,
                         const glm::vec3& position, const glm::vec3& scale,
                         const glm::quat& rotation = glm::quat(1, 0, 0, 0)) {
    engine::GameObject& object = scene.CreateObject(std::move(name), &parent);
    object.transform().SetLocalPosition(position);
    object.transform().SetLocalRotation(rotation);
    object.transform().SetLocalScale(scale);
    object.AddComponent<engine::MeshRenderer>(engine::Mesh::Primitive(type), material);
    return object;
}

// The rotation that turns a primitive's up axis along direction.
glm::quat UpAlong(const glm::vec3& direction) {
    const glm::vec3 d = glm::normalize(direction);
    const glm::vec3 up(0.0f, 1.0f, 0.0f);
    // The cross product gives both the axis to turn about and, by its length, the sine of the
    // angle. For the snout's (0, -0.1, 1) the axis is +X and atan2(0.995, -0.0995) gives about 96
    // degrees: up swings forward and slightly past level.
    const glm::vec3 axis = glm::cross(up, d);
    const float s = glm::length(axis);
    // With direction along the up axis the cross product vanishes and leaves no axis, so dividing
    // by its length would give NaN. The directions used here have a z of 1 or -1 and stay clear of
    // this case.
    if (s < 1e-6f) return glm::quat(1, 0, 0, 0);
    return glm::angleAxis(std::atan2(s, glm::dot(up, d)), axis / s);
}

// A round, chestnut-brown runner with a cream face, quills along its back and a pointed snout;
// it faces +Z. Its origin is at its feet, the point it tips over about.
void BuildVisual(engine::Scene& scene, engine::Transform& vis) {
    // Parts of one colour share one material: changing fur recolours the body, the head and both
    // hands together.
    const auto fur = engine::Material::Create({0.62f, 0.36f, 0.20f, 1.0f}, "QuilloFur");
    const auto face = engine::Material::Create({0.96f, 0.86f, 0.66f, 1.0f}, "QuilloFace");
    const auto quill = engine::Material::Create({0.30f, 0.18f, 0.12f, 1.0f}, "QuilloQuill");
    const auto tip = engine::Material::Create({0.95f, 0.92f, 0.80f, 1.0f}, "QuilloQuillTip");
    const auto dark = engine::Material::Create({0.06f, 0.05f, 0.05f, 1.0f}, "QuilloEye");
    const auto scarf = engine::Material::Create({0.15f, 0.62f, 0.70f, 1.0f}, "QuilloScarf");

    Part(scene, vis, "Body", engine::PrimitiveType::Sphere, fur, {0.0f, 0.62f, 0.0f}, {0.78f, 0.92f, 0.82f});
    // Belly and Face overlap the fur spheres but are centred further forward, which puts the cream
    // on the +Z side.
    Part(scene, vis, "Belly", engine::PrimitiveType::Sphere, face, {0.0f, 0.58f, 0.17f},
         {0.56f, 0.70f, 0.50f});
    Part(scene, vis, "Head", engine::PrimitiveType::Sphere, fur, {0.0f, 1.22f, 0.10f}, {0.62f, 0.56f, 0.60f});
    Part(scene, vis, "Face", engine::PrimitiveType::Sphere, face, {0.0f, 1.18f, 0.26f},
         {0.44f, 0.40f, 0.36f});
    Part(scene, vis, "Snout", engine::PrimitiveType::Cone, face, {0.0f, 1.14f, 0.50f}, {0.20f, 0.30f, 0.20f},
         UpAlong({0.0f, -0.1f, 1.0f}));
    Part(scene, vis, "Nose", engine::PrimitiveType::Sphere, dark, {0.0f, 1.13f, 0.66f}, glm::vec3(0.09f));
    for (float side : {-1.0f, 1.0f}) {
        Part(scene, vis, "Eye", engine::PrimitiveType::Sphere, dark, {side * 0.13f, 1.30f, 0.36f},
             glm::vec3(0.09f));
        Part(scene, vis, "Foot", engine::PrimitiveType::Sphere, quill, {side * 0.20f, 0.08f, 0.08f},
             {0.20f, 0.14f, 0.30f});
        Part(scene, vis, "Hand", engine::PrimitiveType::Sphere, fur, {side * 0.40f, 0.66f, 0.16f},
             glm::vec3(0.16f));
    }
    Part(scene, vis, "Scarf", engine::PrimitiveType::Cylinder, scarf, {0.0f, 0.98f, 0.04f},
         {0.66f, 0.05f, 0.66f});

    // Quills: rows over the back and the top of the head, pointing up and back.
    int n = 0;
    for (int row = 0; row < 4; ++row) {
        const float y = 0.55f + 0.22f * static_cast<float>(row);
        // The top row, on the head, has three quills instead of five, which makes 18 in all, named
        // Quill0 to Quill17.
        const int count = 5 - (row == 3 ? 2 : 0);
        for (int i = 0; i < count; ++i) {
            // Centres the row on x = 0: five quills run from -0.34 to 0.34 in steps of 0.17, three
            // from -0.17 to 0.17.
            const float across = (static_cast<float>(i) - static_cast<float>(count - 1) * 0.5f) * 0.17f;
            const glm::vec3 base(across, y, -0.26f + 0.05f * static_cast<float>(row));
            // Outer quills lean outwards because their x follows across, and higher rows stand
            // steeper: y grows from 0.55 to 1.30 against a constant -1 backwards.
            const glm::vec3 direction(across * 1.2f, 0.55f + 0.25f * static_cast<float>(row), -1.0f);
            engine::GameObject& spike =
                Part(scene, vis, "Quill" + std::to_string(n++), engine::PrimitiveType::Cone, quill,
                     base + glm::normalize(direction) * 0.22f, {0.13f, 0.46f, 0.13f}, UpAlong(direction));
            // Placed in the quill's own scaled space, so 0.36 becomes 0.36 * 0.46, about 0.17
            // along the quill, and the tip needs no rotation of its own. Resizing the quill moves
            // and resizes the tip too.
            Part(scene, spike.transform(), "Tip", engine::PrimitiveType::Cone, tip, {0.0f, 0.36f, 0.0f},
                 {0.5f, 0.3f, 0.5f});
        }
    }
}

engine::ParticleEffect& LevelUpEffect(engine::GameObject& object) {
    engine::ParticleEffect& fx = object.AddComponent<engine::ParticleEffect>();
    fx.looping = true;
    fx.duration = 1.0f;
    fx.emissionRate = 45.0f;
    fx.burstCount = 16;
    fx.startLifetime = engine::MinMaxFloat::Range(0.6f, 1.1f);
    fx.startSpeed = engine::MinMaxFloat::Range(1.2f, 2.4f);
    fx.startSize = engine::MinMaxFloat::Range(0.10f, 0.22f);
    fx.startColor = {1.0f, 0.86f, 0.30f, 1.0f};
    fx.startColorAlt = {1.0f, 0.98f, 0.72f, 1.0f};
    fx.gravity = -0.6f;  // the motes drift upwards
    fx.shape = engine::ParticleEffect::Shape::Cone;
    fx.coneAngle = 35.0f;
    fx.shapeRadius = 0.6f;
    fx.seed = 41;
    return fx;
}

}  // namespace

PlayerObject BuildPlayer(engine::Scene& scene, const PlayerSO* definition, const glm::vec3& position) {
    PlayerObject out;
    engine::GameObject& object = scene.CreateObject("Player");
    object.transform().SetPosition(position);

    engine::Rigidbody& body = object.AddComponent<engine::Rigidbody>();
    body.SetMass(kPlayerMass);
    body.SetDrag(0.0f);  // PlayerMove brakes the character itself
    // Contacts must not tip the root, since the view rig and the weapons container hang from it;
    // the visible turning and tipping happen further down, in BodyContainer and Vis.
    body.SetFreezeRotation(true);
    engine::CapsuleCollider& collider =
        object.AddComponent<engine::CapsuleCollider>(kPlayerRadius, kPlayerHeight);
    // Puts the capsule's lower end kPlayerFootDepth below the object's origin, as half the height
    // is added and then taken away again.
    collider.SetCenter({0.0f, kPlayerHeight * 0.5f - kPlayerFootDepth, 0.0f});

    Quillo& player = object.AddComponent<Quillo>();
    PlayerMove& move = object.AddComponent<PlayerMove>();
    PlayerHealth& health = object.AddComponent<PlayerHealth>();
    Inventory& inventory = object.AddComponent<Inventory>();
    WeaponsManager& weapons = object.AddComponent<WeaponsManager>();
    EnvironmentScaner& scanner = object.AddComponent<EnvironmentScaner>();
    // The same layer the experience orbs are put on. The pilot borrows this mask for its own
    // search, so changing it changes what both can find.
    scanner._Layer = engine::LayerBit(kPickupLayer);
    player._PlayerSO = definition;

    engine::GameObject& weaponsContainer = scene.CreateObject("WeaponsContainer", &object.transform());
    weaponsContainer.transform().SetLocalPosition({0.0f, kWeaponsHeight, 0.0f});
    inventory._WeaponsContainer = &weaponsContainer.transform();

    // The view rig: yaw at head height, pitch under it, the run camera behind and above.
    engine::GameObject& yaw = scene.CreateObject("ViewRotateHorizontal", &object.transform());
    yaw.transform().SetLocalPosition({0.0f, 1.3f, 0.0f});
    // Pitch sits under yaw so that looking up or down tilts about the view's own sideways axis,
    // while the yaw object's right and forward stay level for steering.
    engine::GameObject& pitch = scene.CreateObject("ViewRotateVertical", &yaw.transform());
    engine::GameObject& cameraObject = scene.CreateObject("CM Run", &pitch.transform());
    // At rest the camera is 1.3 + 1.6 = 2.9 above the origin and 6.5 behind it. Tilted 12 degrees
    // down, its centre line passes about 1.5 above the feet, near the top of the head.
    cameraObject.transform().SetLocalPosition({0.0f, 1.6f, -6.5f});
    cameraObject.transform().SetLocalEulerAngles({12.0f, 0.0f, 0.0f});
    engine::VirtualCamera& runCamera = cameraObject.AddComponent<engine::VirtualCamera>();
    runCamera.fieldOfView = 60.0f;
    CameraPullIn& pullIn = cameraObject.AddComponent<CameraPullIn>();
    pullIn._Pivot = &pitch.transform();
    // The middle of the body, which the camera keeps in sight.
    engine::GameObject& subject = scene.CreateObject("CameraSubject", &object.transform());
    // Matches the capsule's centre above; change the two together.
    subject.transform().SetLocalPosition({0.0f, kPlayerHeight * 0.5f - kPlayerFootDepth, 0.0f});
    pullIn._Subject = &subject.transform();
    pullIn._LayerMask = kViewBlockingLayers;

    // The body that turns towards the movement, and the visual in it that tips over.
    engine::GameObject& container = scene.CreateObject("BodyContainer", &object.transform());
    engine::GameObject& vis = scene.CreateObject("Vis", &container.transform());
    BuildVisual(scene, vis.transform());
    engine::Animator& animator = vis.AddComponent<engine::Animator>();
    animator.SetBool("Jump", false);
    animator.SetFloat("Speed", 0.0f);

    engine::GameObject& levelUp = scene.CreateObject("LevelUpVFX", &object.transform());
    levelUp.transform().SetLocalPosition({0.0f, 0.1f, 0.0f});
    engine::ParticleEffect& levelUpFx = LevelUpEffect(levelUp);

    // These links are still unset while the components are being added above, so code that runs
    // during AddComponent cannot count on them.
    move._ViewRotateHorizontal = &yaw.transform();
    move._ViewRotateVertical = &pitch.transform();
    move._BodyContainer = &container.transform();
    move._Anim = &animator;
    player._Vis = &vis.transform();
    player._LevelUpVFX = &levelUpFx;

    out.object = &object;
    out.player = &player;
    out.move = &move;
    out.health = &health;
    out.inventory = &inventory;
    out.weapons = &weapons;
    out.weaponsContainer = &weaponsContainer.transform();
    out.scanner = &scanner;
    out.body = &body;
    out.collider = &collider;
    out.yawPivot = &yaw.transform();
    out.pitchPivot = &pitch.transform();
    out.runCamera = &runCamera;
    out.cameraPullIn = &pullIn;
    out.bodyContainer = &container.transform();
    out.vis = &vis.transform();
    out.animator = &animator;
    out.levelUpEffect = &levelUpFx;
    return out;
}

void AttachPlayerCameras(engine::Scene& scene, CamerasDirector& director, const PlayerObject& player) {
    engine::VirtualCamera* run = player.runCamera.Get();
    // Without a run camera nothing is changed, not even the game-over camera's target.
    if (!run) return;
    // The run camera's place is index 0: an empty list gains it, otherwise whatever stands there
    // is replaced.
    if (director.VirtualCams.empty()) {
        director.VirtualCams.emplace_back(run);
    } else {
        // The camera it replaces must not drive the view from outside the list.
        if (engine::VirtualCamera* old = director.VirtualCams[0].Get(); old && old != run) {
            old->SetEnabled(false);
            scene.GetEngine().Destroy(old->gameObject());
        }
        director.VirtualCams[0] = run;
    }
    for (const engine::Ref<engine::VirtualCamera>& cam : director.VirtualCams) {
        engine::VirtualCamera* c = cam.Get();
        // The game-over camera is recognised by its object's name, so renaming that object leaves
        // it without a target.
        if (!c || c->gameObject().GetName() != PlayerController::kGameOverCamera || !player.object) continue;
        c->SetFollow(&player.object->transform());
        c->followOffset = {0.0f, 7.0f, -5.5f};
        // The offset keeps to the world's axes: with the player at (10, 0, 20) the camera belongs
        // at (10, 7, 14.5), whichever way the player faces.
        c->offsetInTargetSpace = false;
        c->SetLookAt(&player.object->transform());
    }
}

}  // namespace content
