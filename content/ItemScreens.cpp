/*
 * Builds the widget trees of the level-up screen and the inventory panel and wires their parts
 * into the fields of the UI components that run them. Positions come from compile-time constants,
 * with assertions that stop the build when the shared layout sizes no longer fit. The fixed slots
 * are made at once by SlotRow, while offer cards and artifact icons are handed over as templates
 * together with the parent their copies belong under. SlotParts is shared by the fixed slots and
 * the artifact icons, so a change there shows in both. Both builders end by switching their
 * visible part off.
 */
#include "ItemScreens.h"

#include <string>

#include "Inventory/InventorySlotUI.h"
#include "Inventory/InventoryUI.h"
#include "ScreenLayout.h"
#include "UI/LevelUpUI.h"
#include "UI/Suggestion.h"
#include "UiKit.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Panel.h"

namespace content {

namespace {

constexpr glm::vec4 kCardFace{0.10f, 0.23f, 0.25f, 1.0f};
constexpr glm::vec4 kSlotBack{0.05f, 0.12f, 0.13f, 0.95f};
constexpr glm::vec4 kSlotRim{1.0f, 1.0f, 1.0f, 0.08f};
constexpr glm::vec4 kMuted{0.80f, 0.86f, 0.84f, 1.0f};

// The level-up screen in the paused column: the title and the rainbow bar over the row of cards.
constexpr float kTitleHeight = 46.0f;
constexpr glm::vec2 kProgressSize{320.0f, 8.0f};
constexpr float kTitleGap = 6.0f;
constexpr float kCardsGap = 8.0f;
// The cards take the height left under the title and the bar: 46 + 6 + 8 + 8 = 68 units less than
// the column. A taller title or a wider gap therefore shortens the cards instead of pushing them
// out of the column.
constexpr glm::vec2 kCardSize{272.0f,
                              kPausedColumnHeight - kTitleHeight - kTitleGap - kProgressSize.y - kCardsGap};
// Half of the width that three cards leave over, since three cards have two gaps between them. The
// assertion below needs a panel at least 3 * 272 + 2 * 16 = 848 units wide.
constexpr float kCardGap = (kInventoryPanelSize.x - 3.0f * kCardSize.x) * 0.5f;
static_assert(kCardGap >= 16.0f, "three cards side by side in the paused column");
// Where the title's middle, the bar's middle and the cards' middle lie above the column's middle.
constexpr float kTitleY = kPausedColumnHeight * 0.5f - kTitleHeight * 0.5f;
// For a column of height H the title's middle is at H/2 - 23 and the bar's at H/2 - 23 - 23 - 6 -
// 4 = H/2 - 56. The bar's lower edge is then at H/2 - 60, which is kCardsGap above the cards' top
// edge at H/2 - 68.
constexpr float kProgressY = kTitleY - kTitleHeight * 0.5f - kTitleGap - kProgressSize.y * 0.5f;
// The cards stand on the column's bottom edge. As their height is H - 68, their middle comes out
// at -34 for any column height.
constexpr float kCardsY = -kPausedColumnHeight * 0.5f + kCardSize.y * 0.5f;
constexpr float kIconSize = 74.0f;

// The inventory panel and its slots, in the bottom-right corner over the use and jump buttons.
static_assert(kSideMargin + kInventoryPanelSize.x >= kHudRightControls.x &&
                  kSideMargin + kInventoryPanelSize.y >= kHudRightControls.y,
              "the inventory panel covers the use and jump buttons whole");
constexpr float kSlotSize = 88.0f;
constexpr float kSlotGap = 10.0f;
constexpr float kArtifactSize = 64.0f;

// The parts of a slot widget of size on object: its background, the picture at the top, the lock
// and the level text along the bottom.
InventorySlotUI& SlotParts(engine::Scene& scene, engine::GameObject& object, float size, float textSize) {
    engine::Image& back = object.AddComponent<engine::Image>();
    back.SetColor(kSlotRim);
    back.SetRounding(14.0f);
    // Four units smaller than the slot and centred, so two units of the rim colour show on each
    // side.
    Decoration(scene, object, "SlotBack", kSlotBack, {0.5f, 0.5f}, {size - 4.0f, size - 4.0f}, {}, 12.0f);
    InventorySlotUI& slot = object.AddComponent<InventorySlotUI>();
    // The picture and the text share the height without overlapping. For a slot of 88 with text of
    // 17 the text box is 22 high and the picture 58: the picture ends 62 below the top and the
    // text begins at 63. An artifact icon of 64 with text of 14 gives 19 and 37, again one unit
    // apart.
    const float textHeight = textSize + 5.0f;
    const float iconSize = size - textHeight - 8.0f;
    slot._ImageIcon = &Decoration(scene, object, "ImageIcon", glm::vec4(1.0f), {0.5f, 1.0f}, {iconSize, iconSize},
                                  {0.0f, -4.0f}, 10.0f);
    slot._ImageLock = &Decoration(scene, object, "ImageLock", {0.3f, 0.33f, 0.35f, 0.9f}, {0.5f, 0.5f},
                                  {size * 0.4f, size * 0.4f}, {}, 6.0f);
    slot._TextLevel = &Label(scene, object, "TextLevel", "", textSize, colors::kCream, {0.5f, 0.0f},
                             {size - 6.0f, textHeight}, {0.0f, 3.0f});
    return slot;
}

// A row of four slots, from its left edge.
void SlotRow(engine::Scene& scene, engine::GameObject& panel, const char* title, const char* prefix,
             float left, std::vector<engine::Ref<InventorySlotUI>>& out) {
    Label(scene, panel, std::string(prefix) + "Title", title, 19.0f, colors::kAmber, {0.0f, 1.0f},
          {200.0f, 26.0f}, {left, -10.0f}, engine::TextAlign::Left);
    // The slots are stored from left to right, so an index in out is also the place in the row;
    // clearing first keeps it at exactly four.
    out.clear();
    for (int i = 0; i < 4; ++i) {
        // The step is 98 units, so the slots start at left, left + 98, left + 196 and left + 294.
        const float x = left + (kSlotSize + kSlotGap) * static_cast<float>(i);
        engine::GameObject& object =
            Element(scene, panel, prefix + std::to_string(i), {0.0f, 1.0f}, {kSlotSize, kSlotSize}, {x, -40.0f});
        out.emplace_back(&SlotParts(scene, object, kSlotSize, 17.0f));
    }
}

}  // namespace

engine::Template SuggestionTemplate() {
    return engine::Template("OfferCard", [](engine::Scene& scene) -> engine::GameObject& {
        engine::GameObject& card = scene.CreateObject("OfferCard");
        card.AddComponent<engine::RectPlacement>().Place({0.5f, 0.5f}, kCardSize);
        engine::Image& face = card.AddComponent<engine::Image>();
        face.SetColor(kCardFace);
        face.SetRounding(22.0f);
        engine::Button& button = card.AddComponent<engine::Button>();
        AnimatePress(button);
        Suggestion& offer = card.AddComponent<Suggestion>();
        offer._ImageBG = &face;

        // The card's parts are stacked by fixed offsets from its top edge: rarity 8 to 32, icon
        // well 34 to 118, name 120 to 148, level 148 to 170, description from 172. Making one
        // taller means moving those below it.
        const float width = kCardSize.x - 20.0f;
        offer._TextRariry = &Label(scene, card, "TextRarity", "", 19.0f, colors::kCream, {0.5f, 1.0f},
                                   {width, 24.0f}, {0.0f, -8.0f});
        // The well is 84 units wide and the picture 74. The picture starts five units lower, so it
        // has an even border of five; the well is created first to lie behind it.
        Decoration(scene, card, "IconWell", colors::kWell, {0.5f, 1.0f},
                   {kIconSize + 10.0f, kIconSize + 10.0f}, {0.0f, -34.0f}, 16.0f);
        offer._ImageIcon = &Decoration(scene, card, "ImageIcon", glm::vec4(1.0f), {0.5f, 1.0f},
                                       {kIconSize, kIconSize}, {0.0f, -39.0f}, 12.0f);
        offer._TextName = &Label(scene, card, "TextName", "", 23.0f, colors::kCream, {0.5f, 1.0f},
                                 {width, 28.0f}, {0.0f, -120.0f});
        offer._TextLevel = &Label(scene, card, "TextLevel", "", 17.0f, colors::kAmber, {0.5f, 1.0f},
                                  {width, 22.0f}, {0.0f, -148.0f});
        // The description takes the rest of the card and stops four units above its bottom edge,
        // because it starts at 172 and is 176 shorter than the card.
        engine::Text& description = Label(scene, card, "TextDescription", "", 16.0f, kMuted, {0.5f, 1.0f},
                                          {width, kCardSize.y - 176.0f}, {0.0f, -172.0f});
        description.SetWrap(true);
        description.SetAlignment(engine::TextAlign::Center, engine::TextVAlign::Top);
        offer._TextDescription = &description;

        OnClick(button, offer, &Suggestion::PressButtonSelect);
        return card;
    });
}

engine::Template ArtifactIconTemplate() {
    return engine::Template("ArtifactIcon", [](engine::Scene& scene) -> engine::GameObject& {
        engine::GameObject& icon = scene.CreateObject("ArtifactIcon");
        icon.AddComponent<engine::RectPlacement>().Place({0.5f, 0.5f}, {kArtifactSize, kArtifactSize});
        SlotParts(scene, icon, kArtifactSize, 14.0f);
        return icon;
    });
}

engine::Ref<LevelUpUI> BuildLevelUpScreen(engine::Scene& scene) {
    engine::GameObject& canvas = MakeCanvas(scene, "LevelUpScreen", kLevelUpSortOrder);
    // The component sits on the canvas and not on the part it hides, so switching _Vis off leaves
    // the component's own object active.
    LevelUpUI& screen = canvas.AddComponent<LevelUpUI>();

    engine::GameObject& vis = Stretched(scene, canvas, "LevelUpVis");
    engine::Panel& shade = vis.AddComponent<engine::Panel>();
    shade.SetColor(colors::kScreenShade);
    shade.SetModal(true);
    engine::GameObject& titles = PausedColumn(scene, vis, "LevelUpColumn");
    Label(scene, titles, "LevelUpTitle", "Level up!", 42.0f, colors::kCream, {0.5f, 0.5f},
          {400.0f, kTitleHeight}, {0.0f, kTitleY});
    // A corner radius of half the height, here 4, gives the bar fully round ends.
    engine::Image& progress = Decoration(scene, titles, "ImageProgress", glm::vec4(1.0f), {0.5f, 0.5f},
                                         kProgressSize, {0.0f, kProgressY}, kProgressSize.y * 0.5f);

    // Outside the panel, drawn above the shade.
    engine::GameObject& cards = Element(scene, PausedColumn(scene, canvas, "OfferColumn"), "SuggestionParent",
                                        {0.5f, 0.5f}, {kInventoryPanelSize.x, kCardSize.y}, {0.0f, kCardsY});
    engine::LayoutGroup& row = cards.AddComponent<engine::LayoutGroup>();
    row.SetDirection(engine::LayoutDirection::Horizontal);
    row.SetSpacing({kCardGap, 0.0f});
    row.SetAlignment(engine::LayoutAlign::Center, engine::LayoutAlign::Center);

    screen._Vis = &vis;
    screen._SuggestionTemplate = SuggestionTemplate();
    screen._SuggestionParent = &cards.transform();
    screen._ImageProgress = &progress;
    // Hidden only after the fields are filled. The parent of the cards is not under vis, so this
    // does not switch it off.
    vis.SetActive(false);
    return &screen;
}

engine::Ref<InventoryUI> BuildInventoryPanel(engine::Scene& scene) {
    engine::GameObject& owner = scene.CreateObject("InventoryUI");
    // The component lives on the owner above the canvas, so it stays on an active object while the
    // canvas is hidden.
    InventoryUI& ui = owner.AddComponent<InventoryUI>();
    engine::GameObject& canvas = MakeCanvas(scene, "InventoryPanel", kInventorySortOrder);
    canvas.transform().SetParent(&owner.transform(), false);

    engine::GameObject& panel = Decoration(scene, canvas, "InventoryCard", colors::kCard, {1.0f, 0.0f},
                                           kInventoryPanelSize, {-kSideMargin, kSideMargin}, 24.0f)
                                    .gameObject();
    constexpr float kInset = 22.0f;
    // Four slots and three gaps make 382 units. The scroll row starts that far, plus the inset,
    // from the panel's right edge, so both rows keep the same margin. With the panel at least 848
    // wide, at least 848 - 2 * 22 - 2 * 382 = 40 units remain between them.
    const float rowWidth = kSlotSize * 4.0f + kSlotGap * 3.0f;
    SlotRow(scene, panel, "Weapons", "WeaponSlot", kInset, ui._WeaponsSlots);
    SlotRow(scene, panel, "Scrolls", "ScrollSlot", kInventoryPanelSize.x - kInset - rowWidth,
            ui._ScrollsSlots);

    Label(scene, panel, "ArtifactsTitle", "Artifacts", 19.0f, colors::kAmber, {0.0f, 0.0f}, {120.0f, 26.0f},
          {kInset, 31.0f}, engine::TextAlign::Left);
    // The title ends at 22 + 120 = 142 and the icons begin at 150. Both have their middle 44 units
    // above the panel's bottom edge (31 + 13 and 12 + 32), so a change to one height needs a new
    // offset to keep them level.
    engine::GameObject& artifacts =
        Element(scene, panel, "ItemsParrent", {0.0f, 0.0f},
                {kInventoryPanelSize.x - 150.0f - kInset, kArtifactSize}, {150.0f, 12.0f});
    engine::LayoutGroup& row = artifacts.AddComponent<engine::LayoutGroup>();
    row.SetDirection(engine::LayoutDirection::Horizontal);
    row.SetSpacing({8.0f, 0.0f});
    row.SetAlignment(engine::LayoutAlign::Start, engine::LayoutAlign::Center);

    ui._ItemsParrent = &artifacts.transform();
    ui._InventorySlotUITemplate = ArtifactIconTemplate();
    ui._Canvas = &canvas;
    canvas.SetActive(false);
    return &ui;
}

}  // namespace content
