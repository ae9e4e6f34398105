// Fuzz target: the definition asset loader, one asset file of one type at a time. The first byte
// of the input chooses the asset type (its value modulo the number of types, in the order of
// GameAssetTypes: characters, enemies, weapons, scrolls, artifacts, ciphers) and the rest is the text of
// a file of that type's folder. It is loaded, with the library's templates, beside the game's
// own weapons, so that a character's starting weapon can resolve and names can collide. Any
// outcome but a crash, a sanitizer report or a hang is fine.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "content/AssetLibrary.h"
#include "content/GameAssets.h"

namespace {

// The game's weapon files, read once: the one asset type that another names.
std::vector<content::AssetFile> GameWeapons() {
    std::vector<content::AssetFile> files;
    for (const char* name : {"QuillBlade", "ThornSling"}) {
        const std::string path = std::string("Weapons/") + name + ".json";
        std::ifstream in(content::AssetsFolder() + "/" + path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        files.push_back({path, text.str()});
    }
    return files;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::vector<content::AssetType> types = content::GameAssetTypes();
    static const std::vector<engine::Template> templates = content::GameTemplates();
    static const std::vector<content::AssetFile> weapons = GameWeapons();
    if (size == 0) return 0;
    const content::AssetType& type = types[data[0] % types.size()];
    std::vector<content::AssetFile> files = weapons;
    files.push_back({type.Folder() + "/Fuzzed.json", std::string(reinterpret_cast<const char*>(data) + 1, size - 1)});
    content::AssetLibrary library(types, templates);
    std::vector<std::string> errors;
    library.LoadFiles(files, errors);
    return 0;
}
