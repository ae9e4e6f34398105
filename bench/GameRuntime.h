#pragma once
// The game on a benchmark's runtime as the executable starts it: its definition assets read and
// its scenes registered.

#include <cstdint>
#include <memory>
#include <string>

namespace engine {
class Runtime;
}  // namespace engine

namespace bench {

// A headless runtime (services in memory, nothing written to standard error) with the game on it;
// null, with the first problem in error, when the assets do not load.
std::unique_ptr<engine::Runtime> GameRuntime(std::uint64_t seed, std::string& error);

}  // namespace bench
