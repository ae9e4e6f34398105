#include "engine/services/DataDir.h"

#include <cstdlib>
#include <filesystem>

namespace engine {

std::string DefaultDataDir() {
    // A relative XDG_DATA_HOME is not valid and is ignored, as for any other XDG folder.
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg != nullptr && xdg[0] == '/') return (std::filesystem::path(xdg) / "velmarsh").string();
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] != '\0')
        return (std::filesystem::path(home) / ".local/share/velmarsh").string();
    return "./velmarsh-data";
}

}  // namespace engine
