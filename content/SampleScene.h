#pragma once
// The run scene, built in parts so that the player, the level and the other screens can be
// added beside them. BuildSampleScene calls, in this order:
//   BuildEnvironment   the light and the main camera
//   BuildRunLevel      the level with its spawn points (RunLevel.h)
//   BuildCameras       the virtual cameras ("CM Run" first, "CM GameOver") and CamerasDirector
//   BuildServices      GameManager, PlayerStats, TimeManager, VFXManager with its effects
//   BuildHud           the heads-up display canvas, the joystick, the menu, and InputManager
//                      with its in-game state
//   BuildPlayer        the player character, whose run camera takes the place of "CM Run"
//                      (PlayerBuilder.h)
//   BuildStatsPanel, BuildDeathScreen   the player's screens (RunScreens.h)
//   BuildComposition   the installer (with every service) and the entry point's list
//
// The heads-up display is drawn on canvas sort order kHudSortOrder. A screen that opens above it
// (level-up, chest, settings, death) goes on a canvas with a higher sort order under a modal
// Panel, so that no button of the display can be pressed through it; the display's own menu is
// such a panel.

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"

namespace engine {
class Joystick;
class Panel;
}  // namespace engine
class CamerasDirector;
class DeadUI;
class GameManager;
class InputManager;
class InputStatePlayerInGame;
class PlayerController;
class PlayerStats;
class TimeManager;
class VFXManager;

namespace content {

inline constexpr int kHudSortOrder = 0;

struct RunServices {
    engine::Ref<GameManager> gameManager;
    engine::Ref<PlayerStats> playerStats;
    engine::Ref<TimeManager> timeManager;
    engine::Ref<VFXManager> vfxManager;
    // Filled by the player's builders.
    engine::Ref<PlayerController> player;
    engine::Ref<DeadUI> deadUI;
};

struct RunHud {
    engine::Ref<InputManager> inputManager;
    engine::Ref<InputStatePlayerInGame> inGame;
    engine::Ref<engine::GameObject> canvas;
    engine::Ref<engine::Joystick> joystick;
    engine::Ref<engine::Panel> menu;
};

void BuildEnvironment(engine::Scene& scene);
engine::Ref<CamerasDirector> BuildCameras(engine::Scene& scene);
RunServices BuildServices(engine::Scene& scene);
// The clock labels of the services' TimeManager are placed on the display.
RunHud BuildHud(engine::Scene& scene, const RunServices& services);
void BuildComposition(engine::Scene& scene, const RunServices& services, const RunHud& hud,
                      const engine::Ref<CamerasDirector>& cameras);

}  // namespace content
