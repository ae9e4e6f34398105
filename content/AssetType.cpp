/*
 * Makes an asset by calling a stored create function, then gives it its name.
 */
#include "AssetType.h"

namespace content {

std::shared_ptr<void> AssetType::Make(const std::string& name, const std::string& className) const {
    Create create = _create;
    if (HasClasses()) {
        // Clearing this first makes an unknown class name yield null rather than the type's own
        // creator.
        create = nullptr;
        for (const Class& c : _classes)
            if (c.name == className) create = c.create;
    }
    if (!create) return nullptr;
    std::shared_ptr<void> asset = create();
    if (asset) _setName(asset.get(), name);
    return asset;
}

std::vector<std::string> AssetType::ClassNames() const {
    std::vector<std::string> names;
    for (const Class& c : _classes) names.push_back(c.name);
    return names;
}

}  // namespace content
