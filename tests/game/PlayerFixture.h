#pragma once
// A headless run with the real player character, composed as the game composes the run scene
// (content/SampleScene.h) but on flat ground (or none) instead of the level, on a 1280 x 720
// screen with the interface running (so the joystick follows WASD and the buttons take
// presses). "Lobby" is an empty scene.

#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "CamerasDirector.h"
#include "GameFixture.h"
#include "GameManager.h"
#include "InputManager/InputManager.h"
#include "InputManager/InputStatePlayerInGame.h"
#include "Player/DeadUI.h"
#include "Player/PlayerHealth.h"
#include "Player/PlayerMove.h"
#include "Player/PlayerSO.h"
#include "Player/PlayerStats.h"
#include "Player/Quillo.h"
#include "Sounds/SoundDirector.h"
#include "TimeManager.h"
#include "Installer/SampleSceneInstaller.h"
#include "Inventory/InventoryUI.h"
#include "ItemsManager.h"
#include "UI/LevelUpUI.h"
#include "content/GameAssets.h"
#include "content/PlayerBuilder.h"
#include "content/RunLevel.h"
#include "content/RunScreens.h"
#include "content/SampleScene.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/InterfaceSystem.h"

namespace gametest {

// Draws the given values from Value() in order, then 0.5; the other draws stay seeded.
class ScriptedRandom : public engine::Random {
public:
    explicit ScriptedRandom(std::vector<float> values) : _values(std::move(values)) {}
    float Value() override { return _next < _values.size() ? _values[_next++] : 0.5f; }

private:
    std::vector<float> _values;
    std::size_t _next = 0;
};

struct PlayerRunSetup {
    // The one spawn point: the character's feet start here.
    glm::vec3 spawn{0.0f, content::kPlayerFootDepth, 0.0f};
    // A 200 x 200 slab with its top at height 0, on the level's ground layer.
    bool flatGround = true;
    // Builds the stats panel under the stat block's object.
    std::function<void(engine::Scene&, PlayerStats&)> statsPanel = content::BuildStatsPanel;
    // The item catalog.
    std::vector<const EntitySO*> items;
    // Anything else the test needs in the scene.
    std::function<void(engine::Scene&)> extra;
};

struct PlayerRun {
    explicit PlayerRun(PlayerRunSetup s = {}, std::uint64_t seed = 1)
        : setup(std::move(s)), runtime(Headless(seed)), engine(runtime.GetEngine()) {
        engine.GetLog().StartCapture();
        engine::Interface(engine);
        runtime.GetInput().SetScreenSize(1280, 720);
        engine.RegisterScene("Run", [this](engine::Scene& scene) { Build(scene); });
        engine.RegisterScene("Lobby", [](engine::Scene&) {});
    }

    void Load() { engine.LoadSceneNow("Run"); }

    // The run scene's own composition with the test's definition, on the setup's ground
    // instead of the level, starting at the setup's spawn point.
    void Build(engine::Scene& s) {
        if (setup.flatGround) {
            engine::GameObject& ground = s.CreateObject("Ground");
            ground.SetLayer(content::kGroundLayer);
            ground.AddComponent<engine::BoxCollider>(glm::vec3(200.0f, 1.0f, 200.0f))
                .SetCenter({0.0f, -0.5f, 0.0f});
        }
        content::RunOptions options;
        options.level = false;
        options.character = &so;
        options.statsPanel = setup.statsPanel;
        options.items = setup.items;
        options.settingsCipher = content::GameSettingsCipher();
        const content::RunComposition run = content::BuildRun(s, options);
        engine::GameObject& spawnPoint = s.CreateObject("TestSpawn");
        spawnPoint.transform().SetPosition(setup.spawn);
        run.services->_GameManager->_SpawnPoints = {&spawnPoint.transform()};
        if (setup.extra) setup.extra(s);

        parts = run.player;
        levelUp = run.services->_LevelUpUI;
        itemsManager = run.services->_ItemsManager;
        inventoryPanel = run.inventoryPanel;
        cameras = run.services->_CamerasDirector;
        gameManager = run.services->_GameManager;
        stats = run.services->_PlayerStats;
        clocks = run.services->_TimeManager;
        deadUI = run.services->_DeadUI;
        hud = run.hud.inGame;
        player = parts.player;
        move = parts.move;
        health = parts.health;
        body = parts.body;
    }

    void Frames(int n, float dt = 1.0f / 60.0f) { runtime.StepFrames(n, dt); }
    void Hold(engine::Key key) { runtime.GetInput().PressKey(key); }
    void Release(engine::Key key) { runtime.GetInput().ReleaseKey(key); }

    engine::Scene& scene() { return engine.ActiveScene(); }
    engine::Log& log() { return engine.GetLog(); }
    engine::RecordingAnalyticsClient& analytics() {
        return dynamic_cast<engine::RecordingAnalyticsClient&>(runtime.GetAnalytics());
    }
    // How many objects of the active scene have this name, and the first of them.
    int Count(std::string_view name) {
        int n = 0;
        for (engine::Transform* root : scene().Roots())
            root->gameObject().Walk(true, [&](const engine::GameObject& o) {
                n += o.GetName() == name ? 1 : 0;
                return true;
            });
        return n;
    }
    engine::GameObject* Object(std::string_view name) {
        engine::GameObject* found = nullptr;
        for (engine::Transform* root : scene().Roots()) {
            root->gameObject().Walk(true, [&](const engine::GameObject& o) {
                if (o.GetName() == name) found = const_cast<engine::GameObject*>(&o);
                return found == nullptr;
            });
            if (found) break;
        }
        return found;
    }
    int Deaths(std::string_view event = "player_dead") {
        int n = 0;
        for (const engine::AnalyticsEvent& e : analytics().events) n += e.name == event ? 1 : 0;
        return n;
    }
    std::string HealthText() { return hud->_TextHealth->GetText(); }
    glm::vec3 Velocity() { return body->Velocity(); }
    float FlatSpeed() {
        const glm::vec3 v = body->Velocity();
        return glm::length(glm::vec2(v.x, v.z));
    }

    // Declared before the engine, which still raises events into listeners as it ends, and
    // whose stat block keeps a pointer to the definition.
    std::vector<std::string> journal;
    PlayerSO so;
    PlayerRunSetup setup;
    engine::Runtime runtime;
    engine::Engine& engine;

    content::PlayerObject parts;
    engine::Ref<CamerasDirector> cameras;
    engine::Ref<GameManager> gameManager;
    engine::Ref<PlayerStats> stats;
    engine::Ref<TimeManager> clocks;
    engine::Ref<DeadUI> deadUI;
    engine::Ref<InputStatePlayerInGame> hud;
    engine::Ref<Quillo> player;
    engine::Ref<PlayerMove> move;
    engine::Ref<PlayerHealth> health;
    engine::Ref<engine::Rigidbody> body;
    engine::Ref<LevelUpUI> levelUp;
    engine::Ref<ItemsManager> itemsManager;
    engine::Ref<InventoryUI> inventoryPanel;
};

}  // namespace gametest
