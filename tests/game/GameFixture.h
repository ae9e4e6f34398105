#pragma once
// A headless engine and the run scene as the game composes it (content/SampleScene.h), without
// the level: a test player stands in for the character, the stat block has a bare stats canvas,
// and the setup gives the spawn points and the entry point's order.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "CamerasDirector.h"
#include "Chest/ChestUI.h"
#include "Enemies/CrowdManager.h"
#include "EntryPoint.h"
#include "GameManager.h"
#include "InputManager/InputManager.h"
#include "InputManager/InputStatePlayerInGame.h"
#include "MoneyManager/MoneyManager.h"
#include "Installer/SampleSceneInstaller.h"
#include "ItemsManager.h"
#include "Player/DeadUI.h"
#include "Player/PlayerController.h"
#include "Player/PlayerSO.h"
#include "Player/PlayerHealth.h"
#include "Player/PlayerStats.h"
#include "Settings/SettingsManager.h"
#include "Sounds/SoundDirector.h"
#include "Spawner/SpawnManager.h"
#include "TimeManager.h"
#include "UI/LevelUpUI.h"
#include "VFXManager/VFXManager.h"
#include "content/GameAssets.h"
#include "content/SampleScene.h"
#include "engine/container/Container.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/physics/Rigidbody.h"
#include "engine/runtime/Runtime.h"
#include "engine/services/AnalyticsClient.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/Text.h"

namespace gametest {

inline engine::RuntimeOptions Headless(std::uint64_t seed = 1) { return engine::RuntimeOptions::Headless(seed); }

// PlayerController is abstract; this stands in for Quillo and counts the calls of Init.
class TestPlayer : public PlayerController {
public:
    void Init() override {
        ++initCalls;
        PlayerController::Init();
    }
    int initCalls = 0;
};

// What the run scene is built with.
struct RunSetup {
    std::vector<glm::vec3> spawnPoints{glm::vec3(3.0f, 1.0f, -2.0f)};
    glm::quat spawnRotation = glm::quat(glm::vec3(0.3f, 1.2f, -0.4f));
    glm::vec3 playerStart{10.0f, 0.0f, 10.0f};
    glm::quat playerStartRotation = glm::quat(glm::vec3(0.0f, 0.7f, 0.0f));
    bool playerRigidbody = false;
    bool playerKinematic = false;
    // Gives the test player a PlayerHealth (the player's IAttackable, which enemies hit).
    bool playerHealth = false;
    // The run's enemy types (RunOptions::enemies).
    std::vector<const EnemySO*> enemies;
    // Names of the objects in the entry point's list, in order: "GameManager", "Input",
    // "Player", "Stats", "Clocks", "Crowd", "Spawner", "Settings".
    std::vector<std::string> initOrder{"GameManager", "Input", "Player", "Clocks"};
};

// Warnings captured so far (info lines such as scene loads are left out).
inline std::size_t WarningCount(const engine::Log& log) {
    std::size_t n = 0;
    for (const auto& line : log.Captured()) n += line.level == engine::LogLevel::Warning ? 1 : 0;
    return n;
}

struct RunFixture {
    explicit RunFixture(std::uint64_t seed = 1) : runtime(Headless(seed)), engine(runtime.GetEngine()) {
        engine.GetLog().StartCapture();
        engine.RegisterScene("Run", [this](engine::Scene& s) { Build(s); });
        engine.RegisterScene("Other", [](engine::Scene&) {});
    }

    void Load(RunSetup s = {}) {
        setup = std::move(s);
        engine.LoadSceneNow("Run");
    }

