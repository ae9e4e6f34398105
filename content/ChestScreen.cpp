#include "ChestScreen.h"

#include <string>

#include "Chest/ChestUI.h"
#include "EntitySO.h"
#include "LootTemplates.h"
#include "ScreenLayout.h"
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

// The card fills the paused column on the reference screen: the preview on its left, the title
// and the open button (or the take, cancel and banish buttons) in the column on its right, and
// between them the item's picture with the texts beside it.
constexpr glm::vec2 kCardSize{kInventoryPanelSize.x, kPausedColumnHeight};
constexpr float kInset = 20.0f;
constexpr float kPreviewSide = kCardSize.y - 2.0f * kInset;
// The right-hand column: its left edge and its middle, from the card's left edge and middle.
constexpr float kColumnLeft = kInset + kPreviewSide + kInset;
constexpr float kColumnX = (kColumnLeft + kCardSize.x - kInset) * 0.5f - kCardSize.x * 0.5f;
constexpr float kIconSize = 100.0f;
constexpr float kWellSide = kIconSize + 12.0f;
constexpr float kWellTop = -68.0f;
// The texts beside the picture.
constexpr float kTextsLeft = kColumnLeft + kWellSide + 16.0f;
constexpr float kTextsWidth = kCardSize.x - kInset - kTextsLeft;
constexpr float kButtonsBottom = 22.0f;
constexpr glm::vec2 kOpenButtonSize{240.0f, 64.0f};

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
    engine::GameObject& card = Decoration(scene, PausedColumn(scene, vis, "ChestColumn"), "ChestCard",
                                          colors::kCard, {0.5f, 0.5f}, kCardSize, {}, 28.0f)
                                   .gameObject();

    // Left: the glows under the model.
    engine::GameObject& area = Decoration(scene, card, "PreviewArea", kPreviewBack, {0.0f, 0.5f},
                                          {kPreviewSide, kPreviewSide}, {kInset, 0.0f}, 22.0f)
                                   .gameObject();
    std::vector<engine::Ref<engine::GameObject>> effects;
    for (Rarity rarity : {Rarity::Common, Rarity::Uncommon, Rarity::Rare, Rarity::Epic, Rarity::Legendary})
        effects.emplace_back(&RarityGlow(scene, area, rarity));
    Stretched(scene, area, "PreviewView").AddComponent<engine::CameraView>().SetCamera(&camera);

    // Right: the title, the picture's well with the texts beside it, and along the bottom either
    // the open button or the three action buttons.
    Label(scene, card, "ChestTitle", "Treasure chest", 34.0f, colors::kAmber, {0.5f, 1.0f},
          {kTextsWidth + kWellSide, 44.0f}, {kColumnX, -14.0f});
    // The picture grows and punches about its middle, in the middle of its well.
    engine::GameObject& well = Decoration(scene, card, "IconWell", colors::kWell, {0.0f, 1.0f},
                                          {kWellSide, kWellSide}, {kColumnLeft, kWellTop}, 18.0f)
                                   .gameObject();
    engine::Image& icon =
        Decoration(scene, well, "ChestIcon", glm::vec4(1.0f), {0.5f, 0.5f}, {kIconSize, kIconSize}, {}, 14.0f);
    engine::Text& rare = Label(scene, card, "TextRare", "", 24.0f, colors::kCream, {0.0f, 1.0f},
                               {kTextsWidth, 30.0f}, {kTextsLeft, kWellTop - 2.0f}, engine::TextAlign::Left);
    engine::Text& name = Label(scene, card, "TextName", "", 29.0f, colors::kCream, {0.0f, 1.0f},
                               {kTextsWidth, 36.0f}, {kTextsLeft, kWellTop - 32.0f}, engine::TextAlign::Left);
    engine::Text& description =
        Label(scene, card, "TextDescription", "", 18.0f, kMuted, {0.0f, 1.0f}, {kTextsWidth, 66.0f},
              {kTextsLeft, kWellTop - 70.0f}, engine::TextAlign::Left);
    description.SetWrap(true);
    description.SetAlignment(engine::TextAlign::Left, engine::TextVAlign::Top);

    engine::Button& open = TextButton(scene, card, "ButtonOpen", "Open", 36.0f, colors::kAmber, colors::kInk,
                                      {0.5f, 0.0f}, kOpenButtonSize, {kColumnX, kButtonsBottom});
    // Beside the empty well until the button is pressed: its top level with the well's.
    const float hintX = kTextsLeft + kTextsWidth * 0.5f - (kCardSize.x * 0.5f + kColumnX);
    const float hintY = kCardSize.y + kWellTop - (kButtonsBottom + kOpenButtonSize.y);
    engine::Text& hint = Label(scene, open.gameObject(), "OpenHint", "What is inside? Open it and see.",
                               21.0f, kMuted, {0.5f, 1.0f}, {kTextsWidth, 60.0f}, {hintX, hintY});
    hint.SetWrap(true);
    hint.SetAlignment(engine::TextAlign::Left, engine::TextVAlign::Top);
    OnClick(open, window, &ChestUI::PressButtonOpenChest);

    engine::GameObject& actions =
        Element(scene, card, "ActionButtons", {0.5f, 0.0f}, {376.0f, 60.0f}, {kColumnX, kButtonsBottom});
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
