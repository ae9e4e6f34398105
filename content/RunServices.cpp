/*
 * Places the run's managers in a scene, each component on an object of its own, and returns a
 * handle to it. What a manager needs from outside, such as spawn points, effects or templates, is
 * written to its fields after AddComponent, so nothing the component does while being added can
 * count on it. The managers are not linked to each other here.
 */
#include "RunServices.h"

#include <glm/glm.hpp>

#include "CamerasDirector.h"
#include "Effects.h"
#include "Enemies/CrowdManager.h"
#include "GameManager.h"
#include "MoneyManager/MoneyManager.h"
#include "PickupTemplates.h"
#include "Spawner/SpawnManager.h"
#include "Player/PlayerStats.h"
#include "TimeManager.h"
#include "VFXManager/VFXManager.h"
#include "engine/render/VirtualCamera.h"

namespace content {

namespace {

constexpr glm::vec3 kEnemyParking{0.0f, -20.0f, 0.0f};

engine::VirtualCamera& VirtualCam(engine::Scene& scene, const char* name, const glm::vec3& position,
                                  engine::Transform& lookAt) {
    engine::GameObject& object = scene.CreateObject(name);
    object.transform().SetPosition(position);
    engine::VirtualCamera& cam = object.AddComponent<engine::VirtualCamera>();
    cam.SetLookAt(&lookAt);
    return cam;
}

}  // namespace

engine::Ref<CamerasDirector> BuildCameras(engine::Scene& scene) {
    engine::GameObject& focus = scene.CreateObject("CameraFocus");
    // With the focus at the origin, "CM Run" looks down at about 34 degrees (8 up, 12 back) and
    // "CM GameOver" at about 76 (16 up, 4 back).
    engine::VirtualCamera& run = VirtualCam(scene, "CM Run", {0.0f, 8.0f, -12.0f}, focus.transform());
    engine::VirtualCamera& over = VirtualCam(scene, "CM GameOver", {0.0f, 16.0f, -4.0f}, focus.transform());

    CamerasDirector& director = scene.CreateObject("CamerasDirector").AddComponent<CamerasDirector>();
    // The order counts: "CM Run" has to stay at index 0, the entry that the player's own camera
    // replaces.
    director.VirtualCams = {&run, &over};
    return &director;
}

engine::Ref<GameManager> BuildGameManager(engine::Scene& scene,
                                          const std::vector<engine::Ref<engine::Transform>>& spawnPoints) {
    GameManager& gameManager = scene.CreateObject("GameManager").AddComponent<GameManager>();
    gameManager._SpawnPoints = spawnPoints;
    return &gameManager;
}

engine::Ref<PlayerStats> BuildPlayerStats(engine::Scene& scene) {
    return &scene.CreateObject("PlayerStats").AddComponent<PlayerStats>();
}

engine::Ref<TimeManager> BuildTimeManager(engine::Scene& scene) {
    return &scene.CreateObject("TimeManager").AddComponent<TimeManager>();
}

engine::Ref<VFXManager> BuildVFXManager(engine::Scene& scene) {
    VFXManager& vfx = scene.CreateObject("VFXManager").AddComponent<VFXManager>();
    vfx._VfxList = EffectTemplates();
    return &vfx;
}

engine::Ref<SpawnManager> BuildSpawnManager(engine::Scene& scene, const std::vector<const EnemySO*>& enemies) {
    engine::GameObject& object = scene.CreateObject("SpawnManager");
    // The object is moved before SpawnManager is added, so the component finds it in place from
    // its first call on.
    object.transform().SetPosition(kEnemyParking);
    SpawnManager& spawner = object.AddComponent<SpawnManager>();
    // These are raw pointers and nothing here keeps the EnemySO objects alive, so they have to
    // outlast the spawner.
    spawner.EnemiesSO = enemies;
    spawner._ExpTemplate = ExpOrbTemplate();
    spawner._CuprumCoinTemplate = CuprumCoinTemplate();
    return &spawner;
}

engine::Ref<CrowdManager> BuildCrowdManager(engine::Scene& scene) {
    return &scene.CreateObject("CrowdManager").AddComponent<CrowdManager>();
}

engine::Ref<MoneyManager> BuildMoneyManager(engine::Scene& scene) {
    return &scene.CreateObject("MoneyManager").AddComponent<MoneyManager>();
}

}  // namespace content
