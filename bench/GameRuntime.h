#pragma once
// The game on a benchmark's runtime as the executable starts it: its definition assets read and
// its scenes registered; and what the benchmarks of a piloted run share: the pilot in the lobby,
// the run's services, and a character kept alive so that the crowd can grow to its cap.

#include <cstdint>
#include <memory>
#include <string>

#include "content/Pilot.h"

class SampleSceneInstaller;

namespace engine {
class Engine;
class Runtime;
}  // namespace engine

namespace bench {

// A headless runtime (services in memory, nothing written to standard error) with the game on it;
// null, with the first problem in error, when the assets do not load.
std::unique_ptr<engine::Runtime> GameRuntime(std::uint64_t seed, std::string& error);

// The game's runtime with the pilot attached and the lobby loaded (the pilot plays from there).
struct PilotedGame {
    std::unique_ptr<engine::Runtime> runtime;
    std::unique_ptr<content::Pilot> pilot;  // destroyed before the runtime it plays on
};
// Empty, with the first problem in error, when the assets do not load.
PilotedGame PilotInLobby(std::uint64_t seed, std::string& error);

// The run's services when a run is the active scene, else null.
SampleSceneInstaller* RunServices(engine::Engine& engine);

// The character is healed in full whenever it falls below half its health (a change of the
// maximum heals): the pilot alone does not always live until the crowd is full. Called between
// frames.
void KeepAlive(SampleSceneInstaller& services);
bool Dead(const SampleSceneInstaller& services);

}  // namespace bench
