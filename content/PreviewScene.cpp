// The model preview scene: every model of the preview's list (PreviewModels.h) on a slowly
// turning stand in a lit studio, shown one after another by MakeScreenShotsPreview, each with its
// name floating above it.
#include <algorithm>
#include <cmath>
#include <glm/glm.hpp>
#include <limits>
#include <string>

#include "Animations/Bilboard.h"
#include "Animations/RotateObj.h"
#include "Preview/MakeScreenShotsPreview.h"
#include "PreviewModels.h"
#include "Scenes.h"
#include "UiKit.h"
#include "engine/container/Container.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Text.h"

namespace content {

namespace {

constexpr glm::vec4 kStudio{0.20f, 0.27f, 0.30f, 1.0f};
constexpr glm::vec4 kFloor{0.30f, 0.34f, 0.30f, 1.0f};
constexpr glm::vec4 kStand{0.55f, 0.50f, 0.42f, 1.0f};
// One slow turn of the stand, so that every side of a model shows while it is up.
constexpr float kTurnSeconds = 6.0f;
// The stand's top, and how far above a model's top its name floats.
constexpr float kStandHeight = 0.2f;
constexpr float kLabelGap = 0.35f;
constexpr float kLabelSize = 40.0f;
// The room a model fills: its height, and its width across as it turns.
constexpr float kFitHeight = 2.2f;
constexpr float kFitWidth = 2.6f;
constexpr float kTiny = 0.01f;

struct Box {
    glm::vec3 min{std::numeric_limits<float>::max()};
    glm::vec3 max{std::numeric_limits<float>::lowest()};
    bool Empty() const { return min.x > max.x; }
};

// Where a model's meshes lie in world space: every vertex through its world matrix (a model's
// parts of one paint are one mesh around the model's origin, so a bounding sphere would be far
// too loose).
Box MeshBounds(const engine::GameObject& model) {
    Box box;
    for (const engine::MeshRenderer* r : model.GetComponentsInChildren<engine::MeshRenderer>(true)) {
        if (!r->GetMesh()) continue;
        const glm::mat4& world = r->gameObject().transform().WorldMatrix();
        for (const engine::MeshVertex& v : r->GetMesh()->Vertices()) {
            const glm::vec3 p(world * glm::vec4(v.position, 1.0f));
            box.min = glm::min(box.min, p);
            box.max = glm::max(box.max, p);
        }
    }
    return box;
}

// A copy of one model in its own slot on the stand: scaled to fill the view (the tallest within
// kFitHeight, the widest turning within kFitWidth), centred on the stand's axis, standing on
// its top, with an animator (one is added where the model has none) and its name above it.
engine::GameObject& Slot(engine::Scene& scene, engine::Transform& stand, const engine::Template& model) {
    engine::GameObject& slot = scene.CreateObject(model.Name(), &stand);
    engine::GameObject& copy = scene.GetContainer().Instantiate(model, &slot.transform());
    if (!copy.GetComponentInChildren<engine::Animator>(true))
        scene.GetContainer().AddComponent<engine::Animator>(copy);

    float height = 1.0f;
    Box box = MeshBounds(copy);
    if (!box.Empty()) {
        const glm::vec3 size = box.max - box.min;
        const float across = std::sqrt(size.x * size.x + size.z * size.z);
        const float fit = std::min(kFitHeight / std::max(size.y, kTiny), kFitWidth / std::max(across, kTiny));
        copy.transform().SetLocalScale(copy.transform().LocalScale() * fit);
        box = MeshBounds(copy);
        const glm::vec3 centre = (box.min + box.max) * 0.5f;
        const glm::vec3 standTop = stand.Position();
        copy.transform().SetLocalPosition(copy.transform().LocalPosition() -
                                          glm::vec3(centre.x, box.min.y - standTop.y, centre.z));
        height = box.max.y - box.min.y;
    }

    engine::GameObject& label = scene.CreateObject("Name", &slot.transform());
    label.transform().SetLocalPosition({0.0f, height + kLabelGap, 0.0f});
    engine::Text& name = AddLabel(label, model.Name(), kLabelSize, colors::kCream);
    name.SetWorldPlaced(true);
    label.AddComponent<Bilboard>();

    slot.SetActive(false);
    return slot;
}

void BuildStudio(engine::Scene& scene) {
    engine::GameObject& camera = scene.CreateObject("Main Camera");
    camera.transform().SetPosition({0.0f, 2.1f, -6.2f});
    camera.transform().LookAt({0.0f, 1.35f, 0.0f});
    engine::Camera& cam = camera.AddComponent<engine::Camera>();
    cam.SetMarkedMain(true);
    cam.fieldOfView = 40.0f;
    cam.backgroundColor = kStudio;

    engine::GameObject& sun = scene.CreateObject("Sun");
    sun.transform().SetEulerAngles({40.0f, -35.0f, 0.0f});
    sun.AddComponent<engine::Light>().color = {1.0f, 0.95f, 0.86f};

    engine::GameObject& floor = scene.CreateObject("Floor");
    floor.transform().SetLocalScale({4.0f, 1.0f, 4.0f});
    floor.AddComponent<engine::MeshRenderer>(engine::Mesh::Primitive(engine::PrimitiveType::Plane),
                                             engine::Material::Create(kFloor, "Floor"));
    engine::GameObject& plinth = scene.CreateObject("Plinth");
    plinth.transform().SetLocalScale({3.0f, kStandHeight * 0.5f, 3.0f});
    plinth.AddComponent<engine::MeshRenderer>(engine::Mesh::Primitive(engine::PrimitiveType::Cylinder),
                                              engine::Material::Create(kStand, "Plinth"));
}

}  // namespace

void BuildPreviewScene(engine::Scene& scene) {
    BuildStudio(scene);

    engine::GameObject& stand = scene.CreateObject("Stand");
    stand.transform().SetPosition({0.0f, kStandHeight, 0.0f});
    RotateObj& turn = stand.AddComponent<RotateObj>();
    turn._Speed = kTurnSeconds;

    MakeScreenShotsPreview& preview = scene.CreateObject("Preview").AddComponent<MakeScreenShotsPreview>();
    for (const engine::Template& model : PreviewModels())
        preview.Dragons.push_back(&Slot(scene, stand.transform(), model));

    engine::GameObject& canvas = MakeCanvas(scene, "PreviewCanvas");
    Label(scene, canvas, "Title", "Model preview", 34.0f, colors::kCream, {0.0f, 1.0f}, {420.0f, 50.0f},
          {24.0f, -18.0f}, engine::TextAlign::Left);
}

}  // namespace content
