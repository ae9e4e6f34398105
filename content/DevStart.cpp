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
#include "engine/core/Scene.h"

namespace content {

namespace {

// More than enough for any level a run reaches, and for any number of chests.
constexpr double kMaxExperience = 1000000.0;
constexpr double kMaxCoins = 1000000.0;
// A run of the pilot lasts from one second to the ten minutes of a whole run.
constexpr double kMinRunSeconds = 1.0;
constexpr double kMaxRunSeconds = 600.0;

// text as a number from min to max (a whole one when whole is set), or false.
bool ParseNumber(const std::string& text, double min, double max, bool whole, double& value) {
    char* end = nullptr;
    value = std::strtod(text.c_str(), &end);
    return !text.empty() && end == text.c_str() + text.size() && std::isfinite(value) && value >= min &&
           value <= max && (!whole || value == std::floor(value));
}

bool TakeExperience(const std::string& text, DevStart& start, std::string& error) {
    double value = 0.0;
    if (!ParseNumber(text, 0.0, kMaxExperience, false, value)) {
        error = "--exp takes a number from 0 to 1000000, not '" + text + "'";
        return false;
    }
    start.experience = static_cast<float>(value);
    return true;
}

bool TakeCoins(const std::string& text, DevStart& start, std::string& error) {
    double value = 0.0;
    if (!ParseNumber(text, 0.0, kMaxCoins, true, value)) {
        error = "--coins takes a whole number of coins from 0 to 1000000, not '" + text + "'";
        return false;
    }
    start.coins = static_cast<int>(value);
    return true;
}

bool TakeAutoplay(const std::string& text, DevStart& start, std::string& error) {
    if (text == "window" || text == "headless") {
        start.autoplay = text == "window" ? Autoplay::Window : Autoplay::Headless;
        return true;
    }
    error = "--autoplay takes 'window' or 'headless', not '" + text + "'";
    return false;
}

bool TakeStateLog(const std::string& text, DevStart& start, std::string& error) {
    if (text.empty()) {
        error = "--state-log needs a file";
        return false;
    }
    start.stateLog = text;
    return true;
}

bool TakeRunSeconds(const std::string& text, DevStart& start, std::string& error) {
    double value = 0.0;
    if (!ParseNumber(text, kMinRunSeconds, kMaxRunSeconds, false, value)) {
        error = "--run-seconds takes a number from 1 to 600, not '" + text + "'";
        return false;
    }
    start.runSeconds = static_cast<float>(value);
    return true;
}

// One development option: how it is typed, what it means, what a missing value says and where
// its value goes.
struct Option {
    const char* name;
    const char* value;
    const char* meaning;
    const char* missing;
    bool (*take)(const std::string&, DevStart&, std::string&);
};

const Option kOptions[] = {
    {"--exp", "N", "development: the character starts the run with N experience",
     "--exp needs a number of experience points", TakeExperience},
    {"--coins", "N", "development: the wallet starts the run with N copper coins, a chest in front of the character",
     "--coins needs a whole number of coins", TakeCoins},
    {"--autoplay", "MODE", "development: the pilot plays, in the 'window' or 'headless'",
     "--autoplay needs a mode, 'window' or 'headless'", TakeAutoplay},
    {"--state-log", "FILE", "development: write the run's state to FILE every second of play",
     "--state-log needs a file", TakeStateLog},
    {"--run-seconds", "N", "development: the pilot leaves each run after N seconds of play",
     "--run-seconds needs a number of seconds", TakeRunSeconds},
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

}  // namespace

std::vector<engine::UsageLine> DevStartUsage() {
    std::vector<engine::UsageLine> lines;
    for (const Option& option : kOptions)
        lines.push_back({std::string(option.name) + " " + option.value, option.meaning});
    return lines;
}

bool TakeDevStartOptions(std::vector<std::string>& args, DevStart& start, std::string& error) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        for (const Option& option : kOptions) {
            if (args[i] != option.name) continue;
            if (i + 1 >= args.size()) {
                error = option.missing;
                return false;
            }
            if (!option.take(args[i + 1], start, error)) return false;
            args.erase(args.begin() + static_cast<std::ptrdiff_t>(i),
                       args.begin() + static_cast<std::ptrdiff_t>(i) + 2);
            --i;
            break;
        }
    }
    return true;
}

void ProvideDevStart(engine::Engine& engine, const DevStart& start) {
    auto kept = std::make_unique<DevStart>();  // a lifetime is never copied, its fields are
    kept->experience = start.experience;
    kept->coins = start.coins;
    kept->autoplay = start.autoplay;
    kept->stateLog = start.stateLog;
    kept->runSeconds = start.runSeconds;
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
