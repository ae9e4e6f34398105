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
// More than enough for any level a run reaches.
constexpr double kMaxExperience = 1000000.0;

}  // namespace

engine::UsageLine DevStartUsage() {
    return {std::string(kExperienceOption) + " N", "development: the character starts the run with N experience"};
}

bool TakeDevStartOptions(std::vector<std::string>& args, DevStart& start, std::string& error) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] != kExperienceOption) continue;
        if (i + 1 >= args.size()) {
            error = "--exp needs a number of experience points";
            return false;
        }
        const std::string& text = args[i + 1];
        char* end = nullptr;
        const double value = std::strtod(text.c_str(), &end);
        if (text.empty() || end != text.c_str() + text.size() || !std::isfinite(value) || value < 0.0 ||
            value > kMaxExperience) {
            error = "--exp takes a number from 0 to 1000000, not '" + text + "'";
            return false;
        }
        start.experience = static_cast<float>(value);
        args.erase(args.begin() + static_cast<std::ptrdiff_t>(i), args.begin() + static_cast<std::ptrdiff_t>(i) + 2);
        --i;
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
