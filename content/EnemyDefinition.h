#pragma once
// The enemy definition asset (EnemySO) as a type of the asset library: its files are
// content/assets/Enemies/<Name>.json. Every field of EnemySO is in the file, within the range a
// run can play; EnemyTemplate names one of the enemy templates (EnemyTemplates.h).

#include <vector>

#include "AssetType.h"

struct EnemySO;
namespace engine {
class Scene;
}

namespace content {

inline constexpr const char* kEnemiesFolder = "Enemies";

AssetType EnemyAssetType();

// The run's list of enemy types by asset name, in the order in which the spawn manager makes
// them (ten enemies of every entry; an entry may repeat).
const std::vector<const char*>& RunEnemyList();

// The run's list from the scene's library; entries the library lacks are left out (none when it
// has no enemies).
std::vector<const EnemySO*> RunEnemies(engine::Scene& scene);

}  // namespace content
