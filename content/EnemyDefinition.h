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

// The run's enemy types from the scene's library, ordered by asset name (the order in which the
// spawn manager makes them); empty when it has none.
std::vector<const EnemySO*> RunEnemies(engine::Scene& scene);

}  // namespace content
