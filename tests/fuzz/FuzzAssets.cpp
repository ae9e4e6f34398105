// Fuzz target: the definition asset loader, every asset type with its references. The input is
// one or more asset files separated by zero bytes; each file's first line is its path under the
// assets folder ("Weapons/QuillBlade.json") and the rest its text. They are loaded together
// into a library of the game's asset types and templates, as start-up loads the game's files;
// any outcome but a crash, a sanitizer report or a hang is fine.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "content/AssetLibrary.h"
#include "content/GameAssets.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::vector<content::AssetType> types = content::GameAssetTypes();
    static const std::vector<engine::Template> templates = content::GameTemplates();
    std::vector<content::AssetFile> files;
    std::string part;
    const auto take = [&files](const std::string& text) {
        const std::size_t newline = text.find('\n');
        files.push_back(
            {text.substr(0, newline), newline == std::string::npos ? "" : text.substr(newline + 1)});
    };
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == 0) {
            take(part);
            part.clear();
        } else {
            part.push_back(static_cast<char>(data[i]));
        }
    }
    take(part);
    content::AssetLibrary library(types, templates);
    std::vector<std::string> errors;
    library.LoadFiles(files, errors);
    return 0;
}
