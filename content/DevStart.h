#pragma once
// Development start options of the run, read from the command line by the executable before its
// own options, one row each in the table below: "--exp N" gives the character N experience as
// the run starts, so the level-up screen opens at once, and "--coins N" puts N copper coins in
// the wallet and a chest in front of the character (for screenshots and end-to-end checks).

#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/platform/AppOptions.h"

namespace engine {
class Engine;
class Scene;
}  // namespace engine
class MoneyManager;
class PlayerStats;

namespace content {

class DevStart : public engine::Lifetime {
public:
    float experience = 0.0f;
    int coins = 0;
};

// The usage lines of the options.
std::vector<engine::UsageLine> DevStartUsage();

// Takes the development options out of args; false, with a one-line reason in error, for a
// missing value or one that is not a number in the option's range.
bool TakeDevStartOptions(std::vector<std::string>& args, DevStart& start, std::string& error);

// Keeps the options with the engine for every run scene.
void ProvideDevStart(engine::Engine& engine, const DevStart& start);

// Applies the engine's options (if any) to a run scene, through its stat block and its wallet,
// once the run has started.
void ApplyDevStart(engine::Scene& scene, PlayerStats* stats, MoneyManager* wallet);

}  // namespace content
