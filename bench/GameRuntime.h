#pragma once
// The game on a benchmark's runtime as the executable starts it: its definition assets read and
// its scenes registered.

#include <string>

namespace engine {
class Engine;
}  // namespace engine

namespace bench {

// False, with the first problem in error, when the assets do not load.
bool ProvideGame(engine::Engine& engine, std::string& error);

}  // namespace bench
