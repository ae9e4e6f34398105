#pragma once
// The run's heads-up display: InputManager with its in-game state, and the display's canvas
// with the on-screen joystick (bottom left), the experience bar along the top with the level,
// the health bar (top left), the run clocks (top centre), the settings and menu buttons with the
// chest price and the kill count under them and the wallet beside those (top right), the jump
// button and the interact button beside it (bottom right) and the in-game menu (RunScreens.h).
//
// The display is drawn on canvas sort order kHudSortOrder. Every element is anchored to a
// corner or to the top edge, and the canvas always holds the whole 1280 x 720 reference screen
// (UiKit.h), so elements that are apart on the reference screen stay apart on any screen. The
// room its elements take along the edges is ScreenLayout.h's, which the other screens keep
// clear of or cover whole; the chest price shows the chest's own picture (LootTemplates.h).

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"

namespace engine {
class Button;
class Joystick;
class Panel;
}  // namespace engine
class InputManager;
class InputStatePlayerInGame;
class MoneyManager;
class TimeManager;

namespace content {

inline constexpr int kHudSortOrder = 0;

struct RunHud {
    engine::Ref<InputManager> inputManager;
    engine::Ref<InputStatePlayerInGame> inGame;
    engine::Ref<engine::GameObject> canvas;
    engine::Ref<engine::Joystick> joystick;
    engine::Ref<engine::Panel> menu;
    // The interact button, which the player's scanner enables and listens to.
    engine::Ref<engine::Button> interact;
};

// The display; the labels of the run clocks and of the wallet are placed on it when clocks and
// wallet are given.
RunHud BuildHud(engine::Scene& scene, TimeManager* clocks, MoneyManager* wallet = nullptr);

}  // namespace content
