#pragma once
// A headless engine and a small run scene with the game services that exist: the installer,
// the entry point, GameManager with its spawn points, a test player, PlayerStats, TimeManager
// with its two labels, and, as the run scene authors them, the virtual cameras with
// CamerasDirector, VFXManager with its effects and the heads-up display with InputManager, and
// a bare DeadUI (no screen) for the player's injection.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "CamerasDirector.h"
#include "EntryPoint.h"
#include "GameManager.h"
#include "InputManager/InputManager.h"
#include "InputManager/InputStatePlayerInGame.h"
#include "Installer/SampleSceneInstaller.h"
#include "Player/DeadUI.h"
#include "Player/PlayerController.h"
#include "Player/PlayerSO.h"
#include "Player/PlayerStats.h"
#include "TimeManager.h"
#include "VFXManager/VFXManager.h"
#include "content/Effects.h"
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
    // Names of the objects in the entry point's list, in order: "GameManager", "Input",
    // "Player", "Stats", "Clocks".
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

    void Build(engine::Scene& s) {
        engine::GameObject& gmObject = s.CreateObject("GameManager");
        GameManager& gm = gmObject.AddComponent<GameManager>();
        for (const glm::vec3& p : setup.spawnPoints) {
            engine::GameObject& point = s.CreateObject("SpawnPoint");
            point.transform().SetPositionAndRotation(p, setup.spawnRotation);
            gm._SpawnPoints.push_back(&point.transform());
        }

        engine::GameObject& playerObject = s.CreateObject("Player");
        playerObject.transform().SetPositionAndRotation(setup.playerStart, setup.playerStartRotation);
        TestPlayer& p = playerObject.AddComponent<TestPlayer>();
        p._PlayerSO = &playerSO;
        if (setup.playerRigidbody) {
            engine::Rigidbody& rb = playerObject.AddComponent<engine::Rigidbody>();
            rb.SetKinematic(setup.playerKinematic);
            body = &rb;
        }

        engine::GameObject& statsObject = s.CreateObject("Stats");
        PlayerStats& st = statsObject.AddComponent<PlayerStats>();
        engine::GameObject& canvas = s.CreateObject("StatsPanel", &statsObject.transform());
        st._Canvas = &canvas;

        engine::GameObject& clocksObject = s.CreateObject("Clocks");
        TimeManager& tm = clocksObject.AddComponent<TimeManager>();
        tm._TextTime = &s.CreateObject("TextTime", &clocksObject.transform()).AddComponent<engine::Text>();
        tm._TextPlayTime = &s.CreateObject("TextPlayTime", &clocksObject.transform()).AddComponent<engine::Text>();

        engine::Ref<CamerasDirector> director = content::BuildCameras(s);
        VFXManager& vfx = s.CreateObject("VFXManager").AddComponent<VFXManager>();
        vfx._VfxList = content::EffectTemplates();
        content::RunServices services;  // the fixture's clocks keep their own labels
        services.gameManager = &gm;
        services.playerStats = &st;
        content::RunHud runHud = content::BuildHud(s, services);

        DeadUI& dead = s.CreateObject("DeadUI").AddComponent<DeadUI>();

        SampleSceneInstaller& installer = s.CreateObject("Installer").AddComponent<SampleSceneInstaller>();
        installer._Joystick = runHud.joystick;
        installer._GameManager = &gm;
        installer._CamerasDirector = director;
        installer._InputManager = runHud.inputManager;
        installer._PlayerController = &p;
        installer._TimeManager = &tm;
        installer._PlayerStats = &st;
        installer._DeadUI = &dead;
        installer._VFXManager = &vfx;

        EntryPoint& entry = s.CreateObject("EntryPoint").AddComponent<EntryPoint>();
        for (const std::string& name : setup.initOrder) {
            engine::GameObject* o = name == "GameManager" ? &gmObject
                                    : name == "Input"     ? &runHud.inputManager->gameObject()
                                    : name == "Player"    ? &playerObject
                                    : name == "Stats"     ? &statsObject
                                    : name == "Clocks"    ? &clocksObject
                                                          : nullptr;
            entry._Initializables.push_back(o);
        }

        gameManager = &gm;
        player = &p;
        stats = &st;
        statsCanvas = &canvas;
        clocks = &tm;
        timeLabel = tm._TextTime;
        playTimeLabel = tm._TextPlayTime;
        cameras = director;
        vfxManager = &vfx;
        inputManager = runHud.inputManager;
        hud = runHud.inGame;
        joystick = runHud.joystick;
        deadUI = &dead;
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
    engine::Ref<InputManager> inputManager;
    engine::Ref<InputStatePlayerInGame> hud;
    engine::Ref<engine::Joystick> joystick;
    engine::Ref<DeadUI> deadUI;
};

}  // namespace gametest
