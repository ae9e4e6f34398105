#pragma once
// The run's item catalog: every weapon, scroll and artifact of the asset library, in that order,
// each kind by asset name, each listed once; and the ItemsManager that holds it. What an item
// may be offered for is its own Source list.

#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Scene.h"

class EntitySO;
class ItemsManager;

namespace content {

class AssetLibrary;

std::vector<const EntitySO*> ItemCatalog(const AssetLibrary& library);

// ItemsManager with the catalog items.
engine::Ref<ItemsManager> BuildItemsManager(engine::Scene& scene, std::vector<const EntitySO*> items);

}  // namespace content
