#pragma once
// The run's services that have no screen of their own, each placed in the scene by its own
// builder, which hands back the service for the installer's list (SampleScene.h):
//   BuildCameras       the virtual cameras ("CM Run" first, which the player's own run camera
//                      replaces, and "CM GameOver") and CamerasDirector
//   BuildGameManager   GameManager with the run's spawn points
//   BuildPlayerStats   PlayerStats (its stats panel is RunScreens.h's)
//   BuildTimeManager   TimeManager (its labels are placed by the heads-up display)
//   BuildVFXManager    VFXManager with the game's effects (Effects.h)
//   BuildSpawnManager  SpawnManager with the run's enemy types and the pickup templates
//                      (PickupTemplates.h)
//   BuildCrowdManager  CrowdManager
//   BuildMoneyManager  MoneyManager (its labels are placed by the heads-up display)

#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"

struct EnemySO;
class CamerasDirector;
class CrowdManager;
class MoneyManager;
class SpawnManager;
class GameManager;
class PlayerStats;
class TimeManager;
class VFXManager;

namespace content {

engine::Ref<CamerasDirector> BuildCameras(engine::Scene& scene);
engine::Ref<GameManager> BuildGameManager(engine::Scene& scene,
                                          const std::vector<engine::Ref<engine::Transform>>& spawnPoints);
engine::Ref<PlayerStats> BuildPlayerStats(engine::Scene& scene);
engine::Ref<TimeManager> BuildTimeManager(engine::Scene& scene);
engine::Ref<VFXManager> BuildVFXManager(engine::Scene& scene);
// The enemies it makes wait, inactive, where it stands: below the level, out of sight.
engine::Ref<SpawnManager> BuildSpawnManager(engine::Scene& scene, const std::vector<const EnemySO*>& enemies);
engine::Ref<CrowdManager> BuildCrowdManager(engine::Scene& scene);
engine::Ref<MoneyManager> BuildMoneyManager(engine::Scene& scene);

}  // namespace content
