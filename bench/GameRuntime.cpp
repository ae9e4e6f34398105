#include "GameRuntime.h"

#include <vector>

#include "content/GameAssets.h"
#include "content/Scenes.h"
#include "engine/core/Engine.h"

namespace bench {

bool ProvideGame(engine::Engine& engine, std::string& error) {
    std::vector<std::string> errors;
    if (!content::ProvideGameAssets(engine, errors)) {
        error = errors.empty() ? "the game's assets did not load" : errors.front();
        return false;
    }
    content::RegisterScenes(engine);
    return true;
}

}  // namespace bench
