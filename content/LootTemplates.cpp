/*
 * Builds the chest and the jug from primitive meshes, as full pickups and as bare models, and sets
 * up the spawner that scatters them. BuildChestModel and BuildJugModel make the shapes for both
 * uses, so the pickups and the bare models cannot drift apart; the pickup templates then add the
 * layer, outline, collider and behaviour. ChestPicture redraws the chest's front as flat interface
 * elements from the same sizes and materials. The materials are created once, on first use, and
 * shared by everything built here. BuildScatterer gives both pickup templates to the spawner.
 */
#include "LootTemplates.h"

#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

#include "Animations/Bilboard.h"
#include "Chest/SampleChest.h"
#include "JugSpawner/Jug.h"
#include "JugSpawner/JugChestSpawner.h"
#include "RunLevel.h"
#include "UiKit.h"
#include "engine/math/Math.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Outline.h"
#include "engine/ui/RectPlacement.h"
#include "engine/ui/Text.h"

namespace content {

namespace {

using engine::PrimitiveType;

// The chest: a body of kChestSize with its lid on top, hinged at the back.
constexpr glm::vec3 kChestSize{1.0f, 0.56f, 0.68f};
constexpr glm::vec3 kLidSize{1.04f, 0.22f, 0.72f};
// Two iron bands round body and lid, this far either side of the middle; the gold lock in front
// of the lid's edge.
constexpr float kBandX = 0.34f;
constexpr float kBandWidth = 0.08f;
constexpr glm::vec2 kLockSize{0.16f, 0.2f};
// The cost sign floats this high above the chest's base.
constexpr float kSignHeight = 1.45f;
constexpr float kSignTextSize = 34.0f;
// The jug: a round belly, a neck and a rim.
constexpr float kJugBelly = 0.62f;
// The lid is the chest's widest box, and half its diagonal has to fit in the reach so that the
// chest may be turned any way. The test compares squares to do without a root: 1.04² + 0.72² =
// 1.6, so the reach must be at least about 0.633. The jug needs only 0.31.
static_assert(kLidSize.x * kLidSize.x + kLidSize.z * kLidSize.z <= 4.0f * kLootReach * kLootReach &&
                  kJugBelly * 0.5f <= kLootReach,
              "the scatter ground keeps clear by kLootReach: the chest and the jug must fit in it");

// These materials are shared by every model, so changing one on a single chest or jug would change
// the others too.
struct Look {
    std::shared_ptr<engine::Material> wood = engine::Material::Create({0.55f, 0.34f, 0.17f, 1.0f}, "ChestWood");
    std::shared_ptr<engine::Material> lid = engine::Material::Create({0.62f, 0.39f, 0.20f, 1.0f}, "ChestLid");
    std::shared_ptr<engine::Material> iron = engine::Material::Create({0.26f, 0.27f, 0.30f, 1.0f}, "ChestIron");
    std::shared_ptr<engine::Material> gold = engine::Material::Create({1.00f, 0.78f, 0.26f, 1.0f}, "ChestGold");
    std::shared_ptr<engine::Material> treasure =
        engine::Material::Create({1.00f, 0.86f, 0.40f, 1.0f}, "ChestTreasure");
    std::shared_ptr<engine::Material> clay = engine::Material::Create({0.74f, 0.40f, 0.24f, 1.0f}, "JugClay");
    std::shared_ptr<engine::Material> glaze = engine::Material::Create({0.86f, 0.74f, 0.52f, 1.0f}, "JugGlaze");
    Look() {
        // The gold glows faintly and the treasure more strongly, which makes the inside stand out
        // when the lid opens.
        gold->SetColor(engine::Material::kEmissionColor, {0.20f, 0.14f, 0.02f, 1.0f});
        treasure->SetColor(engine::Material::kEmissionColor, {0.65f, 0.48f, 0.10f, 1.0f});
    }
};

const Look& Looks() {
    static const Look look;
    return look;
}

// The scale doubles as the part's size. It would also stretch anything parented to the part, so
// parts are leaves, and what has to carry children, such as the lid's hinge, is an unscaled
// object.
engine::GameObject& Part(engine::Scene& scene, engine::GameObject& parent, std::string name, PrimitiveType type,
                         const std::shared_ptr<engine::Material>& material, const glm::vec3& position,
                         const glm::vec3& scale) {
    engine::GameObject& object = scene.CreateObject(std::move(name), &parent.transform());
    object.transform().SetLocalPosition(position);
    object.transform().SetLocalScale(scale);
    object.AddComponent<engine::MeshRenderer>(engine::Mesh::Primitive(type), material)
        .SetDrawDistance(kLootDrawDistance);
    return object;
}

// The caller may still adjust the returned outline; only its colour is set here.
engine::Outline& AddOutline(engine::GameObject& object) {
    engine::Outline& outline = object.AddComponent<engine::Outline>();
    outline.color = {1.0f, 0.92f, 0.45f, 1.0f};
    return outline;
}

}  // namespace

// The model's base is at the parent's origin and its front faces negative z. The caller gets the
// root and the hinge; turning the hinge moves the lid, its bands and the lock together.
ChestModel BuildChestModel(engine::Scene& scene, engine::GameObject& parent) {
    const Look& look = Looks();
    ChestModel model;
    engine::GameObject& root = scene.CreateObject("ChestModel", &parent.transform());
    model.root = &root;
    const float h = kChestSize.y;
    Part(scene, root, "Body", PrimitiveType::Box, look.wood, {0.0f, h * 0.5f, 0.0f}, kChestSize);
    // The gold inside, seen once the lid is up.
    Part(scene, root, "Treasure", PrimitiveType::Box, look.treasure, {0.0f, h - 0.02f, 0.0f},
         {kChestSize.x - 0.1f, 0.05f, kChestSize.z - 0.1f});
    // Iron bands round the body, near each end.
    for (float x : {-kBandX, kBandX})
        Part(scene, root, "Band", PrimitiveType::Box, look.iron, {x, h * 0.5f, 0.0f},
             {kBandWidth, h + 0.02f, kChestSize.z + 0.03f});

    // The lid's hinge runs along the top of the back; the lid reaches forward from it.
    engine::GameObject& cover = scene.CreateObject("_ChestCover", &root.transform());
    // Rotation turns about this point, so the lid's parts are placed forward of it, at negative z.
    // With the hinge at z = 0.34 and a lid 0.72 deep, the lid is flush with the back and its front
    // edge is at -0.38, 0.04 beyond the body.
    cover.transform().SetLocalPosition({0.0f, h, kChestSize.z * 0.5f});
    model.cover = &cover.transform();
    Part(scene, cover, "Lid", PrimitiveType::Box, look.lid, {0.0f, kLidSize.y * 0.5f, -kLidSize.z * 0.5f}, kLidSize);
    for (float x : {-kBandX, kBandX})
        Part(scene, cover, "LidBand", PrimitiveType::Box, look.iron,
             {x, kLidSize.y * 0.5f, -kLidSize.z * 0.5f},
             {kBandWidth, kLidSize.y + 0.02f, kLidSize.z + 0.03f});
    // Centred on the seam, the lock covers 0.1 of the lid and 0.1 of the body. It hangs on the
    // hinge, so it rises with the lid.
    Part(scene, cover, "Lock", PrimitiveType::Box, look.gold, {0.0f, 0.0f, -kLidSize.z - 0.01f},
         {kLockSize.x, kLockSize.y, 0.05f});
    return model;
}

engine::GameObject& ChestPicture(engine::Scene& scene, engine::GameObject& parent, std::string name,
                                 glm::vec2 anchor, float width, glm::vec2 offset) {
    const Look& look = Looks();
    // The lid is the widest part, so it sets the scale. A width of 104 gives 100 canvas units to a
    // model unit: the picture is 78 high, the body 100 by 56 and the lid 104 by 22.
    const float unit = width / kLidSize.x;  // canvas units to a unit of the model
    const float h = kChestSize.y;
    engine::GameObject& picture =
        Element(scene, parent, std::move(name), anchor, glm::vec2(width, (h + kLidSize.y) * unit), offset);
    // A part of the model's front, from its bottom-middle point, in model units.
    const auto part = [&](const char* partName, const engine::Material& material, glm::vec2 at,
                          glm::vec2 size) {
        Decoration(scene, picture, partName, material.Color(), {0.5f, 0.0f}, size * unit, at * unit,
                   unit * 0.03f);
    };
    part("Body", *look.wood, {0.0f, 0.0f}, {kChestSize.x, h});
    part("Lid", *look.lid, {0.0f, h}, {kLidSize.x, kLidSize.y});
    // The lid's edge, where the model shows a shadow.
    part("Seam", *look.iron, {0.0f, h - 0.025f}, {kChestSize.x, 0.05f});
    for (float x : {-kBandX, kBandX}) part("Band", *look.iron, {x, 0.0f}, {kBandWidth, h + kLidSize.y});
    // Positions are bottom edges, so half the lock's height is taken off to centre it on the seam,
    // from 0.46 to 0.66.
    part("Lock", *look.gold, {0.0f, h - kLockSize.y * 0.5f}, kLockSize);
    return picture;
}

engine::Template ChestTemplate() {
    return engine::Template("SampleChest", [](engine::Scene& scene) -> engine::GameObject& {
        engine::GameObject& root = scene.CreateObject("SampleChest");
        root.SetLayer(kPickupLayer);
        const ChestModel model = BuildChestModel(scene, root);
        // The outline goes on the model's root and not on the chest's, so the cost sign, which
        // hangs beside the model, is not under the outlined object.
        AddOutline(*model.root);

        engine::GameObject& sign = scene.CreateObject("_Bilboard", &root.transform());
        // The closed lid's top is at 0.56 + 0.22 = 0.78, which leaves the sign's middle 0.67 above
        // it.
        sign.transform().SetLocalPosition({0.0f, kSignHeight, 0.0f});
        sign.AddComponent<Bilboard>();  // the sign faces the camera while it shows
        engine::GameObject& price = scene.CreateObject("TextCost", &sign.transform());
        price.AddComponent<engine::RectPlacement>().Place({0.5f, 0.5f}, {160.0f, 44.0f});
        engine::Text& text = price.AddComponent<engine::Text>();
        text.SetWorldPlaced(true);
        text.SetSize(kSignTextSize);
        text.SetAlignment(engine::TextAlign::Center, engine::TextVAlign::Middle);

        // One box covers body and closed lid: 0.78 high with its centre at 0.39, so it starts at
        // the base. It belongs to the root and does not follow the lid when that opens.
        engine::BoxCollider& collider = root.AddComponent<engine::BoxCollider>(kChestSize + glm::vec3(0.0f, kLidSize.y, 0.0f));
        collider.SetCenter({0.0f, (kChestSize.y + kLidSize.y) * 0.5f, 0.0f});
        collider.SetQueryOnly(true);
        SampleChest& chest = root.AddComponent<SampleChest>();
        chest._TextCost = &text;
        // The chest gets the sign's object and not just the text, so it can act on the whole sign.
        // These fields are the links between the behaviour and the model built above.
        chest._Bilboard = &sign;
        chest._ChestCover = model.cover;
        return root;
    });
}

namespace {

// The jug model under parent, its base at the parent's origin.
void BuildJugModel(engine::Scene& scene, engine::GameObject& parent) {
    const Look& look = Looks();
    Part(scene, parent, "Belly", PrimitiveType::Sphere, look.clay, {0.0f, kJugBelly * 0.5f, 0.0f},
         {kJugBelly, kJugBelly * 1.05f, kJugBelly});
    Part(scene, parent, "Neck", PrimitiveType::Cylinder, look.clay, {0.0f, kJugBelly + 0.08f, 0.0f},
         {0.26f, 0.12f, 0.26f});
    Part(scene, parent, "Rim", PrimitiveType::Cylinder, look.glaze, {0.0f, kJugBelly + 0.2f, 0.0f},
         {0.34f, 0.03f, 0.34f});
    // The band is 0.015 wider than the belly and sits near its middle, at about 0.34, so it shows
    // as a thin ring around the clay.
    Part(scene, parent, "Band", PrimitiveType::Cylinder, look.glaze, {0.0f, kJugBelly * 0.55f, 0.0f},
         {kJugBelly + 0.015f, 0.04f, kJugBelly + 0.015f});
}

}  // namespace

engine::Template JugTemplate() {
    return engine::Template("Jug", [](engine::Scene& scene) -> engine::GameObject& {
        engine::GameObject& root = scene.CreateObject("Jug");
        root.SetLayer(kPickupLayer);
        BuildJugModel(scene, root);
        AddOutline(root);
        // The sphere has the belly's radius, 0.31, and its centre at the same height, so it
        // touches the base. The neck and rim stand above it and are not covered.
        engine::SphereCollider& collider = root.AddComponent<engine::SphereCollider>(kJugBelly * 0.5f);
        collider.SetCenter({0.0f, kJugBelly * 0.5f, 0.0f});
        collider.SetQueryOnly(true);
        root.AddComponent<Jug>();
        return root;
    });
}

// The names match those of the pickup templates, but these roots have no collider, outline, sign
// or behaviour. A new part belongs in the model builders to appear in both.
std::vector<engine::Template> LootModelTemplates() {
    std::vector<engine::Template> out;
    out.emplace_back("SampleChest", [](engine::Scene& scene) -> engine::GameObject& {
        engine::GameObject& root = scene.CreateObject("SampleChest");
        BuildChestModel(scene, root);
        return root;
    });
    out.emplace_back("Jug", [](engine::Scene& scene) -> engine::GameObject& {
        engine::GameObject& root = scene.CreateObject("Jug");
        BuildJugModel(scene, root);
        return root;
    });
    return out;
}

JugChestSpawner& BuildScatterer(engine::Scene& scene) {
    // High above the tops of the ramps; the disc reaches the walls, inside them.
    constexpr float kHeight = 40.0f;
    constexpr float kWallMargin = 3.0f;
    // For a level 100 units wide the radius is 50 - 3 = 47, measured from the level's centre.
    const float radius = kLevelSize * 0.5f - kWallMargin;
    engine::GameObject& spot = scene.CreateObject("ScatterSpot");
    spot.transform().SetPosition({0.0f, kHeight, 0.0f});
    // The radius is carried by the spot's scale in x and z, and the spawner gets only this
    // transform. Scaling the spot therefore changes the scattered area.
    spot.transform().SetLocalScale(glm::vec3(radius, 1.0f, radius));
    engine::GameObject& object = scene.CreateObject("JugChestSpawner");
    JugChestSpawner& spawner = object.AddComponent<JugChestSpawner>();
    spawner._JugTemplate = JugTemplate();
    spawner._ChestTemplate = ChestTemplate();
    spawner._SpawnPos = &spot.transform();
    // The mask holds a single layer, so the pickups, which are on their own layer, count as ground
    // only if the two layers are the same.
    spawner._GroundMask = engine::LayerBit(kScatterGroundLayer);
    return spawner;
}

}  // namespace content
