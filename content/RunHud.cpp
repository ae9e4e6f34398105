/*
 * Builds the run's on-screen display as scene objects under one canvas and hands the live widgets
 * to the code that updates them. BuildHud creates the canvas and the input objects, then passes
 * the canvas and the in-game state through the builders. They store pointers to their bars and
 * labels in the state, the clocks and the wallet, and bind button clicks to the state's methods.
 * The order of the builder calls is also the drawing order.
 */
#include "RunHud.h"

#include <glm/glm.hpp>

#include "InputManager/InputManager.h"
#include "InputManager/InputStatePlayerInGame.h"
#include "LootTemplates.h"
#include "MoneyManager/MoneyManager.h"
#include "RunScreens.h"
#include "ScreenLayout.h"
#include "TimeManager.h"
#include "UiKit.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/RectPlacement.h"

namespace content {

namespace {

// Shared by the counters' pills and the Settings and Menu buttons, so a change here recolours
// both.
constexpr glm::vec4 kPill{0.05f, 0.08f, 0.10f, 0.6f};
constexpr glm::vec4 kCopper{0.86f, 0.52f, 0.26f, 1.0f};
constexpr glm::vec4 kSilver{0.80f, 0.83f, 0.86f, 1.0f};
// The experience bar runs along the top edge, this far in from each side.
constexpr float kEdgeMargin = 20.0f;
// The counters' pills make the lowest of the top rows.
constexpr glm::vec2 kPillSize{128.0f, 44.0f};
// Negative because offsets from a top anchor run downwards. The pill's own height is taken off so
// that its bottom edge, not its top, lands kHudTopRows below the screen's top.
constexpr float kPillRowY = -(kHudTopRows - kPillSize.y);
// The joystick's square, this far in from the bottom-left corner.
constexpr float kJoystickMargin = 40.0f;
// Margin and side together fill kHudLeftControls.x exactly. The side comes from x alone but serves
// as both width and height, which the assertion below keeps valid.
constexpr float kJoystickSide = kHudLeftControls.x - kJoystickMargin;
static_assert(kHudLeftControls.x == kHudLeftControls.y, "the joystick's room is square");
// The jump button, the highest of the bottom-right controls, and the use button on its left.
constexpr float kJumpSide = 180.0f;
// Puts the button's top edge at kHudRightControls.y, so the controls stay within the room reserved
// for them.
constexpr float kJumpBottom = kHudRightControls.y - kJumpSide;
constexpr float kInteractSide = 130.0f;
// Puts the button's left edge kHudRightControls.x in from the right side of the screen.
constexpr float kInteractX = -(kHudRightControls.x - kInteractSide);

// The anchor is the canvas's top-right corner, so callers pass negative offsets to move a pill
// left and down.
engine::GameObject& Pill(engine::Scene& scene, engine::GameObject& parent, const char* name,
                         glm::vec2 offset) {
    engine::GameObject& pill = Element(scene, parent, name, {1.0f, 1.0f}, kPillSize, offset);
    engine::Image& back = pill.AddComponent<engine::Image>();
    back.SetColor(kPill);
    // Half of the pill's height of 44, which makes its ends full half circles.
    back.SetRounding(22.0f);
    return pill;
}

// Health, armor and experience bars with their texts; the clocks at the top centre.
void BuildBars(engine::Scene& scene, engine::GameObject& hud, InputStatePlayerInGame& state,
               TimeManager* clocks) {
    // The zero width is a placeholder: the anchors and size set below decide the real one.
    engine::Slider& progress = Bar(scene, hud, "SliderProgress", 0.0f, 100.0f, 0.0f, colors::kExperience,
                                   {0.5f, 1.0f}, {0.0f, 20.0f}, {0.0f, -12.0f});
    engine::RectPlacement& along = *progress.gameObject().GetComponent<engine::RectPlacement>();
    // With the anchors at both top corners, the size's x is added to the canvas's width instead of
    // being the width itself: -40 on a canvas 1280 wide gives a bar of 1240.
    along.SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
    along.SetSize({-2.0f * kEdgeMargin, 20.0f});
    engine::Text& level = Label(scene, progress.gameObject(), "TextLevel", "LVL 1", 17.0f, colors::kCream,
                                {0.5f, 0.5f}, {200.0f, 20.0f});

    // The left-hand bars stack downwards from the top: health covers 44 to 74, and armor starts at
    // 80, leaving a gap of 6.
    engine::Slider& health = Bar(scene, hud, "SliderHealth", 0.0f, 100.0f, 100.0f, colors::kHealth,
                                 {0.0f, 1.0f}, {340.0f, 30.0f}, {kEdgeMargin, -44.0f});
    engine::Text& healthText = Label(scene, health.gameObject(), "TextHealth", "100/100", 21.0f,
                                     colors::kCream, {0.5f, 0.5f}, {340.0f, 30.0f});

    engine::Slider& armor = Bar(scene, hud, "SliderArmor", 0.0f, 0.0f, 0.0f, colors::kArmor, {0.0f, 1.0f},
                                {340.0f, 18.0f}, {kEdgeMargin, -80.0f});
    engine::Text& armorText = Label(scene, armor.gameObject(), "TextArmor", "0/0", 15.0f, colors::kInk,
                                    {0.5f, 0.5f}, {340.0f, 18.0f});

    state._SliderProgress = &progress;
    state._TextLevel = &level;
    state._SliderHealth = &health;
    state._TextHealth = &healthText;
    state._SliderArmor = &armor;
    state._TextArmor = &armorText;

    // Without clocks neither time label is created. The second label starts at 84, just where the
    // first ends (40 + 44).
    if (clocks) {
        clocks->_TextTime = &Label(scene, hud, "TextTime", "10:00", 36.0f, colors::kCream, {0.5f, 1.0f},
                                   {220.0f, 44.0f}, {0.0f, -40.0f});
        clocks->_TextPlayTime = &Label(scene, hud, "TextPlayTime", "0:00", 20.0f, {0.9f, 0.94f, 0.92f, 0.8f},
                                       {0.5f, 1.0f}, {220.0f, 26.0f}, {0.0f, -84.0f});
    }
}

// The kill count and the chest price, under the top-right buttons.
void BuildCounters(engine::Scene& scene, engine::GameObject& hud, InputStatePlayerInGame& state) {
    engine::GameObject& kills = Pill(scene, hud, "Kills", {-kEdgeMargin, kPillRowY});
    Decoration(scene, kills, "KillsIcon", colors::kHealth, {0.0f, 0.5f}, {22.0f, 22.0f}, {14.0f, 0.0f}, 4.0f);
    // Anchored and aligned to the right, so a longer number grows leftwards and its last digit
    // stays in place.
    state._TextKillsCount = &Label(scene, kills, "TextKillsCount", "0", 26.0f, colors::kCream, {1.0f, 0.5f},
                                   {80.0f, 44.0f}, {-14.0f, 0.0f}, engine::TextAlign::Right);

    engine::GameObject& chest = Pill(scene, hud, "ChestPrice", {-160.0f, kPillRowY});
    // Wider than the other pills' 22-unit icons but set at 11 instead of 14, so its centre is also
    // 25 from the pill's left edge (11 + 14 against 14 + 11).
    ChestPicture(scene, chest, "ChestPriceIcon", {0.0f, 0.5f}, 28.0f, {11.0f, 0.0f});
    state._TextOpenChestCost = &Label(scene, chest, "TextOpenChestCost", "30", 26.0f, colors::kCream,
                                      {1.0f, 0.5f}, {80.0f, 44.0f}, {-14.0f, 0.0f}, engine::TextAlign::Right);
}

// The wallet's two balances, beside the chest price: copper coins, then silver ones.
void BuildWallet(engine::Scene& scene, engine::GameObject& hud, MoneyManager& wallet) {
    // Each row pairs a pill's look with the MoneyManager field that receives its label, so one
    // loop serves both balances. The x values step by 140, a pill's 128 plus a gap of 12,
    // continuing the row from the chest price at -160.
    const struct {
        const char* pill;
        const char* icon;
        const char* label;
        glm::vec4 colour;
        float x;
        engine::Ref<engine::Text> MoneyManager::*field;
    } balances[] = {{"CuprumCoins", "CuprumIcon", "TextCuprumCoins", kCopper, -300.0f, &MoneyManager::_CuprumCoinsText},
                    {"SilverCoins", "SilverIcon", "TextSilverCoins", kSilver, -440.0f, &MoneyManager::_SilverCoinsText}};
    for (const auto& b : balances) {
        engine::GameObject& pill = Pill(scene, hud, b.pill, {b.x, kPillRowY});
        Decoration(scene, pill, b.icon, b.colour, {0.0f, 0.5f}, {22.0f, 22.0f}, {14.0f, 0.0f}, 11.0f);
        // The member pointer picks the wallet field named by the row, so a row with the wrong
        // field would show one balance under the other's icon.
        wallet.*b.field = &Label(scene, pill, b.label, "0", 26.0f, colors::kCream, {1.0f, 0.5f}, {80.0f, 44.0f},
                                 {-14.0f, 0.0f}, engine::TextAlign::Right);
    }
}

// Jump (bottom right), settings and menu (top right).
void BuildButtons(engine::Scene& scene, engine::GameObject& hud, InputStatePlayerInGame& state) {
    // The rounding is half of the side, which turns the square into a circle.
    engine::Button& jump =
        TextButton(scene, hud, "ButtonJump", "JUMP", 34.0f, {0.98f, 0.72f, 0.24f, 0.85f}, colors::kInk,
                   {1.0f, 0.0f}, {kJumpSide, kJumpSide}, {-60.0f, kJumpBottom}, kJumpSide * 0.5f);
    jump.SetShortcut(engine::Key::Space);
    OnClick(jump, state, &InputStatePlayerInGame::PressButtonJump);

    engine::Button& settings = TextButton(scene, hud, "ButtonSettings", "Settings", 22.0f, kPill,
                                          colors::kCream, {1.0f, 1.0f}, {128.0f, 56.0f}, {-160.0f, -44.0f});
    OnClick(settings, state, &InputStatePlayerInGame::PressButtonOpenSettings);

    engine::Button& open = TextButton(scene, hud, "ButtonMenu", "Menu", 22.0f, kPill, colors::kCream,
                                      {1.0f, 1.0f}, {128.0f, 56.0f}, {-kEdgeMargin, -44.0f});
    open.SetShortcut(engine::Key::Escape);
    OnClick(open, state, &InputStatePlayerInGame::PressButtonOpenMenu);
}

engine::Joystick& BuildJoystick(engine::Scene& scene, engine::GameObject& hud) {
    engine::Joystick& joystick = Element(scene, hud, "Joystick", {0.0f, 0.0f}, {kJoystickSide, kJoystickSide},
                                         {kJoystickMargin, kJoystickMargin})
                                     .AddComponent<engine::Joystick>();
    joystick.SetRadius(100.0f);
    joystick.SetDeadZone(0.1f);
    joystick.SetColors({0.95f, 0.97f, 0.95f, 0.22f}, {0.98f, 0.95f, 0.86f, 0.7f});
    return joystick;
}

}  // namespace

// The interact button, left of the jump button; the player's scanner enables it.
engine::Button& BuildInteract(engine::Scene& scene, engine::GameObject& hud) {
    engine::Button& interact =
        TextButton(scene, hud, "ButtonInteract", "USE", 28.0f, {0.36f, 0.76f, 0.62f, 0.85f}, colors::kInk,
                   {1.0f, 0.0f}, {kInteractSide, kInteractSide}, {kInteractX, 60.0f}, kInteractSide * 0.5f);
    // Starts disabled, so it cannot be pressed before something is in reach to use.
    interact.SetInteractable(false);
    return interact;
}

// Null clocks or a null wallet leave out only their own labels; the rest of the display is built
// the same way.
RunHud BuildHud(engine::Scene& scene, TimeManager* clocks, MoneyManager* wallet) {
    RunHud hud;
    engine::GameObject& canvas = MakeCanvas(scene, "HUD", kHudSortOrder);

    engine::GameObject& inputManagerObject = scene.CreateObject("InputManager");
    InputManager& inputManager = inputManagerObject.AddComponent<InputManager>();
    InputStatePlayerInGame& state =
        scene.CreateObject("InputStatePlayerInGame", &inputManagerObject.transform())
            .AddComponent<InputStatePlayerInGame>();
    // The manager and the state are separate components, so the manager has to be told which state
    // serves the game.
    inputManager.PlayerInputInGameState = &state;
    state._Canvas = &canvas;

    // Drawn in this order: the joystick and the bars, the counters and buttons, the menu on top.
    hud.joystick = &BuildJoystick(scene, canvas);
    BuildBars(scene, canvas, state, clocks);
    BuildCounters(scene, canvas, state);
    if (wallet) BuildWallet(scene, canvas, *wallet);
    hud.interact = &BuildInteract(scene, canvas);
    BuildButtons(scene, canvas, state);
    // Built last so that the menu covers the controls it overlaps.
    engine::Panel& menu = BuildMenu(scene, canvas, state);

    hud.inputManager = &inputManager;
    hud.inGame = &state;
    hud.canvas = &canvas;
    hud.menu = &menu;
    return hud;
}

}  // namespace content
