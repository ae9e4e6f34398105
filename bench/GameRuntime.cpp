/*
 * Builds headless game runtimes from a seed and answers questions about the run in them.
 * PilotInLobby builds on GameRuntime, while KeepAlive and Dead work on the services that
 * RunServices finds in the active scene.
 */
#include "GameRuntime.h"

#include <vector>

#include "Installer/SampleSceneInstaller.h"
#include "Player/PlayerController.h"
#include "Player/PlayerHealth.h"
#include "Player/PlayerStats.h"
#include "content/GameAssets.h"
#include "content/Scenes.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/runtime/Runtime.h"

namespace bench {

std::unique_ptr<engine::Runtime> GameRuntime(std::uint64_t seed, std::string& error) {
    auto runtime = std::make_unique<engine::Runtime>(engine::RuntimeOptions::Headless(seed));
    std::vector<std::string> errors;
    // On failure only the first message reaches the caller, and error is left untouched on
    // success.
    if (!content::ProvideGameAssets(runtime->GetEngine(), errors)) {
        error = errors.empty() ? "the game's assets did not load" : errors.front();
        return nullptr;
    }
    content::RegisterScenes(runtime->GetEngine());
    return runtime;
}

// On failure both runtime and pilot are null and error says why, so check runtime before use.
PilotedGame PilotInLobby(std::uint64_t seed, std::string& error) {
    PilotedGame game;
    game.runtime = GameRuntime(seed, error);
    if (!game.runtime) return game;
    game.pilot = std::make_unique<content::Pilot>(*game.runtime);
    game.pilot->Attach();
    game.runtime->GetEngine().LoadSceneNow(content::kLobbyScene);
    return game;
}

// Null when the active scene has no SceneContext object or that object lacks the installer.
SampleSceneInstaller* RunServices(engine::Engine& engine) {
    engine::GameObject* installer = engine.ActiveScene().Find("SceneContext");
    return installer ? installer->GetComponent<SampleSceneInstaller>() : nullptr;
}

void KeepAlive(SampleSceneInstaller& services) {
    PlayerController* player = services._PlayerController.Get();
    PlayerHealth* health = player ? player->PlayerHealthService() : nullptr;
    PlayerStats* stats = services._PlayerStats.Get();
    // With a maximum of 100, health 50 returns here (50 * 2 >= 100), while 49 goes on and raises
    // the maximum to 101.
    if (!health || !stats || health->IsDead() || health->Health() * 2 >= stats->MaxHealthHP()) return;
    stats->SetMaxHealth(stats->MaxHealthHP() + 1);
}

// A missing player or health service counts as dead, whereas KeepAlive does nothing then.
bool Dead(const SampleSceneInstaller& services) {
    const PlayerController* player = services._PlayerController.Get();
    const PlayerHealth* health = player ? player->PlayerHealthService() : nullptr;
    return !health || health->IsDead();
}

}  // namespace bench
