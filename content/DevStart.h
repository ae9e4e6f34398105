#pragma once
// Development start options, read from the command line by the executable before its own
// options, one row each in the table of the source:
//   "--exp N" gives the character N experience as the run starts, so the level-up screen opens at
//   once; "--coins N" puts N copper coins in the wallet and a chest in front of the character
//   (both for screenshots and end-to-end checks);
//   "--autoplay window" lets the pilot (Pilot.h) play in the window, "--autoplay headless"
//   without one, 60 frames to a second of game time as fast as it goes (one run, or runs back to
//   back for --frames frames); "--state-log FILE" writes a snapshot of the run (RunStateLog.h) to
//   FILE every second of play; "--run-seconds N" has the pilot leave each run after N seconds of
//   play (soak runs back to back).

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

enum class Autoplay { Off, Window, Headless };

class DevStart : public engine::Lifetime {
public:
    float experience = 0.0f;
    int coins = 0;
    Autoplay autoplay = Autoplay::Off;
    std::string stateLog;
    // The pilot leaves a run through the menu after this many seconds of play.
    float runSeconds = 600.0f;
};

// The usage lines of the options, one row each.
std::vector<engine::UsageLine> DevStartUsage();

// Takes the development options out of args; false, with a one-line reason in error, for a
// missing value or one the option cannot take (a number out of its range, an unknown mode).
bool TakeDevStartOptions(std::vector<std::string>& args, DevStart& start, std::string& error);

// Keeps the options with the engine for every run scene.
void ProvideDevStart(engine::Engine& engine, const DevStart& start);

// Applies the engine's options (if any) to a run scene, through its stat block and its wallet,
// once the run has started.
void ApplyDevStart(engine::Scene& scene, PlayerStats* stats, MoneyManager* wallet);

}  // namespace content
