/*
 * Builds three parts of the run's interface and leaves each hidden for other code to show. Each
 * function makes its objects, writes pointers to them into the fields of the component that will
 * drive them, and deactivates the screen last. Texts filled in later start blank or at zero.
 * Positions are fixed offsets from anchor points, so a changed size can mean moving its neighbours
 * by hand; static asserts guard the menu and stats cards against the surrounding layout.
 */
#include "RunScreens.h"

#include <string>

#include "InputManager/InputStatePlayerInGame.h"
#include "Player/DeadUI.h"
#include "Player/PlayerStats.h"
#include "Player/StatUI.h"
#include "ScreenLayout.h"
#include "UiKit.h"
#include "engine/ui/Button.h"
#include "engine/ui/Panel.h"

namespace content {

namespace {

constexpr glm::vec4 kRowBack{1.0f, 1.0f, 1.0f, 0.06f};
constexpr glm::vec4 kMuted{0.80f, 0.86f, 0.84f, 1.0f};

constexpr glm::vec2 kMenuCardSize{440.0f, 300.0f};
constexpr glm::vec2 kMenuButtonSize{340.0f, 72.0f};
static_assert(kMenuCardSize.y <= kPausedColumnHeight, "the menu's card fits in the paused column");

// The stats panel: a title over eleven rows, in the bottom-left corner over the joystick, under
// the display's top rows.
constexpr float kStatRowHeight = 38.0f;
constexpr float kStatsTop = 76.0f;
// 76 for the title, 11 rows of 38 and 20 below them give 514. Another row adds 38, and the asserts
// below check that the panel still fits.
constexpr float kStatsHeight = kStatsTop + kStatRowHeight * static_cast<float>(kStatRows) + 20.0f;
constexpr glm::vec2 kStatsCardSize{360.0f, kStatsHeight};
static_assert(kSideMargin + kStatsCardSize.x >= kHudLeftControls.x &&
                  kSideMargin + kStatsCardSize.y >= kHudLeftControls.y,
              "the stats panel covers the joystick whole");
static_assert(kSideMargin + kStatsCardSize.y + kScreenGap <= kReferenceScreen.y - kHudTopRows,
              "the stats panel stays under the display's top rows");

// The death screen's two buttons, side by side along the bottom of its card.
constexpr glm::vec2 kDeathButtonSize{220.0f, 72.0f};

// The card look shared by the stats panel and the death screen. The result is the card's image, so
// callers go through gameObject() to add children.
engine::Image& Card(engine::Scene& scene, engine::GameObject& parent, std::string name, glm::vec2 anchor,
                    glm::vec2 size, glm::vec2 offset) {
    return Decoration(scene, parent, std::move(name), colors::kCard, anchor, size, offset, 24.0f);
}

}  // namespace

engine::Panel& BuildMenu(engine::Scene& scene, engine::GameObject& hud, InputStatePlayerInGame& state) {
    engine::GameObject& menuObject = Stretched(scene, hud, "MenuPanel");
    engine::Panel& menu = menuObject.AddComponent<engine::Panel>();
    menu.SetColor(colors::kShade);
    menu.SetModal(true);

    // In the paused column, above the inventory panel and right of the stats panel, both shown
    // while the menu is open.
    engine::GameObject& column = PausedColumn(scene, menuObject, "MenuColumn");
    engine::GameObject& card = Element(scene, column, "MenuCard", {0.5f, 0.5f}, kMenuCardSize);
    engine::Image& cardBack = card.AddComponent<engine::Image>();
    cardBack.SetColor(colors::kCard);
    cardBack.SetRounding(28.0f);
    Label(scene, card, "MenuTitle", "Paused", 52.0f, colors::kCream, {0.5f, 1.0f}, {400.0f, 66.0f},
          {0.0f, -18.0f});

    // Both buttons are 72 high with centres at -2 and -90, which leaves 16 between them and 24
    // under Home on the 300 high card.
    engine::Button& resume = TextButton(scene, card, "ButtonCloseMenu", "Resume", 38.0f, colors::kAmber,
                                        colors::kInk, {0.5f, 0.5f}, kMenuButtonSize, {0.0f, -2.0f});
    // Escape goes through the button, so key and click share one handler.
    resume.SetShortcut(engine::Key::Escape);
    OnClick(resume, state, &InputStatePlayerInGame::PressButtonCloseMenu);

    engine::Button& home = TextButton(scene, card, "ButtonHome", "Home", 38.0f, colors::kTeal, colors::kCream,
                                      {0.5f, 0.5f}, kMenuButtonSize, {0.0f, -90.0f});
    OnClick(home, state, &InputStatePlayerInGame::PressButtonHome);

    // The state gets the whole modal object, not the card, so that switching it also switches the
    // shade that blocks presses.
    state._MenuPanel = &menuObject;
    menuObject.SetActive(false);
    return menu;
}

void BuildStatsPanel(engine::Scene& scene, PlayerStats& stats) {
    engine::GameObject& canvas = MakeCanvas(scene, "StatsPanel", kStatsPanelSortOrder);
    // Puts the panel under the object whose component holds it in _Canvas, so the two stay
    // together in the scene.
    canvas.transform().SetParent(&stats.transform(), false);
    stats._Canvas = &canvas;

    engine::GameObject& card =
        Card(scene, canvas, "StatsCard", {0.0f, 0.0f}, kStatsCardSize, {kSideMargin, kSideMargin})
            .gameObject();
    Label(scene, card, "StatsTitle", "Stats", 34.0f, colors::kAmber, {0.5f, 1.0f}, {320.0f, 50.0f},
          {0.0f, -14.0f});

    // The display names are written by the stat block; the rows start blank.
    for (int i = 0; i < kStatRows; ++i) {
        // Rows hang from the card's top: row 0 at -76, row 10 at -456. Each is 4 shorter than the
        // step, which leaves a gap between rows.
        const float y = -kStatsTop - kStatRowHeight * static_cast<float>(i);
        engine::GameObject& row = Element(scene, card, "StatRow" + std::to_string(i), {0.5f, 1.0f},
                                          {328.0f, kStatRowHeight - 4.0f}, {0.0f, y});
        if (i % 2 == 0)
            Decoration(scene, row, "RowBack", kRowBack, {0.5f, 0.5f}, {328.0f, kStatRowHeight - 4.0f}, {},
                       8.0f);
        StatUI& ui = row.AddComponent<StatUI>();
        // Name and value share the 328 wide row exactly: 12 + 206 from the left and 98 + 12 from
        // the right. Widening one alone makes them overlap.
        ui._TextName = &Label(scene, row, "TextName", "", 21.0f, kMuted, {0.0f, 0.5f},
                              {206.0f, kStatRowHeight - 4.0f}, {12.0f, 0.0f}, engine::TextAlign::Left);
        ui._TextValue = &Label(scene, row, "TextValue", "", 22.0f, colors::kCream, {1.0f, 0.5f},
                               {98.0f, kStatRowHeight - 4.0f}, {-12.0f, 0.0f}, engine::TextAlign::Right);
    }
    canvas.SetActive(false);
}

engine::Ref<DeadUI> BuildDeathScreen(engine::Scene& scene) {
    // The component sits on its own object above the canvas, so hiding the canvas does not
    // deactivate it.
    engine::GameObject& owner = scene.CreateObject("DeadUI");
    DeadUI& dead = owner.AddComponent<DeadUI>();
    // The button listeners capture this handle instead of a plain reference and test it at each
    // press, so a press does nothing once the component is gone.
    engine::Ref<DeadUI> handle(&dead);

    engine::GameObject& canvas = MakeCanvas(scene, "DeathScreen", kDeathScreenSortOrder);
    canvas.transform().SetParent(&owner.transform(), false);
    engine::GameObject& shadeObject = Stretched(scene, canvas, "DeathShade");
    engine::Panel& shade = shadeObject.AddComponent<engine::Panel>();
    shade.SetColor({0.10f, 0.02f, 0.03f, 0.62f});
    shade.SetModal(true);

    // Between the joystick and the use button, under the display's top rows.
    engine::GameObject& area = DeathArea(scene, shadeObject, "DeathArea");
    engine::GameObject& card = Card(scene, area, "DeathCard", {0.5f, 0.5f}, kDeathAreaSize, {}).gameObject();
    Label(scene, card, "DeathTitle", "You fell!", 56.0f, colors::kCream, {0.5f, 1.0f}, {480.0f, 72.0f},
          {0.0f, -20.0f});

    Label(scene, card, "DeathSubtitle", "The marsh got you this time.", 22.0f, kMuted, {0.5f, 1.0f},
          {480.0f, 30.0f}, {0.0f, -94.0f});

    // The record part: the best result, this run's kills, the rank and the top percentage.
    engine::GameObject& record =
        Element(scene, card, "RecordScreen", {0.5f, 1.0f}, {480.0f, 276.0f}, {0.0f, -134.0f});
    // A child of the record part, so it can show only while that part does, yet it has a switch of
    // its own.
    engine::GameObject& caption = Element(scene, record, "NewRecordCaption", {0.5f, 1.0f}, {300.0f, 44.0f});
    Decoration(scene, caption, "CaptionBack", colors::kAmber, {0.5f, 0.5f}, {300.0f, 44.0f}, {}, 22.0f);
    Label(scene, caption, "CaptionText", "New record!", 28.0f, colors::kInk, {0.5f, 0.5f}, {300.0f, 44.0f});
    // The lines are stacked by hand from the top: the count starts at -50 and is 74 high, so its
    // caption starts at -124, and the last line ends at -272 of the 276 available.
    engine::Text& kills = Label(scene, record, "TextKillsCount", "0", 64.0f, colors::kAmber, {0.5f, 1.0f},
                                {400.0f, 74.0f}, {0.0f, -50.0f});
    Label(scene, record, "KillsCaption", "kills", 22.0f, kMuted, {0.5f, 1.0f}, {400.0f, 28.0f},
          {0.0f, -124.0f});
    engine::Text& best = Label(scene, record, "TextBestResult", "", 24.0f, colors::kCream, {0.5f, 1.0f},
                               {460.0f, 32.0f}, {0.0f, -158.0f});
    engine::Text& rank = Label(scene, record, "TextWorldPosRating", "", 30.0f, colors::kCream, {0.5f, 1.0f},
                               {460.0f, 38.0f}, {0.0f, -196.0f});
    engine::Text& percent = Label(scene, record, "TextBetterThanPercent", "", 24.0f, colors::kExperience,
                                  {0.5f, 1.0f}, {460.0f, 32.0f}, {0.0f, -240.0f});

    // Centres at -118 and 118 leave 16 between the two 220 wide buttons.
    engine::Button& confirm = TextButton(scene, card, "ButtonConfirm", "Show my rank", 29.0f, colors::kAmber,
                                         colors::kInk, {0.5f, 0.0f}, kDeathButtonSize, {-118.0f, 24.0f});
    confirm.OnClick.AddListener(dead, [handle] {
        if (DeadUI* d = handle.Get()) d->PressButtonConfirm();
    });
    engine::Button& reload = TextButton(scene, card, "ButtonReload", "Lobby", 29.0f, colors::kTeal,
                                        colors::kCream, {0.5f, 0.0f}, kDeathButtonSize, {118.0f, 24.0f});
    reload.OnClick.AddListener(dead, [handle] {
        if (DeadUI* d = handle.Get()) d->PressButtonReload();
    });

    dead._Canvas = &canvas;
    dead._RecrodScreen = &record;
    dead._TextWorldPosRating = &rank;
    dead._TextBetterThanPercent = &percent;
    dead._TextKillsCount = &kills;
    dead._NewRecondCaption = &caption;
    dead._TextBestResult = &best;

    // Three separate switches: activating the canvas alone shows the titles and buttons, while the
    // record part and the new-record caption each wait for their own.
    record.SetActive(false);
    caption.SetActive(false);
    canvas.SetActive(false);
    return handle;
}

}  // namespace content
