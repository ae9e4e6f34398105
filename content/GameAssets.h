#pragma once
// The game's definition assets: the asset types the game knows, the folder their files live in,
// the load at start-up, and the one way a scene reaches the loaded library.
//
// Start-up loads the library once and hands it to the engine, which binds it in the container of
// app-wide services (ProvideGameAssets): components resolve it in their injection, and scene
// builders take it with Assets(scene).
// Adding an asset type: write its field table (see AssetFields.h) and list it in GameAssetTypes.

#include <memory>
#include <string>
#include <vector>

#include "AssetLibrary.h"

namespace engine {
class Engine;
class Scene;
}  // namespace engine

struct PlayerSO;
struct PreferenceCipherSO;

namespace content {

// Every asset type of the game.
std::vector<AssetType> GameAssetTypes();

// Every template that an asset may name (the enemies' for now).
std::vector<engine::Template> GameTemplates();

// content/assets of the source tree.
std::string AssetsFolder();
// content/pictures of the source tree: the interface's picture folder, where the pictures that
// assets name (an item's EntityIcon) are found.
std::string PicturesFolder();

// Every asset of the game under folder. Null, with a message per problem in errors, when a file
// is bad, or the run's character or the cipher of the encrypted settings is missing.
std::unique_ptr<AssetLibrary> LoadGameAssets(std::vector<std::string>& errors,
                                             const std::string& folder = AssetsFolder());

// Loads the game's library and gives it to the engine; false, with the messages in errors, when
// it cannot be loaded (the engine is then left without one).
bool ProvideGameAssets(engine::Engine& engine, std::vector<std::string>& errors);

// The library bound in the scene's container. When none was given, a warning is logged and an
// empty library is given in its place, so that every asset reads as missing.
const AssetLibrary& Assets(engine::Scene& scene);

// The run's character from the scene's library; null when it has none.
const PlayerSO* RunCharacter(engine::Scene& scene);
// The key and vector of the encrypted settings; null when the library has none.
const PreferenceCipherSO* SettingsCipher(const AssetLibrary& library);
// The same from the game's own assets, for what runs without a loaded game (tools, benchmarks,
// tests): read at the first call and kept; null when they cannot be read.
const PreferenceCipherSO* GameSettingsCipher();

}  // namespace content
