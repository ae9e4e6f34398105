#include "DevStart.h"

#include <cmath>
#include <cstdlib>
#include <memory>

#include "LootTemplates.h"
#include "MoneyManager/MoneyManager.h"
#include "Player/PlayerController.h"
#include "Player/PlayerStats.h"
#include "engine/container/Container.h"
#include "engine/core/Engine.h"
#include "engine/core/Format.h"
#include "engine/core/Scene.h"

namespace content {

namespace {

// One development option: how it is typed, what its value is, its range and where it goes.
struct Option {
    const char* name;
    const char* value;
    const char* meaning;
    double max;
    bool whole;
    void (*store)(DevStart&, double);
};

const Option kOptions[] = {
    // More than enough for any level a run reaches.
    {"--exp", "a number of experience points", "development: the character starts the run with N experience",
     1000000.0, false, [](DevStart& s, double v) { s.experience = static_cast<float>(v); }},
    // More than enough for any number of chests.
    {"--coins", "a whole number of coins",
     "development: the wallet starts the run with N copper coins, a chest in front of the character", 1000000.0,
     true, [](DevStart& s, double v) { s.coins = static_cast<int>(v); }},
};

// With coins, a chest stands this far ahead and to the right of the character where the run starts, within
// the reach of the interact button and in the run camera's view.
constexpr glm::vec3 kChestInFront{1.2f, 0.0f, 1.1f};

// Puts a chest in front of the character, on the ground.
void PlaceChestInFront(engine::Scene& scene) {
    engine::Container& container = scene.GetContainer();
    const PlayerController* player = container.Resolve<PlayerController>();
    if (!player) return;
    const engine::Transform& at = player->transform();
    glm::vec3 spot = at.Position() + at.Rotation() * kChestInFront;
    spot.y = 0.0f;
    container.Instantiate(ChestTemplate(), spot, at.Rotation());
}

// value parsed from text, or false.
bool Parse(const Option& option, const std::string& text, double& value) {
    char* end = nullptr;
    value = std::strtod(text.c_str(), &end);
    return !text.empty() && end == text.c_str() + text.size() && std::isfinite(value) && value >= 0.0 &&
           value <= option.max && (!option.whole || value == std::floor(value));
}

}  // namespace

std::vector<engine::UsageLine> DevStartUsage() {
    std::vector<engine::UsageLine> lines;
    for (const Option& option : kOptions) lines.push_back({std::string(option.name) + " N", option.meaning});
    return lines;
}

bool TakeDevStartOptions(std::vector<std::string>& args, DevStart& start, std::string& error) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        for (const Option& option : kOptions) {
            if (args[i] != option.name) continue;
            if (i + 1 >= args.size()) {
                error = std::string(option.name) + " needs " + option.value;
                return false;
            }
            const std::string& text = args[i + 1];
            double value = 0.0;
            if (!Parse(option, text, value)) {
                error = engine::Format("{0} takes {1} from 0 to {2}, not '{3}'", option.name, option.value,
                                       static_cast<long>(option.max), text);
                return false;
            }
            option.store(start, value);
            args.erase(args.begin() + static_cast<std::ptrdiff_t>(i),
                       args.begin() + static_cast<std::ptrdiff_t>(i) + 2);
            --i;
            break;
        }
    }
    return true;
}

void ProvideDevStart(engine::Engine& engine, const DevStart& start) {
    auto kept = std::make_unique<DevStart>();
    kept->experience = start.experience;
    kept->coins = start.coins;
    engine.Provide(std::move(kept));
}

void ApplyDevStart(engine::Scene& scene, PlayerStats* stats, MoneyManager* wallet) {
    const DevStart* start = scene.GetEngine().Find<DevStart>();
    if (!start) return;
    if (wallet && start->coins > 0) {
        wallet->AddCuprumCoins(start->coins);
        // Once the character stands at its spawn point, on the run's first frame.
        engine::Scene* run = &scene;
        engine::Ref<MoneyManager> handle(wallet);
        wallet->CallLater(0.0f, [handle, run] {
            if (handle.Get()) PlaceChestInFront(*run);
        });
    }
    if (!stats || !(start->experience > 0.0f)) return;
    // After every initialisation of the run, on its first frame.
    engine::Ref<PlayerStats> handle(stats);
    const float experience = start->experience;
    stats->CallLater(0.0f, [handle, experience] {
        if (PlayerStats* s = handle.Get()) s->AddExp(experience);
    });
}

}  // namespace content
