#pragma once
// The definition assets of the game, read once at start-up. Files are JSON, one asset each, kept
// in one folder per asset type under the assets folder: content/assets/<Folder>/<Name>.json,
// where <Folder> is the type's folder (AssetType::Folder) and the file stem <Name> is the asset's
// name, unique across the whole library.
//
// Loading runs in two passes. First every file is read and checked against its type's field table
// (every field there with its kind and within its range, no other field); then names are checked
// for duplicates and references are resolved by name, to assets of the named type or to the
// library's templates. Every problem of every file is reported, each message naming the file, the
// field where there is one, and the reason. A load with any problem leaves the library empty.
//
// Files come from outside the program, so nothing in one may stop the load in another way: only
// regular files are read, none larger than kMaxFileBytes, a value nested deeper than kMaxNesting
// is refused before anything walks it, a field given twice is refused, and a message quotes at
// most the start of a long text.

#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "AssetType.h"
#include "engine/core/Ref.h"
#include "engine/core/Template.h"

namespace content {

// An asset file given as text: its path under the assets folder ("Characters/Quillo.json").
struct AssetFile {
    std::string path;
    std::string text;
};

class AssetLibrary : public engine::Lifetime {
public:
    // The game's largest asset file is about half a kilobyte; one with long texts in every field
    // would still be a few. Anything far beyond is not an asset.
    static constexpr std::size_t kMaxFileBytes = 64 * 1024;
    // An asset is an object of fields, and the deepest field holds a list: two levels. A few more
    // are let through so that a wrongly nested value is still named by its field's own reason.
    static constexpr int kMaxNesting = 8;

    explicit AssetLibrary(std::vector<AssetType> types = {}, std::vector<engine::Template> templates = {});

    // Loads every asset under folder, replacing what the library held. False, with a message
    // per problem added to errors, when anything is wrong.
    bool LoadFolder(const std::string& folder, std::vector<std::string>& errors);
    // The same for files given as text; messages name each file by its path.
    bool LoadFiles(const std::vector<AssetFile>& files, std::vector<std::string>& errors);

    // The asset of type T named name; null when there is none.
    template <class T>
    const T* Get(std::string_view name) const {
        return static_cast<const T*>(Find(typeid(T), name));
    }
    // Every asset of type T, by name.
    template <class T>
    std::vector<const T*> All() const {
        std::vector<const T*> out;
        for (const auto& [name, entry] : _assets)
            if (entry.type == typeid(T)) out.push_back(static_cast<const T*>(entry.asset.get()));
        return out;
    }
    std::size_t Count() const { return _assets.size(); }

    // The file an asset was read from; empty for a name that is not in the library.
    std::string FileOf(std::string_view name) const;

private:
    struct Entry {
        std::type_index type;
        std::string file;
        std::shared_ptr<void> asset;
    };
    struct Source;

    const void* Find(std::type_index type, std::string_view name) const;
    bool Load(std::vector<Source> sources, std::vector<std::string>& errors);
    void CheckTypes(std::vector<std::string>& errors) const;
    const AssetType* TypeInFolder(std::string_view folder) const;
    std::string FolderNames() const;
    void ScanTypeFolder(const AssetType& type, const std::string& folder, std::vector<Source>& out,
                        std::vector<std::string>& errors) const;

    std::vector<AssetType> _types;
    std::vector<engine::Template> _templates;
    std::map<std::string, Entry, std::less<>> _assets;
};

}  // namespace content
