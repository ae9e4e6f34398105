#pragma once
// Where the application keeps its files (the preference store, the analytics file).

#include <string>

namespace engine {

// The user's data folder: $XDG_DATA_HOME/velmarsh, else ~/.local/share/velmarsh.
std::string DefaultDataDir();

}  // namespace engine
