#pragma once
// The character definition asset (PlayerSO) as a JSON file under content/assets/: the file's
// stem is the asset's name. Every field must be there with its type (texts, integers, numbers,
// and StartingWeapon, which is null until weapon assets exist); a missing, mistyped, unknown or
// out-of-range field refuses the whole file with a message naming the file and the field.

#include <optional>
#include <string>
#include <string_view>

#include "Player/PlayerSO.h"

namespace engine {
class Log;
}

namespace content {

// The character of the run.
inline constexpr const char* kPlayerAssetName = "Quillo";

// A loaded asset, or why it was refused.
struct PlayerSOLoad {
    std::optional<PlayerSO> asset;
    std::string error;
};

// The path of a definition asset by its name.
std::string AssetPath(std::string_view name);

// Reads the asset from JSON text; file names it in messages, and its stem becomes the name.
PlayerSOLoad ParsePlayerSO(std::string_view text, const std::string& file);
// Reads the asset from a file.
PlayerSOLoad LoadPlayerSO(const std::string& path);

// The run's character (kPlayerAssetName), read once per process. Null when it cannot be read;
// the reason is logged as a warning every time it is asked for.
const PlayerSO* PlayerCharacter(engine::Log& log);

}  // namespace content
