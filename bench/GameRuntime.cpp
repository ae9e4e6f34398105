#include "GameRuntime.h"

#include <vector>

#include "content/GameAssets.h"
#include "content/Scenes.h"
#include "engine/core/Engine.h"
#include "engine/runtime/Runtime.h"

namespace bench {

std::unique_ptr<engine::Runtime> GameRuntime(std::uint64_t seed, std::string& error) {
    auto runtime = std::make_unique<engine::Runtime>(engine::RuntimeOptions::Headless(seed));
    std::vector<std::string> errors;
    if (!content::ProvideGameAssets(runtime->GetEngine(), errors)) {
        error = errors.empty() ? "the game's assets did not load" : errors.front();
        return nullptr;
    }
    content::RegisterScenes(runtime->GetEngine());
    return runtime;
}

}  // namespace bench
