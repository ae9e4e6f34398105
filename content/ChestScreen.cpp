#include "ChestScreen.h"

#include <string>

#include "Chest/ChestUI.h"
#include "EntitySO.h"
#include "LootTemplates.h"
#include "UiKit.h"
#include "engine/math/Math.h"
#include "engine/render/Camera.h"
#include "engine/ui/CameraView.h"
#include "engine/ui/Image.h"
#include "engine/ui/Panel.h"

namespace content {

namespace {

constexpr glm::vec4 kPreviewBack{0.04f, 0.10f, 0.11f, 0.92f};
constexpr glm::vec4 kMuted{0.80f, 0.86f, 0.84f, 1.0f};
constexpr glm::vec4 kBanish{0.66f, 0.26f, 0.22f, 1.0f};

// The card, in the column right of the stats panel (its centre this far right of and above the
// screen's centre), clear of the inventory panel below it.
constexpr glm::vec2 kCardCentre{188.0f, 112.0f};
constexpr glm::vec2 kCardSize{820.0f, 440.0f};
// The preview on the card's left, the texts' column centred this far right of the card's centre.
constexpr float kPreviewSide = 400.0f;
constexpr float kInset = 20.0f;
constexpr float kColumnX = 210.0f;
constexpr float kColumnWidth = 340.0f;
constexpr float kIconSize = 106.0f;

// The preview's scene, far below the level, beyond the main camera's reach.
constexpr glm::vec3 kPreviewSpot{0.0f, -1000.0f, 0.0f};
// The preview camera looks at the chest from the front and above.
constexpr glm::vec3 kPreviewEye{0.0f, 2.0f, -4.7f};
constexpr glm::vec3 kPreviewTarget{0.0f, 0.66f, 0.0f};
constexpr float kPreviewFieldOfView = 32.0f;
constexpr float kPreviewFarClip = 12.0f;

// A soft round glow in a rarity's colour: a wide faint disc round a brighter one.
engine::GameObject& RarityGlow(engine::Scene& scene, engine::GameObject& parent, Rarity rarity) {
    const glm::vec4 colour = EntitySO::RarityColor(rarity);
    engine::GameObject& glow = Stretched(scene, parent, "RarityVFX" + std::string(RarityName(rarity)));
    const float outer = kPreviewSide - 30.0f;
    const float inner = outer * 0.66f;
    Decoration(scene, glow, "Halo", {colour.r, colour.g, colour.b, 0.16f}, {0.5f, 0.5f}, {outer, outer}, {},
               outer * 0.5f);
    Decoration(scene, glow, "Core", {colour.r, colour.g, colour.b, 0.30f}, {0.5f, 0.5f}, {inner, inner}, {},
               inner * 0.5f);
    return glow;
}

engine::Camera& PreviewCamera(engine::Scene& scene, engine::GameObject& preview) {
    engine::GameObject& eye = scene.CreateObject("PreviewCamera", &preview.transform());
    eye.transform().SetLocalPosition(kPreviewEye);
    eye.transform().SetRotation(engine::math::LookRotation(kPreviewTarget - kPreviewEye, {0.0f, 1.0f, 0.0f}));
    engine::Camera& camera = eye.AddComponent<engine::Camera>();
    camera.fieldOfView = kPreviewFieldOfView;
    camera.farClip = kPreviewFarClip;
    camera.SetOverlay(true);
    return camera;
}

}  // namespace

engine::Ref<ChestUI> BuildChestScreen(engine::Scene& scene) {
    engine::GameObject& canvas = MakeCanvas(scene, "ChestScreen", kChestSortOrder);
    ChestUI& window = canvas.AddComponent<ChestUI>();

    // The preview's own scene: the chest model, unturned, and its camera.
    engine::GameObject& preview = scene.CreateObject("ChestPreview");
    preview.transform().SetPosition(kPreviewSpot);
    const ChestModel model = BuildChestModel(scene, preview);
    engine::Camera& camera = PreviewCamera(scene, preview);

    engine::GameObject& vis = Stretched(scene, canvas, "ChestVis");
    engine::Panel& shade = vis.AddComponent<engine::Panel>();
    shade.SetColor(colors::kScreenShade);
    shade.SetModal(true);
    engine::GameObject& card =
        Decoration(scene, vis, "ChestCard", colors::kCard, {0.5f, 0.5f}, kCardSize, kCardCentre, 28.0f).gameObject();

    // Left: the glows under the model.
    engine::GameObject& area = Decoration(scene, card, "PreviewArea", kPreviewBack, {0.0f, 0.5f},
                                          {kPreviewSide, kPreviewSide}, {kInset, 0.0f}, 22.0f)
                                   .gameObject();
    std::vector<engine::Ref<engine::GameObject>> effects;
    for (Rarity rarity : {Rarity::Common, Rarity::Uncommon, Rarity::Rare, Rarity::Epic, Rarity::Legendary})
        effects.emplace_back(&RarityGlow(scene, area, rarity));
    Stretched(scene, area, "PreviewView").AddComponent<engine::CameraView>().SetCamera(&camera);

    // Right: the title, then either the open button or what the chest held.
    Label(scene, card, "ChestTitle", "Treasure chest", 38.0f, colors::kAmber, {0.5f, 1.0f}, {kColumnWidth, 48.0f},
          {kColumnX, -22.0f});
    engine::Button& open = TextButton(scene, card, "ButtonOpen", "Open", 38.0f, colors::kAmber, colors::kInk,
                                      {0.5f, 0.0f}, {240.0f, 80.0f}, {kColumnX, 150.0f});
    // Under the button, clear of the picture's well above it.
    engine::Text& hint = Label(scene, open.gameObject(), "OpenHint", "What is inside? Open it and see.", 21.0f,
                               kMuted, {0.5f, 1.0f}, {kColumnWidth, 30.0f}, {0.0f, -92.0f});
    hint.SetWrap(true);
    OnClick(open, window, &ChestUI::PressButtonOpenChest);

    Decoration(scene, card, "IconWell", colors::kWell, {0.5f, 1.0f}, {kIconSize + 14.0f, kIconSize + 14.0f},
               {kColumnX, -80.0f}, 18.0f);
    engine::Image& icon = Decoration(scene, card, "ChestIcon", glm::vec4(1.0f), {0.5f, 1.0f}, {kIconSize, kIconSize},
                                     {kColumnX, -87.0f}, 14.0f);
    engine::Text& rare = Label(scene, card, "TextRare", "", 26.0f, colors::kCream, {0.5f, 1.0f}, {kColumnWidth, 32.0f},
                               {kColumnX, -210.0f});
    engine::Text& name = Label(scene, card, "TextName", "", 31.0f, colors::kCream, {0.5f, 1.0f},
                               {kColumnWidth, 38.0f}, {kColumnX, -242.0f});
    engine::Text& description = Label(scene, card, "TextDescription", "", 19.0f, kMuted, {0.5f, 1.0f},
                                      {kColumnWidth, 56.0f}, {kColumnX, -282.0f});
    description.SetWrap(true);
    description.SetAlignment(engine::TextAlign::Center, engine::TextVAlign::Top);

    engine::GameObject& actions =
        Element(scene, card, "ActionButtons", {0.5f, 0.0f}, {kColumnWidth + 20.0f, 60.0f}, {kColumnX, 24.0f});
    engine::Button& take = TextButton(scene, actions, "ButtonTake", "Take", 27.0f, colors::kAmber, colors::kInk,
                                      {0.0f, 0.5f}, {116.0f, 60.0f});
    engine::Button& cancel = TextButton(scene, actions, "ButtonCancel", "Cancel", 25.0f, colors::kTeal,
                                        colors::kCream, {0.5f, 0.5f}, {116.0f, 60.0f});
    engine::Button& banish = TextButton(scene, actions, "ButtonBanish", "Banish", 25.0f, kBanish, colors::kCream,
                                        {1.0f, 0.5f}, {116.0f, 60.0f});
    OnClick(take, window, &ChestUI::PressButtonTake);
    OnClick(cancel, window, &ChestUI::PressButtonCancel);
    OnClick(banish, window, &ChestUI::PressButtonBanish);

    window._Vis = &vis;
    window._TextRare = &rare;
    window._TextName = &name;
    window._TextDescription = &description;
    window._ButtonOpen = &open.gameObject();
    window._ActionButtons = &actions;
    window._Icon = &icon;
    window._ChestPreview = &preview;
    window._RarityVFX = effects;
    window._ChestCover = model.cover;
    window._Chest = &model.root->transform();
    vis.SetActive(false);
    return &window;
}

}  // namespace content
