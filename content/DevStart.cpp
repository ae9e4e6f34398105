#include "DevStart.h"

#include <cmath>
#include <cstdlib>
#include <memory>

#include "MoneyManager/MoneyManager.h"
#include "Player/PlayerStats.h"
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
    {"--coins", "a whole number of coins", "development: the wallet starts the run with N copper coins", 1000000.0,
     true, [](DevStart& s, double v) { s.coins = static_cast<int>(v); }},
};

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
    if (wallet && start->coins > 0) wallet->AddCuprumCoins(start->coins);
    if (!stats || !(start->experience > 0.0f)) return;
    // After every initialisation of the run, on its first frame.
    engine::Ref<PlayerStats> handle(stats);
    const float experience = start->experience;
    stats->CallLater(0.0f, [handle, experience] {
        if (PlayerStats* s = handle.Get()) s->AddExp(experience);
    });
}

}  // namespace content
