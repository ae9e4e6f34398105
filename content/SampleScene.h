#pragma once
// The run scene's composition. BuildRun places, in this order:
//   the installer ("SceneContext"), whose fields are the scene's list of services
//   BuildEnvironment, BuildRunLevel   the sun, the main camera, the level (RunLevel.h)
//   BuildCameras, BuildGameManager, BuildPlayerStats, BuildTimeManager, BuildVFXManager,
//   BuildSpawnManager, BuildCrowdManager, BuildMoneyManager
//                                     the services without a screen (RunServices.h)
//   BuildItemsManager                 the item catalog (ItemCatalog.h)
//   BuildHud                          InputManager and the heads-up display with the wallet's
//                                     labels and the interact button (RunHud.h)
//   BuildInputStates                  the two further input states and their screens
//                                     (RunInputStates.h)
//   BuildPlayer                       the player character, whose run camera takes the place of
//                                     "CM Run" (PlayerBuilder.h); its scanner gets the
//                                     interact button
//   the stats panel, BuildDeathScreen the player's screens (RunScreens.h)
//   BuildLevelUpScreen, BuildInventoryPanel
//                                     the item screens (ItemScreens.h); the player's inventory
//                                     shows itself on the panel
//   BuildSettingsPanel                SettingsManager and its panel (SettingsPanel.h)
//   BuildChestScreen                  the chest window and its preview (ChestScreen.h)
//   BuildScatterer                    with the level: the jugs and chests (LootTemplates.h)
//   the entry point, last, with RunInitOrder
// and each builder's service goes into its field of the installer as it is made.
//
// A new service of the run is its field in SampleSceneInstaller, its builder, the line here that
// calls the builder into the field and, if the service is initialised, its place in
// RunInitOrder. Tests build the same composition: RunOptions leaves out the level or stands in
// for the character, and a test may replace an entry of the list or of the entry point's order
// before the scene starts.
//
// The heads-up display is drawn on canvas sort order kHudSortOrder. A screen that opens above it
// (level-up, chest, settings, death) goes on a canvas with a higher sort order under a modal
// Panel, so that no button of the display can be pressed through it; the display's own menu is
// such a panel.

#include <functional>
#include <vector>

#include "JugSpawner/JugChestSpawner.h"
#include "PlayerBuilder.h"
#include "RunHud.h"
#include "RunLevel.h"
#include "RunScreens.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"

struct EnemySO;
struct PlayerSO;
struct PreferenceCipherSO;
class EntitySO;
class EntryPoint;
class InventoryUI;
class PlayerController;
class PlayerStats;
class SampleSceneInstaller;

namespace content {

struct RunOptions {
    // The level with its spawn points; without it the scene has no ground, and no spawn point
    // until the caller gives GameManager some.
    bool level = true;
    // The character's definition.
    const PlayerSO* character = nullptr;
    // The run's enemy types, in the order the spawn manager makes them.
    std::vector<const EnemySO*> enemies;
    // When set, builds a stand-in for the character in its place (a test's player).
    std::function<engine::Ref<PlayerController>(engine::Scene&)> player;
    // Builds the stats panel under the stat block's object.
    std::function<void(engine::Scene&, PlayerStats&)> statsPanel = BuildStatsPanel;
    // The item catalog (ItemCatalog.h); empty, nothing can be offered.
    std::vector<const EntitySO*> items;
    // The key and vector of the encrypted settings; without them the music and sound switches
    // are neither read nor stored.
    const PreferenceCipherSO* settingsCipher = nullptr;
};

// What BuildRun placed.
struct RunComposition {
    engine::Ref<SampleSceneInstaller> services;
    engine::Ref<EntryPoint> entry;
    RunLevel level;
    RunHud hud;
    PlayerObject player;  // empty with a stand-in
    engine::Ref<InventoryUI> inventoryPanel;
    engine::Ref<JugChestSpawner> scatterer;  // empty without the level
};

RunComposition BuildRun(engine::Scene& scene, const RunOptions& options);

// The entry point's order: GameManager, InputManager, DeadUI, the player, SettingsManager,
// CrowdManager, SpawnManager, TimeManager.
std::vector<engine::Ref<engine::GameObject>> RunInitOrder(const SampleSceneInstaller& services);

}  // namespace content
