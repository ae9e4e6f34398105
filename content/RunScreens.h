#pragma once
// The run's menus and panels: the in-game menu of the heads-up display, the player's stats panel
// (eleven rows under the stat block's object, shown while the game is paused) and the death
// screen.
//
// The in-game menu is a modal panel over the whole display, its card in the paused column above
// the inventory panel (ScreenLayout.h, ItemScreens.h), which shows with the stats panel while it
// is open. The stats panel is drawn on canvas sort order kStatsPanelSortOrder, in the
// bottom-left corner over the joystick, and takes no presses. The death screen is drawn on
// kDeathScreenSortOrder under a modal panel, so nothing of the heads-up display can be pressed
// through it; its opaque card stands between the joystick and the use button, under the
// display's top rows.

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"

namespace engine {
class Panel;
}
class DeadUI;
class InputStatePlayerInGame;
class PlayerStats;

namespace content {

inline constexpr int kStatsPanelSortOrder = 5;
inline constexpr int kDeathScreenSortOrder = 20;
inline constexpr int kStatRows = 11;

// The in-game menu on the display's canvas hud, the in-game state's _MenuPanel, which shows it
// while the menu is open: "Resume" closes it, "Home" leads to the lobby. Starts hidden.
engine::Panel& BuildMenu(engine::Scene& scene, engine::GameObject& hud, InputStatePlayerInGame& state);

// The stats panel under the stat block's object; sets its _Canvas. Starts hidden.
void BuildStatsPanel(engine::Scene& scene, PlayerStats& stats);

// The death screen with its confirm and reload buttons and its record part. Starts hidden.
engine::Ref<DeadUI> BuildDeathScreen(engine::Scene& scene);

}  // namespace content
