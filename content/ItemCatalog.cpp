/*
 * Gathers the library's items into one list of base pointers, kind after kind, and puts such a
 * list on a new ItemsManager.
 */
#include "ItemCatalog.h"

#include <utility>

#include "Artifacts/ArtifactSO.h"
#include "AssetLibrary.h"
#include "ItemsManager.h"
#include "Scrolls/ScrollSO.h"
#include "Weapons/WeaponSO.h"

namespace content {

namespace {

template <class T>
void AddAll(const AssetLibrary& library, std::vector<const EntitySO*>& out) {
    // The pointers refer to the library's own items, so the list is no copy of them.
    for (const T* item : library.All<T>()) out.push_back(item);
}

}  // namespace

std::vector<const EntitySO*> ItemCatalog(const AssetLibrary& library) {
    std::vector<const EntitySO*> items;
    AddAll<WeaponSO>(library, items);
    AddAll<ScrollSO>(library, items);
    AddAll<ArtifactSO>(library, items);
    return items;
}

// Takes the list by value, so a caller can move it in.
engine::Ref<ItemsManager> BuildItemsManager(engine::Scene& scene, std::vector<const EntitySO*> items) {
    ItemsManager& manager = scene.CreateObject("ItemsManager").AddComponent<ItemsManager>();
    manager.AllItems = std::move(items);
    return &manager;
}

}  // namespace content
