/*
 * Composes the run scene by calling the builders one after another and storing the services in the
 * installer's fields. The order carries data: later builders take what earlier ones returned, such
 * as the spawn points for GameManager, the clock and wallet for the display, and the cameras for
 * the player. The entry point's list is read from the filled fields at the end. BuildSampleScene
 * supplies the game's own options, while other callers can pass theirs to BuildRun.
 */
#include "SampleScene.h"

#include "CamerasDirector.h"
#include "Chest/ChestUI.h"
#include "ChestScreen.h"
#include "DevStart.h"
#include "Enemies/CrowdManager.h"
#include "EnemyDefinition.h"
#include "EntryPoint.h"
#include "GameAssets.h"
#include "GameManager.h"
#include "InputManager/InputManager.h"
#include "Installer/SampleSceneInstaller.h"
#include "Inventory/Inventory.h"
#include "Inventory/InventoryUI.h"
#include "ItemCatalog.h"
#include "ItemScreens.h"
#include "ItemsManager.h"
#include "LootTemplates.h"
#include "MoneyManager/MoneyManager.h"
#include "Player/DeadUI.h"
#include "Player/EnvironmentScaner.h"
#include "Player/PlayerController.h"
#include "Player/PlayerStats.h"
#include "Player/Quillo.h"
#include "RunInputStates.h"
#include "RunServices.h"
#include "RunSounds.h"
#include "Scenes.h"
#include "Settings/SettingsManager.h"
#include "SettingsPanel.h"
#include "Sounds/SoundDirector.h"
#include "Spawner/SpawnManager.h"
#include "TimeManager.h"
#include "UI/LevelUpUI.h"
#include "UiKit.h"
#include "VFXManager/VFXManager.h"
#include "engine/core/Engine.h"
#include "engine/ui/Joystick.h"

namespace content {

namespace {

// A null service gives an empty reference, so a missing one still keeps its place in the entry
// point's order.
engine::Ref<engine::GameObject> ObjectOf(const engine::Ref<engine::Component>& service) {
    engine::Component* c = service.Get();
    return c ? engine::Ref<engine::GameObject>(&c->gameObject()) : engine::Ref<engine::GameObject>();
}

}  // namespace

RunComposition BuildRun(engine::Scene& scene, const RunOptions& options) {
    RunComposition run;
    SampleSceneInstaller& services = scene.CreateObject("SceneContext").AddComponent<SampleSceneInstaller>();
    run.services = &services;

    NameRunLayers(engine::PhysicsWorld::Of(scene.GetEngine()));
    BuildEnvironment(scene);
    // Has to come before BuildGameManager, which takes the level's spawn points.
    if (options.level) run.level = BuildRunLevel(scene);

    services._CamerasDirector = BuildCameras(scene);
    services._SoundDirector = BuildSoundDirector(scene);
    services._GameManager = BuildGameManager(scene, run.level.spawnPoints);
    services._PlayerStats = BuildPlayerStats(scene);
    services._ItemsManager = BuildItemsManager(scene, options.items);
    services._TimeManager = BuildTimeManager(scene);
    services._VFXManager = BuildVFXManager(scene);
    services._EnemySpawner = BuildSpawnManager(scene, options.enemies);
    services._CrowdManager = BuildCrowdManager(scene);
    services._MoneyManager = BuildMoneyManager(scene);

    // TimeManager and MoneyManager must be built by now, since the display receives both; it in
    // turn yields the InputManager and joystick stored below.
    run.hud = BuildHud(scene, services._TimeManager.Get(), services._MoneyManager.Get());
    services._InputManager = run.hud.inputManager;
    services._Joystick = run.hud.joystick;
    BuildInputStates(scene, *run.hud.inputManager);

    if (options.player) {
        services._PlayerController = options.player(scene);
    } else {
        run.player = BuildPlayer(scene, options.character);
        AttachPlayerCameras(scene, *services._CamerasDirector, run.player);
        services._PlayerController = run.player.player;
        // The scanner needs the button twice: as a field it holds, and as the source of the click
        // that calls PressButtonInteract.
        if (EnvironmentScaner* scanner = run.player.scanner.Get(); scanner && run.hud.interact) {
            scanner->_ButtonInteract = run.hud.interact;
            OnClick(*run.hud.interact, *scanner, &EnvironmentScaner::PressButtonInteract);
        }
    }
    if (options.statsPanel) options.statsPanel(scene, *services._PlayerStats);
    services._DeadUI = BuildDeathScreen(scene);
    services._LevelUpUI = BuildLevelUpScreen(scene);
    services._SettingsManager = BuildSettingsPanel(scene, options.settingsCipher);
    services._ChestUI = BuildChestScreen(scene);
    if (options.level) run.scatterer = &BuildScatterer(scene);
    run.inventoryPanel = BuildInventoryPanel(scene);
    // The panel is built after the player, so the inventory can only be given it here.
    if (Inventory* inventory = run.player.inventory.Get()) inventory->_InventoryUI = run.inventoryPanel;

    // The entry point comes last in the scene.
    EntryPoint& entry = scene.CreateObject("EntryPoint").AddComponent<EntryPoint>();
    // The list is made now: a service field replaced later does not change it, and a field still
    // unset here would leave an empty entry.
    entry._Initializables = RunInitOrder(services);
    run.entry = &entry;
    return run;
}

std::vector<engine::Ref<engine::GameObject>> RunInitOrder(const SampleSceneInstaller& services) {
    return {ObjectOf(services._GameManager),      ObjectOf(services._InputManager),
            ObjectOf(services._DeadUI),           ObjectOf(services._PlayerController),
            ObjectOf(services._SettingsManager),  ObjectOf(services._CrowdManager),
            ObjectOf(services._EnemySpawner),     ObjectOf(services._TimeManager)};
}

void BuildSampleScene(engine::Scene& scene) {
    RunOptions options;
    options.character = RunCharacter(scene);
    options.enemies = RunEnemies(scene);
    options.items = ItemCatalog(Assets(scene));
    options.settingsCipher = SettingsCipher(Assets(scene));
    const RunComposition run = BuildRun(scene, options);
    ApplyDevStart(scene, run.services->_PlayerStats.Get(), run.services->_MoneyManager.Get());
}

}  // namespace content
