/*
 * Calls each template builder in the order of one table and joins their results into a single
 * list.
 */
#include "PreviewModels.h"

#include "EnemyTemplates.h"
#include "LootTemplates.h"
#include "WeaponTemplates.h"

namespace content {

namespace {

using Models = std::vector<engine::Template> (*)();

const Models kPreviewModels[] = {
    EnemyModelTemplates,
    WeaponModelTemplates,
    LootModelTemplates,
};

}  // namespace

std::vector<engine::Template> PreviewModels() {
    std::vector<engine::Template> out;
    // The vector returned by models() lives until the inner loop ends, so its templates can be
    // moved out.
    for (const Models models : kPreviewModels)
        for (engine::Template& model : models()) out.push_back(std::move(model));
    return out;
}

}  // namespace content