    // The run scene's own composition, without the level, with the test player in place of
    // the character and a bare stats canvas; then the spawn points and the entry point's order
    // of the setup.
    void Build(engine::Scene& s) {
        content::RunOptions options;
        options.level = false;
        options.enemies = setup.enemies;
        options.settingsCipher = content::GameSettingsCipher();
        options.player = [this](engine::Scene& scene) -> engine::Ref<PlayerController> {
            engine::GameObject& playerObject = scene.CreateObject("Player");
            playerObject.transform().SetPositionAndRotation(setup.playerStart, setup.playerStartRotation);
            TestPlayer& p = playerObject.AddComponent<TestPlayer>();
            p._PlayerSO = &playerSO;
            if (setup.playerRigidbody) {
                engine::Rigidbody& rb = playerObject.AddComponent<engine::Rigidbody>();
                rb.SetKinematic(setup.playerKinematic);
                body = &rb;
            }
            if (setup.playerHealth) health = &playerObject.AddComponent<PlayerHealth>();
            player = &p;
            return &p;
        };
        options.statsPanel = [this](engine::Scene& scene, PlayerStats& st) {
            engine::GameObject& canvas = scene.CreateObject("StatsPanel", &st.transform());
            st._Canvas = &canvas;
            statsCanvas = &canvas;
        };
        const content::RunComposition run = content::BuildRun(s, options);
        SampleSceneInstaller& services = *run.services;

        for (const glm::vec3& p : setup.spawnPoints) {
            engine::GameObject& point = s.CreateObject("SpawnPoint");
            point.transform().SetPositionAndRotation(p, setup.spawnRotation);
            services._GameManager->_SpawnPoints.push_back(&point.transform());
        }
        run.entry->_Initializables.clear();
        for (const std::string& name : setup.initOrder) {
            const engine::Ref<engine::Component> service =
                name == "GameManager" ? engine::Ref<engine::Component>(services._GameManager)
                : name == "Input"     ? engine::Ref<engine::Component>(services._InputManager)
                : name == "Player"    ? engine::Ref<engine::Component>(services._PlayerController)
                : name == "Stats"     ? engine::Ref<engine::Component>(services._PlayerStats)
                : name == "Clocks"    ? engine::Ref<engine::Component>(services._TimeManager)
                : name == "Crowd"     ? engine::Ref<engine::Component>(services._CrowdManager)
                : name == "Spawner"   ? engine::Ref<engine::Component>(services._EnemySpawner)
                : name == "Settings"  ? engine::Ref<engine::Component>(services._SettingsManager)
                                      : engine::Ref<engine::Component>();
            run.entry->_Initializables.push_back(service ? &service->gameObject() : nullptr);
        }

        gameManager = services._GameManager;
        stats = services._PlayerStats;
        clocks = services._TimeManager;
        timeLabel = clocks->_TextTime;
        playTimeLabel = clocks->_TextPlayTime;
        cameras = services._CamerasDirector;
        vfxManager = services._VFXManager;
        sounds = services._SoundDirector;
        inputManager = services._InputManager;
        hud = run.hud.inGame;
        joystick = services._Joystick;
        deadUI = services._DeadUI;
        crowd = services._CrowdManager;
        spawner = services._EnemySpawner;
        wallet = services._MoneyManager;
        interactButton = run.hud.interact;
        settings = services._SettingsManager;
        chestUI = services._ChestUI;
    }

    engine::Log& log() { return engine.GetLog(); }
    engine::RecordingAnalyticsClient& analytics() {
        return dynamic_cast<engine::RecordingAnalyticsClient&>(runtime.GetAnalytics());
    }
    void Frames(int n, float dt = 0.02f) { runtime.StepFrames(n, dt); }

    // Declared before the engine: the engine's teardown still raises events into listeners
    // that tests add (GameManager resumes when destroyed), and PlayerStats keeps a pointer to
    // the definition. Listeners of tests write into journal.
    std::vector<std::string> journal;
    PlayerSO playerSO;
    RunSetup setup;
    engine::Runtime runtime;
    engine::Engine& engine;

    engine::Ref<GameManager> gameManager;
    engine::Ref<TestPlayer> player;
    engine::Ref<engine::Rigidbody> body;
    engine::Ref<PlayerStats> stats;
    engine::Ref<engine::GameObject> statsCanvas;
    engine::Ref<TimeManager> clocks;
    engine::Ref<engine::Text> timeLabel;
    engine::Ref<engine::Text> playTimeLabel;
    engine::Ref<CamerasDirector> cameras;
    engine::Ref<VFXManager> vfxManager;
    engine::Ref<SoundDirector> sounds;
    engine::Ref<InputManager> inputManager;
    engine::Ref<InputStatePlayerInGame> hud;
    engine::Ref<engine::Joystick> joystick;
    engine::Ref<DeadUI> deadUI;
    engine::Ref<PlayerHealth> health;
    engine::Ref<CrowdManager> crowd;
    engine::Ref<SpawnManager> spawner;
    engine::Ref<MoneyManager> wallet;
    engine::Ref<engine::Button> interactButton;
    engine::Ref<SettingsManager> settings;
    engine::Ref<ChestUI> chestUI;
};

}  // namespace gametest
