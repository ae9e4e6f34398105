#include "AssetType.h"

namespace content {

std::shared_ptr<void> AssetType::Make(const std::string& name) const {
    std::shared_ptr<void> asset = _create();
    _setName(asset.get(), name);
    return asset;
}

}  // namespace content
