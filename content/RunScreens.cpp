#include "RunScreens.h"

#include <string>

#include "InputManager/InputStatePlayerInGame.h"
#include "Player/DeadUI.h"
#include "Player/PlayerStats.h"
#include "Player/StatUI.h"
#include "UiKit.h"
#include "engine/ui/Button.h"
#include "engine/ui/Panel.h"

namespace content {

namespace {

constexpr glm::vec4 kRowBack{1.0f, 1.0f, 1.0f, 0.06f};
constexpr glm::vec4 kMuted{0.80f, 0.86f, 0.84f, 1.0f};

engine::Image& Card(engine::Scene& scene, engine::GameObject& parent, std::string name, glm::vec2 anchor,
                    glm::vec2 size, glm::vec2 offset) {
    return Decoration(scene, parent, std::move(name), colors::kPanel, anchor, size, offset, 24.0f);
}

}  // namespace

engine::Panel& BuildMenu(engine::Scene& scene, engine::GameObject& hud, InputStatePlayerInGame& state) {
    engine::GameObject& menuObject = Stretched(scene, hud, "MenuPanel");
    engine::Panel& menu = menuObject.AddComponent<engine::Panel>();
    menu.SetColor(colors::kShade);
    menu.SetModal(true);

    // In the column right of the stats panel and above the inventory panel, both shown while
    // the menu is open (ItemScreens.h).
    engine::GameObject& card =
        Element(scene, menuObject, "MenuCard", {0.5f, 0.5f}, {440.0f, 320.0f}, {188.0f, 60.0f});
    engine::Image& cardBack = card.AddComponent<engine::Image>();
    cardBack.SetColor(colors::kCard);
    cardBack.SetRounding(28.0f);
    Label(scene, card, "MenuTitle", "Paused", 56.0f, colors::kCream, {0.5f, 1.0f}, {400.0f, 80.0f},
          {0.0f, -24.0f});

    engine::Button& resume = TextButton(scene, card, "ButtonCloseMenu", "Resume", 40.0f, colors::kAmber,
                                        colors::kInk, {0.5f, 0.5f}, {340.0f, 84.0f}, {0.0f, -4.0f});
    resume.SetShortcut(engine::Key::Escape);
    OnClick(resume, state, &InputStatePlayerInGame::PressButtonCloseMenu);

    engine::Button& home = TextButton(scene, card, "ButtonHome", "Home", 40.0f, colors::kTeal, colors::kCream,
                                      {0.5f, 0.5f}, {340.0f, 84.0f}, {0.0f, -104.0f});
    OnClick(home, state, &InputStatePlayerInGame::PressButtonHome);

    state._MenuPanel = &menuObject;
    menuObject.SetActive(false);
    return menu;
}

void BuildStatsPanel(engine::Scene& scene, PlayerStats& stats) {
    engine::GameObject& canvas = MakeCanvas(scene, "StatsPanel", kStatsPanelSortOrder);
    canvas.transform().SetParent(&stats.transform(), false);
    stats._Canvas = &canvas;

    constexpr float kRowHeight = 38.0f;
    constexpr float kTop = 76.0f;
    const glm::vec2 size(360.0f, kTop + kRowHeight * kStatRows + 20.0f);
    engine::GameObject& card =
        Card(scene, canvas, "StatsCard", {0.0f, 0.5f}, size, {24.0f, -20.0f}).gameObject();
    Label(scene, card, "StatsTitle", "Stats", 34.0f, colors::kAmber, {0.5f, 1.0f}, {320.0f, 50.0f},
          {0.0f, -14.0f});

    // The display names are written by the stat block; the rows start blank.
    for (int i = 0; i < kStatRows; ++i) {
        const float y = -kTop - kRowHeight * static_cast<float>(i);
        engine::GameObject& row = Element(scene, card, "StatRow" + std::to_string(i), {0.5f, 1.0f},
                                          {328.0f, kRowHeight - 4.0f}, {0.0f, y});
        if (i % 2 == 0)
            Decoration(scene, row, "RowBack", kRowBack, {0.5f, 0.5f}, {328.0f, kRowHeight - 4.0f}, {}, 8.0f);
        StatUI& ui = row.AddComponent<StatUI>();
        ui._TextName = &Label(scene, row, "TextName", "", 21.0f, kMuted, {0.0f, 0.5f},
                              {220.0f, kRowHeight - 4.0f}, {12.0f, 0.0f}, engine::TextAlign::Left);
        ui._TextValue = &Label(scene, row, "TextValue", "", 22.0f, colors::kCream, {1.0f, 0.5f},
                               {110.0f, kRowHeight - 4.0f}, {-12.0f, 0.0f}, engine::TextAlign::Right);
    }
    canvas.SetActive(false);
}

engine::Ref<DeadUI> BuildDeathScreen(engine::Scene& scene) {
    engine::GameObject& owner = scene.CreateObject("DeadUI");
    DeadUI& dead = owner.AddComponent<DeadUI>();
    engine::Ref<DeadUI> handle(&dead);

    engine::GameObject& canvas = MakeCanvas(scene, "DeathScreen", kDeathScreenSortOrder);
    canvas.transform().SetParent(&owner.transform(), false);
    engine::GameObject& shadeObject = Stretched(scene, canvas, "DeathShade");
    engine::Panel& shade = shadeObject.AddComponent<engine::Panel>();
    shade.SetColor({0.10f, 0.02f, 0.03f, 0.62f});
    shade.SetModal(true);

    engine::GameObject& card =
        Card(scene, shadeObject, "DeathCard", {0.5f, 0.5f}, {560.0f, 560.0f}, {}).gameObject();
    Label(scene, card, "DeathTitle", "You fell!", 60.0f, colors::kCream, {0.5f, 1.0f}, {500.0f, 80.0f},
          {0.0f, -26.0f});

    Label(scene, card, "DeathSubtitle", "The marsh got you this time.", 22.0f, kMuted, {0.5f, 1.0f},
          {500.0f, 30.0f}, {0.0f, -100.0f});

    // The record part: the best result, this run's kills, the rank and the top percentage.
    engine::GameObject& record =
        Element(scene, card, "RecordScreen", {0.5f, 1.0f}, {520.0f, 300.0f}, {0.0f, -140.0f});
    engine::GameObject& caption = Element(scene, record, "NewRecordCaption", {0.5f, 1.0f}, {300.0f, 44.0f});
    Decoration(scene, caption, "CaptionBack", colors::kAmber, {0.5f, 0.5f}, {300.0f, 44.0f}, {}, 22.0f);
    Label(scene, caption, "CaptionText", "New record!", 28.0f, colors::kInk, {0.5f, 0.5f}, {300.0f, 44.0f});
    engine::Text& kills = Label(scene, record, "TextKillsCount", "0", 64.0f, colors::kAmber, {0.5f, 1.0f},
                                {400.0f, 76.0f}, {0.0f, -52.0f});
    Label(scene, record, "KillsCaption", "kills", 22.0f, kMuted, {0.5f, 1.0f}, {400.0f, 28.0f},
          {0.0f, -126.0f});
    engine::Text& best = Label(scene, record, "TextBestResult", "", 24.0f, colors::kCream, {0.5f, 1.0f},
                               {480.0f, 32.0f}, {0.0f, -160.0f});
    engine::Text& rank = Label(scene, record, "TextWorldPosRating", "", 30.0f, colors::kCream, {0.5f, 1.0f},
                               {480.0f, 38.0f}, {0.0f, -200.0f});
    engine::Text& percent = Label(scene, record, "TextBetterThanPercent", "", 24.0f, colors::kExperience,
                                  {0.5f, 1.0f}, {480.0f, 32.0f}, {0.0f, -244.0f});

    engine::Button& confirm = TextButton(scene, card, "ButtonConfirm", "Show my rank", 30.0f, colors::kAmber,
                                         colors::kInk, {0.5f, 0.0f}, {230.0f, 76.0f}, {-124.0f, 34.0f});
    confirm.OnClick.AddListener(dead, [handle] {
        if (DeadUI* d = handle.Get()) d->PressButtonConfirm();
    });
    engine::Button& reload = TextButton(scene, card, "ButtonReload", "Lobby", 30.0f, colors::kTeal,
                                        colors::kCream, {0.5f, 0.0f}, {230.0f, 76.0f}, {124.0f, 34.0f});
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

    record.SetActive(false);
    caption.SetActive(false);
    canvas.SetActive(false);
    return handle;
}

}  // namespace content
