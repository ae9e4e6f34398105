/*
 * Builds two screens and the state components that own them, each state on its own object under
 * the input manager's. Screen lays down what both share and writes the canvas into the reference
 * it is given, so a state has to exist before its screen. The builder then fills the returned card
 * and binds its bottom button to a method of the state. Nothing here shows a screen again once
 * Screen has hidden it.
 */
#include "RunInputStates.h"

#include "InputManager/InputManager.h"
#include "InputManager/InputStateEggRoller.h"
#include "InputManager/InputStateUpgrades.h"
#include "UiKit.h"

namespace content {

namespace {

constexpr glm::vec2 kCardSize{560.0f, 360.0f};

// A hidden canvas with a modal shade and a titled card; hands back the card.
engine::GameObject& Screen(engine::Scene& scene, const char* name, const char* title,
                           engine::Ref<engine::GameObject>& canvasField) {
    engine::GameObject& canvas = MakeCanvas(scene, name, kInputStatesSortOrder);
    engine::GameObject& shadeObject = Stretched(scene, canvas, std::string(name) + "Shade");
    engine::Panel& shade = shadeObject.AddComponent<engine::Panel>();
    shade.SetColor(colors::kScreenShade);
    shade.SetModal(true);
    engine::GameObject& card = Decoration(scene, shadeObject, std::string(name) + "Card", colors::kCard,
                                          {0.5f, 0.5f}, kCardSize, {}, 28.0f)
                                   .gameObject();
    // At 520 units wide on a 560 card, the title keeps 20 units free at each side; the labels the
    // builders add use the same width.
    Label(scene, card, std::string(name) + "Title", title, 44.0f, colors::kAmber, {0.5f, 1.0f},
          {kCardSize.x - 40.0f, 60.0f}, {0.0f, -24.0f});
    // The canvas goes into the caller's field before it is hidden, and the caller goes on adding
    // children to the card while the canvas is inactive.
    canvasField = &canvas;
    canvas.SetActive(false);
    return card;
}

void BuildEggRoller(engine::Scene& scene, engine::GameObject& parent) {
    InputStateEggRoller& state =
        scene.CreateObject("InputStateEggRoller", &parent.transform()).AddComponent<InputStateEggRoller>();
    engine::GameObject& card = Screen(scene, "EggRollerScreen", "Egg Roller", state._Canvas);
    engine::Text& rarity = Label(scene, card, "TextRarity", "", 30.0f, colors::kCream, {0.5f, 1.0f},
                                 {kCardSize.x - 40.0f, 40.0f}, {0.0f, -100.0f});
    engine::Button& autoRoll = TextButton(scene, card, "ButtonAutoRoll", "Auto roll", 28.0f, colors::kTeal,
                                          colors::kCream, {0.5f, 0.5f}, {220.0f, 64.0f}, {-120.0f, -10.0f});
    // Both roll buttons are 220 wide with centres at -120 and 120, so they span -230 to -10 and 10
    // to 230, with a gap of 20 between them.
    engine::Button& hideRoll = TextButton(scene, card, "ButtonHideRoll", "Hide roll", 28.0f, colors::kTeal,
                                          colors::kCream, {0.5f, 0.5f}, {220.0f, 64.0f}, {120.0f, -10.0f});
    engine::Button& close = TextButton(scene, card, "ButtonCloseEggRoller", "Close", 34.0f, colors::kAmber,
                                       colors::kInk, {0.5f, 0.0f}, {260.0f, 72.0f}, {0.0f, 28.0f});
    OnClick(close, state, &InputStateEggRoller::CloseEggRoller);
    state._TextRarity = &rarity;
    state._ButtonAutoRoll = &autoRoll;
    state._ButtonHideRoll = &hideRoll;
    // These are hidden one by one, apart from the canvas, so activating the canvas alone brings up
    // just the title and Close.
    for (engine::GameObject* hidden : {&rarity.gameObject(), &autoRoll.gameObject(), &hideRoll.gameObject()})
        hidden->SetActive(false);
}

void BuildUpgrades(engine::Scene& scene, engine::GameObject& parent) {
    InputStateUpgrades& state =
        scene.CreateObject("InputStateUpgrades", &parent.transform()).AddComponent<InputStateUpgrades>();
    engine::GameObject& card = Screen(scene, "UpgradesScreen", "Upgrades", state._Canvas);
    Label(scene, card, "UpgradesHint", "Drag with one finger to look around.", 26.0f, colors::kCream,
          {0.5f, 0.5f}, {kCardSize.x - 40.0f, 40.0f}, {0.0f, 10.0f});
    engine::Button& exit = TextButton(scene, card, "ButtonExitUpgrades", "Exit", 34.0f, colors::kAmber,
                                      colors::kInk, {0.5f, 0.0f}, {260.0f, 72.0f}, {0.0f, 28.0f});
    OnClick(exit, state, &InputStateUpgrades::PressButtonExit);
}

}  // namespace

void BuildInputStates(engine::Scene& scene, InputManager& inputManager) {
    BuildEggRoller(scene, inputManager.gameObject());
    BuildUpgrades(scene, inputManager.gameObject());
}

}  // namespace content
