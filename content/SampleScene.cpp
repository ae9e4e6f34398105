#include "SampleScene.h"

#include <glm/glm.hpp>

#include "CamerasDirector.h"
#include "Effects.h"
#include "EntryPoint.h"
#include "GameAssets.h"
#include "GameManager.h"
#include "InputManager/InputManager.h"
#include "InputManager/InputStatePlayerInGame.h"
#include "Installer/SampleSceneInstaller.h"
#include "Player/DeadUI.h"
#include "Player/PlayerController.h"
#include "Player/PlayerStats.h"
#include "Player/Quillo.h"
#include "PlayerBuilder.h"
#include "RunLevel.h"
#include "RunScreens.h"
#include "Scenes.h"
#include "TimeManager.h"
#include "UiKit.h"
#include "VFXManager/VFXManager.h"
#include "engine/input/Joystick.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/VirtualCamera.h"

namespace content {

namespace {

constexpr glm::vec4 kSky{0.55f, 0.68f, 0.74f, 1.0f};
constexpr glm::vec4 kPill{0.05f, 0.08f, 0.10f, 0.6f};

// Runs handler on the in-game state when button is clicked (the listener goes with the state).
template <class Handler>
void OnClick(engine::Button& button, InputStatePlayerInGame& state, Handler handler) {
    engine::Ref<InputStatePlayerInGame> target(&state);
    button.OnClick.AddListener(state, [target, handler] { (target.Get()->*handler)(); });
}

void ShowOnClick(engine::Button& button, engine::GameObject& object, bool shown) {
    engine::Ref<engine::GameObject> target(&object);
    button.OnClick.AddListener(object, [target, shown] { target->SetActive(shown); });
}

engine::GameObject& Pill(engine::Scene& scene, engine::GameObject& parent, const char* name,
                         glm::vec2 offset) {
    engine::GameObject& pill = Element(scene, parent, name, {1.0f, 1.0f}, {128.0f, 44.0f}, offset);
    engine::Image& back = pill.AddComponent<engine::Image>();
    back.SetColor(kPill);
    back.SetRounding(22.0f);
    return pill;
}

// Health, armor and experience bars with their texts; the clocks at the top centre.
void BuildBars(engine::Scene& scene, engine::GameObject& hud, InputStatePlayerInGame& state,
               TimeManager* clocks) {
    engine::Slider& progress = Bar(scene, hud, "SliderProgress", 0.0f, 100.0f, 0.0f, colors::kExperience,
                                   {0.5f, 1.0f}, {1240.0f, 20.0f}, {0.0f, -12.0f});
    engine::Text& level = Label(scene, progress.gameObject(), "TextLevel", "LVL 1", 17.0f, colors::kCream,
                                {0.5f, 0.5f}, {200.0f, 20.0f});

    engine::Slider& health = Bar(scene, hud, "SliderHealth", 0.0f, 100.0f, 100.0f, colors::kHealth,
                                 {0.0f, 1.0f}, {340.0f, 30.0f}, {20.0f, -44.0f});
    engine::Text& healthText = Label(scene, health.gameObject(), "TextHealth", "100/100", 21.0f,
                                     colors::kCream, {0.5f, 0.5f}, {340.0f, 30.0f});

    engine::Slider& armor = Bar(scene, hud, "SliderArmor", 0.0f, 0.0f, 0.0f, colors::kArmor, {0.0f, 1.0f},
                                {340.0f, 18.0f}, {20.0f, -80.0f});
    engine::Text& armorText = Label(scene, armor.gameObject(), "TextArmor", "0/0", 15.0f, colors::kInk,
                                    {0.5f, 0.5f}, {340.0f, 18.0f});

    state._SliderProgress = &progress;
    state._TextLevel = &level;
    state._SliderHealth = &health;
    state._TextHealth = &healthText;
    state._SliderArmor = &armor;
    state._TextArmor = &armorText;

    if (clocks) {
        clocks->_TextTime = &Label(scene, hud, "TextTime", "10:00", 36.0f, colors::kCream, {0.5f, 1.0f},
                                   {220.0f, 44.0f}, {0.0f, -40.0f});
        clocks->_TextPlayTime = &Label(scene, hud, "TextPlayTime", "0:00", 20.0f, {0.9f, 0.94f, 0.92f, 0.8f},
                                       {0.5f, 1.0f}, {220.0f, 26.0f}, {0.0f, -84.0f});
    }
}

// The kill count and the chest price, under the top-right buttons.
void BuildCounters(engine::Scene& scene, engine::GameObject& hud, InputStatePlayerInGame& state) {
    engine::GameObject& kills = Pill(scene, hud, "Kills", {-20.0f, -112.0f});
    Decoration(scene, kills, "KillsIcon", colors::kHealth, {0.0f, 0.5f}, {22.0f, 22.0f}, {14.0f, 0.0f}, 4.0f);
    state._TextKillsCount = &Label(scene, kills, "TextKillsCount", "0", 26.0f, colors::kCream, {1.0f, 0.5f},
                                   {80.0f, 44.0f}, {-14.0f, 0.0f}, engine::TextAlign::Right);

    engine::GameObject& chest = Pill(scene, hud, "ChestPrice", {-160.0f, -112.0f});
    Decoration(scene, chest, "CoinIcon", colors::kCoin, {0.0f, 0.5f}, {22.0f, 22.0f}, {14.0f, 0.0f}, 11.0f);
    state._TextOpenChestCost = &Label(scene, chest, "TextOpenChestCost", "30", 26.0f, colors::kCream,
                                      {1.0f, 0.5f}, {80.0f, 44.0f}, {-14.0f, 0.0f}, engine::TextAlign::Right);
}

// The in-game menu: a modal panel over the whole screen, so nothing beneath it can be pressed.
engine::Panel& BuildMenu(engine::Scene& scene, engine::GameObject& hud, InputStatePlayerInGame& state) {
    engine::GameObject& menuObject = Stretched(scene, hud, "MenuPanel");
    engine::Panel& menu = menuObject.AddComponent<engine::Panel>();
    menu.SetColor(colors::kShade);
    menu.SetModal(true);

    engine::GameObject& card = Element(scene, menuObject, "MenuCard", {0.5f, 0.5f}, {480.0f, 400.0f});
    engine::Image& cardBack = card.AddComponent<engine::Image>();
    cardBack.SetColor({0.09f, 0.20f, 0.22f, 0.97f});
    cardBack.SetRounding(28.0f);
    Label(scene, card, "MenuTitle", "Paused", 56.0f, colors::kCream, {0.5f, 1.0f}, {400.0f, 80.0f},
          {0.0f, -30.0f});

    engine::Button& resume = TextButton(scene, card, "ButtonCloseMenu", "Resume", 40.0f, colors::kAmber,
                                        colors::kInk, {0.5f, 0.5f}, {340.0f, 84.0f}, {0.0f, -10.0f});
    resume.SetShortcut(engine::Key::Escape);
    OnClick(resume, state, &InputStatePlayerInGame::PressButtonCloseMenu);
    ShowOnClick(resume, menuObject, false);

    engine::Button& home = TextButton(scene, card, "ButtonHome", "Home", 40.0f, colors::kTeal, colors::kCream,
                                      {0.5f, 0.5f}, {340.0f, 84.0f}, {0.0f, -114.0f});
    OnClick(home, state, &InputStatePlayerInGame::PressButtonHome);

    menuObject.SetActive(false);
    return menu;
}

// Jump (bottom right), settings and menu (top right); hands back the menu button.
engine::Button& BuildButtons(engine::Scene& scene, engine::GameObject& hud, InputStatePlayerInGame& state) {
    engine::Button& jump = TextButton(scene, hud, "ButtonJump", "JUMP", 34.0f, {0.98f, 0.72f, 0.24f, 0.85f},
                                      colors::kInk, {1.0f, 0.0f}, {180.0f, 180.0f}, {-60.0f, 50.0f}, 90.0f);
    jump.SetShortcut(engine::Key::Space);
    OnClick(jump, state, &InputStatePlayerInGame::PressButtonJump);

    engine::Button& settings = TextButton(scene, hud, "ButtonSettings", "Settings", 22.0f, kPill,
                                          colors::kCream, {1.0f, 1.0f}, {128.0f, 56.0f}, {-160.0f, -44.0f});
    OnClick(settings, state, &InputStatePlayerInGame::PressButtonOpenSettings);

    engine::Button& open = TextButton(scene, hud, "ButtonMenu", "Menu", 22.0f, kPill, colors::kCream,
                                      {1.0f, 1.0f}, {128.0f, 56.0f}, {-20.0f, -44.0f});
    open.SetShortcut(engine::Key::Escape);
    OnClick(open, state, &InputStatePlayerInGame::PressButtonOpenMenu);
    return open;
}

engine::Joystick& BuildJoystick(engine::Scene& scene, engine::GameObject& hud) {
    engine::Joystick& joystick =
        Element(scene, hud, "Joystick", {0.0f, 0.0f}, {300.0f, 300.0f}, {40.0f, 40.0f})
            .AddComponent<engine::Joystick>();
    joystick.SetRadius(100.0f);
    joystick.SetDeadZone(0.1f);
    joystick.SetColors({0.95f, 0.97f, 0.95f, 0.22f}, {0.98f, 0.95f, 0.86f, 0.7f});
    return joystick;
}

engine::VirtualCamera& VirtualCam(engine::Scene& scene, const char* name, const glm::vec3& position,
                                  engine::Transform& lookAt) {
    engine::GameObject& object = scene.CreateObject(name);
    object.transform().SetPosition(position);
    engine::VirtualCamera& cam = object.AddComponent<engine::VirtualCamera>();
    cam.SetLookAt(&lookAt);
    return cam;
}

}  // namespace

void BuildEnvironment(engine::Scene& scene) {
    engine::GameObject& sun = scene.CreateObject("Sun");
    sun.transform().SetEulerAngles({50.0f, -30.0f, 0.0f});
    sun.AddComponent<engine::Light>();

    engine::GameObject& camera = scene.CreateObject("Main Camera");
    camera.transform().SetPosition({0.0f, 8.0f, -12.0f});
    camera.transform().SetEulerAngles({30.0f, 0.0f, 0.0f});
    engine::Camera& cam = camera.AddComponent<engine::Camera>();
    cam.SetMarkedMain(true);
    cam.backgroundColor = kSky;
}

engine::Ref<CamerasDirector> BuildCameras(engine::Scene& scene) {
    engine::GameObject& focus = scene.CreateObject("CameraFocus");
    engine::VirtualCamera& run = VirtualCam(scene, "CM Run", {0.0f, 8.0f, -12.0f}, focus.transform());
    engine::VirtualCamera& over = VirtualCam(scene, "CM GameOver", {0.0f, 16.0f, -4.0f}, focus.transform());

    CamerasDirector& director = scene.CreateObject("CamerasDirector").AddComponent<CamerasDirector>();
    director.VirtualCams = {&run, &over};
    return &director;
}

RunServices BuildServices(engine::Scene& scene) {
    RunServices services;
    engine::GameObject& gameManager = scene.CreateObject("GameManager");
    GameManager& gm = gameManager.AddComponent<GameManager>();
    engine::GameObject& spawn = scene.CreateObject("SpawnPoint", &gameManager.transform());
    gm._SpawnPoints.push_back(&spawn.transform());
    services.gameManager = &gm;

    services.playerStats = &scene.CreateObject("PlayerStats").AddComponent<PlayerStats>();
    services.timeManager = &scene.CreateObject("TimeManager").AddComponent<TimeManager>();

    VFXManager& vfx = scene.CreateObject("VFXManager").AddComponent<VFXManager>();
    vfx._VfxList = EffectTemplates();
    services.vfxManager = &vfx;
    return services;
}

RunHud BuildHud(engine::Scene& scene, const RunServices& services) {
    RunHud hud;
    engine::GameObject& canvas = MakeCanvas(scene, "HUD", kHudSortOrder);

    engine::GameObject& inputManagerObject = scene.CreateObject("InputManager");
    InputManager& inputManager = inputManagerObject.AddComponent<InputManager>();
    InputStatePlayerInGame& state =
        scene.CreateObject("InputStatePlayerInGame", &inputManagerObject.transform())
            .AddComponent<InputStatePlayerInGame>();
    inputManager.PlayerInputInGameState = &state;
    state._Canvas = &canvas;

    // Drawn in this order: the joystick and the bars, the counters and buttons, the menu on top.
    hud.joystick = &BuildJoystick(scene, canvas);
    BuildBars(scene, canvas, state, services.timeManager.Get());
    BuildCounters(scene, canvas, state);
    engine::Button& openMenu = BuildButtons(scene, canvas, state);
    engine::Panel& menu = BuildMenu(scene, canvas, state);
    ShowOnClick(openMenu, menu.gameObject(), true);

    hud.inputManager = &inputManager;
    hud.inGame = &state;
    hud.canvas = &canvas;
    hud.menu = &menu;
    return hud;
}

void BuildComposition(engine::Scene& scene, const RunServices& services, const RunHud& hud,
                      const engine::Ref<CamerasDirector>& cameras) {
    SampleSceneInstaller& installer = scene.CreateObject("SceneContext").AddComponent<SampleSceneInstaller>();
    installer._Joystick = hud.joystick;
    installer._GameManager = services.gameManager;
    installer._CamerasDirector = cameras;
    installer._InputManager = hud.inputManager;
    installer._PlayerController = services.player;
    installer._TimeManager = services.timeManager;
    installer._PlayerStats = services.playerStats;
    installer._DeadUI = services.deadUI;
    installer._VFXManager = services.vfxManager;

    EntryPoint& entry = scene.CreateObject("EntryPoint").AddComponent<EntryPoint>();
    entry._Initializables = {&services.gameManager->gameObject(), &hud.inputManager->gameObject(),
                             &services.deadUI->gameObject(), &services.player->gameObject(),
                             &services.timeManager->gameObject()};
}

void BuildSampleScene(engine::Scene& scene) {
    BuildEnvironment(scene);
    RunLevel level = BuildRunLevel(scene);
    engine::Ref<CamerasDirector> cameras = BuildCameras(scene);
    RunServices services = BuildServices(scene);
    RunHud hud = BuildHud(scene, services);
    PlayerObject player = BuildPlayer(scene, RunCharacter(scene));
    AttachPlayerCameras(scene, *cameras, player);
    BuildStatsPanel(scene, *services.playerStats);
    services.player = player.player;
    services.deadUI = BuildDeathScreen(scene);
    services.gameManager->_SpawnPoints = level.spawnPoints;
    BuildComposition(scene, services, hud, cameras);
}

}  // namespace content
