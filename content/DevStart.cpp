#include "DevStart.h"

#include <cmath>
#include <cstdlib>
#include <memory>

#include "Player/PlayerStats.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"

namespace content {

namespace {

constexpr const char* kExperienceOption = "--exp";
constexpr const char* kAutoplayOption = "--autoplay";
constexpr const char* kStateLogOption = "--state-log";
constexpr const char* kRunSecondsOption = "--run-seconds";
// A run of the pilot lasts from one second to the ten minutes of a whole run.
constexpr double kMinRunSeconds = 1.0;
constexpr double kMaxRunSeconds = 600.0;
// More than enough for any level a run reaches.
constexpr double kMaxExperience = 1000000.0;

}  // namespace

std::vector<engine::UsageLine> DevStartUsage() {
    return {
        {std::string(kExperienceOption) + " N",
         "development: the character starts the run with N experience"},
        {std::string(kAutoplayOption) + " MODE",
         "development: the pilot plays, in the 'window' or 'headless'"},
        {std::string(kStateLogOption) + " FILE",
         "development: write the run's state to FILE every second of play"},
    };
}

namespace {

bool TakeExperience(const std::string& text, DevStart& start, std::string& error) {
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    if (text.empty() || end != text.c_str() + text.size() || !std::isfinite(value) || value < 0.0 ||
        value > kMaxExperience) {
        error = "--exp takes a number from 0 to 1000000, not '" + text + "'";
        return false;
    }
    start.experience = static_cast<float>(value);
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

bool TakeRunSeconds(const std::string& text, DevStart& start, std::string& error) {
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    if (text.empty() || end != text.c_str() + text.size() ||
        !(value >= kMinRunSeconds && value <= kMaxRunSeconds)) {
        error = "--run-seconds takes a number from 1 to 600, not '" + text + "'";
        return false;
    }
    start.runSeconds = static_cast<float>(value);
    return true;
}

bool TakeStateLog(const std::string& text, DevStart& start, std::string& error) {
    if (text.empty()) {
        error = "--state-log needs a file";
        return false;
    }
    start.stateLog = text;
    return true;
}

}  // namespace

bool TakeDevStartOptions(std::vector<std::string>& args, DevStart& start, std::string& error) {
    using Taker = bool (*)(const std::string&, DevStart&, std::string&);
    const struct {
        const char* name;
        const char* missing;
        Taker take;
    } options[] = {
        {kExperienceOption, "--exp needs a number of experience points", TakeExperience},
        {kAutoplayOption, "--autoplay needs a mode, 'window' or 'headless'", TakeAutoplay},
        {kStateLogOption, "--state-log needs a file", TakeStateLog},
        {kRunSecondsOption, "--run-seconds needs a number of seconds", TakeRunSeconds},
    };
    for (std::size_t i = 0; i < args.size(); ++i) {
        for (const auto& option : options) {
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
    auto kept = std::make_unique<DevStart>();
    kept->experience = start.experience;
    engine.Provide(std::move(kept));
}

void ApplyDevStart(engine::Scene& scene, PlayerStats* stats) {
    const DevStart* start = scene.GetEngine().Find<DevStart>();
    if (!start || !stats || !(start->experience > 0.0f)) return;
    // After every initialisation of the run, on its first frame.
    engine::Ref<PlayerStats> handle(stats);
    const float experience = start->experience;
    stats->CallLater(0.0f, [handle, experience] {
        if (PlayerStats* s = handle.Get()) s->AddExp(experience);
    });
}

}  // namespace content
