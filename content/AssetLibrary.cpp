/*
 * Turns the text of asset files into checked, typed objects that are looked up by name. LoadFolder
 * and LoadFiles reduce their input to Source records; Load passes each through ReadAsset, then
 * links the resulting Read records to each other before moving their assets into _assets. Problems
 * are not thrown to the caller but appended to a shared errors list, and each stage judges success
 * by whether that list grew, so it may hold messages beforehand. Checking helpers return a reason
 * as text, where empty means accepted.
 */
#include "AssetLibrary.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <nlohmann/json.hpp>
#include <set>
#include <system_error>
#include <utility>

#include "engine/core/FileOpen.h"

namespace content {

namespace fs = std::filesystem;
using Json = nlohmann::json;
using Kind = AssetType::Kind;

// One file on its way into Load. The type pointer leads into _types, so that vector must not
// change while sources are in use.
struct AssetLibrary::Source {
    std::string file;  // as messages name it
    const AssetType* type = nullptr;
    std::string name;
    std::string text;
};

namespace {

constexpr const char* kAssetExtension = ".json";

// A reference read in the first pass and resolved in the second.
struct Pending {
    // Points into the type's own field table, which outlives the load; Load later calls this
    // field's store with the resolved target.
    const AssetType::Field* field = nullptr;
    std::string name;
};

// A text of a uniqueness group, kept from the first pass for the second.
struct UniqueText {
    const AssetType::Field* field = nullptr;
    std::string text;
};

// One file after the first pass.
struct Read {
    const AssetType* type = nullptr;
    std::string file;
    std::string name;
    // Also null when the class field is missing, is not text or names no known class. The second
    // pass stores nothing into such a file and refuses references to it.
    std::shared_ptr<void> asset;  // null when the file is not one object of fields
    std::vector<Pending> references;
    std::vector<UniqueText> uniqueTexts;
};

// Texts listed as "a", "b" or "c".
std::string OneOf(const std::vector<std::string>& choices) {
    if (choices.empty()) return "(none)";
    std::string out;
    // With three choices the separators are nothing, ", " and " or "; with two, the second is
    // already the last and gets " or ".
    for (std::size_t i = 0; i < choices.size(); ++i)
        out += (i == 0 ? "" : i + 1 == choices.size() ? " or " : ", ") + Json(choices[i]).dump();
    return out;
}

// The integer test has to come before the general number test, which is true for integers too and
// would report 5 as "a number".
std::string KindOf(const Json& value) {
    if (value.is_null()) return "null";
    if (value.is_boolean()) return "true or false";
    if (value.is_number_integer()) return "an integer";
    if (value.is_number()) return "a number";
    if (value.is_string()) return "text";
    if (value.is_array()) return "a list";
    return "an object";
}

// Bytes of a text from a file that a message quotes; the rest is only counted.
constexpr std::size_t kQuotedBytes = 48;

// The start of text, at most kQuotedBytes, not cutting a UTF-8 character in two.
std::string_view Prefix(std::string_view text) {
    if (text.size() <= kQuotedBytes) return text;
    // The text is longer than the limit here, so text[end] is a valid byte. While it is a UTF-8
    // continuation byte (binary 10xxxxxx) the cut moves back: a two-byte character at 47 and 48
    // gives a prefix of 47 bytes.
    std::size_t end = kQuotedBytes;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0u) == 0x80u) --end;
    return text.substr(0, end);
}

// Text from a file as a message shows it: quoted, with anything but plain printable ASCII escaped;
// a long text by its start and its length ("Aaaa..."... (20000 bytes)).
std::string Quoted(const std::string& text) {
    const std::string_view shown = Prefix(text);
    // The replace handler matters: by default dump throws on bytes that are not valid UTF-8, and
    // file names reach this function as well as parsed JSON text.
    std::string out = Json(std::string(shown)).dump(-1, ' ', true, Json::error_handler_t::replace);
    if (shown.size() < text.size()) out += "... (" + std::to_string(text.size()) + " bytes)";
    return out;
}

std::string Decimal(double value) {
    char buffer[32];
    // %g writes at most six significant digits, so the buffer is ample even for -1.79769e+308, and
    // 0.1f widened to double still reads as 0.1.
    std::snprintf(buffer, sizeof buffer, "%g", value);
    return buffer;
}

std::string Range(const AssetType::Field& f) {
    // Integer bounds are kept as doubles but printed in full; Decimal would show 1000000 as 1e+06.
    if (f.kind == Kind::Integer)
        return std::to_string(static_cast<std::int64_t>(f.min)) + " to " +
               std::to_string(static_cast<std::int64_t>(f.max));
    return Decimal(f.min) + " to " + Decimal(f.max);
}

// Gives the second half of a sentence that FieldError begins, such as "is 12, outside the allowed
// range 1 to 10". The caller formats the value, since it may be signed, unsigned or floating.
std::string Outside(const std::string& shown, const AssetType::Field& f) {
    return "is " + shown + ", outside the allowed range " + Range(f);
}

// Where a parse error stands, counted from the start of the text (both from 1).
std::string LineAndColumn(const std::string& text, std::size_t index) {
    index = std::min(index, text.size());
    std::size_t line = 1;
    std::size_t lineStart = 0;
    for (std::size_t i = 0; i < index; ++i)
        if (text[i] == '\n') {
            ++line;
            lineStart = i + 1;
        }
    return "line " + std::to_string(line) + ", column " + std::to_string(index - lineStart + 1);
}

// Stops the parser at a nesting deeper than any asset's.
struct TooDeep {};

// Parses text into root, and lists the fields that the root object gives more than once (each
// once). The reason it cannot, or empty. The reason never quotes the text.
std::string Parse(const std::string& text, Json& root, std::vector<std::string>& repeated) {
    // Repeats can be seen only while parsing, because the finished object holds one value for each
    // key.
    std::set<std::string, std::less<>> fields;
    // depth: the lists and objects around the event's place (0 for the root's own start).
    const Json::parser_callback_t look = [&](int depth, Json::parse_event_t event, Json& parsed) {
        const bool opens =
            event == Json::parse_event_t::object_start || event == Json::parse_event_t::array_start;
        // The event carries the depth outside the new list or object, so eight nested levels pass
        // with depths 0 to 7 and the ninth, arriving with depth 8, is stopped before it is built.
        if (opens && depth >= AssetLibrary::kMaxNesting) throw TooDeep{};
        // Depth 1 means directly inside the root. Keys of nested objects come with a greater depth
        // and are left out.
        if (event == Json::parse_event_t::key && depth == 1) {
            const std::string& name = parsed.get_ref<const std::string&>();
            // A failed insert means the name was seen before; the search through repeated keeps a
            // third occurrence from listing it again.
            if (!fields.insert(name).second &&
                std::find(repeated.begin(), repeated.end(), name) == repeated.end())
                repeated.push_back(name);
        }
        // Returning false would make the parser drop the value.
        return true;
    };
    try {
        root = Json::parse(text.begin(), text.end(), look);
        return {};
    } catch (const TooDeep&) {
        return "nests lists and objects more than " + std::to_string(AssetLibrary::kMaxNesting) +
               " deep, deeper than any asset";
    } catch (const Json::parse_error& e) {
        // e.byte counts from 1 and lies past the end when the text stops early.
        if (e.byte > text.size())
            return "is not valid JSON: it ends early, at " + LineAndColumn(text, text.size());
        // The parser's position is turned into an index from 0, and LineAndColumn adds the 1 back.
        // Position 0 is handled apart because subtracting from it would wrap to a huge unsigned
        // number.
        return "is not valid JSON at " + LineAndColumn(text, e.byte == 0 ? 0 : e.byte - 1);
    } catch (const Json::exception&) {
        // A number such as 1e999 is well-formed JSON but overflows a double, which the library
        // reports as an out-of-range exception and not as a parse error.
        return "is not valid JSON: it holds a number too large to read";
    }
}

// Checks the value of one field and fills out; a reference's name goes to pending. The reason the
// value is refused, or empty.
std::string Check(const AssetType::Field& f, const Json& v, AssetType::Value& out, bool& pending) {
    pending = false;
    switch (f.kind) {
        case Kind::Text:
            if (!v.is_string()) return "must be text, not " + KindOf(v);
            out.text = v.get<std::string>();
            // An empty std::function throws when called, so a field without a rule must be told
            // apart first.
            return f.textRule ? f.textRule(out.text) : std::string();
        case Kind::Flag:
            if (!v.is_boolean()) return "must be true or false, not " + KindOf(v);
            out.flag = v.get<bool>();
            return {};
        case Kind::Integer: {
            // How the number is written decides: 5 is an integer, while 5.0 is held as floating
            // point and refused. An integer too large for 64 bits is also held as floating point
            // and refused here.
            if (!v.is_number_integer()) return "must be an integer, not " + KindOf(v);
            // Non-negative integers are held unsigned. Without this test 18446744073709551615
            // would turn into -1 on conversion and could pass the range check.
            if (v.is_number_unsigned() &&
                v.get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
                return Outside(std::to_string(v.get<std::uint64_t>()), f);
            const std::int64_t n = v.get<std::int64_t>();
            if (static_cast<double>(n) < f.min || static_cast<double>(n) > f.max)
                return Outside(std::to_string(n), f);
            out.integer = n;
            return {};
        }
        case Kind::Number: {
            if (!v.is_number()) return "must be a number, not " + KindOf(v);
            // Compared in single precision, as the game holds the value: 0.1 is within 0.1f to 1.
            const double n = v.get<double>();
            // Converting a double beyond the range of float is undefined behaviour, so the size is
            // tested before the cast; 1e39 fails here and is never converted.
            const bool fits = std::fabs(n) <= static_cast<double>(std::numeric_limits<float>::max());
            const float single = fits ? static_cast<float>(n) : 0.0f;
            // When the value does not fit, single is only a placeholder 0 that could lie within
            // the range, so fits has to be part of the condition. The message shows the value as
            // read, before rounding.
            if (!fits || single < static_cast<float>(f.min) || single > static_cast<float>(f.max))
                return Outside(Decimal(n), f);
            out.number = single;
            return {};
        }
        case Kind::Choice: {
            if (!v.is_string()) return "must be " + OneOf(f.choices) + ", not " + KindOf(v);
            out.text = v.get<std::string>();
            if (std::find(f.choices.begin(), f.choices.end(), out.text) == f.choices.end())
                return "is " + Quoted(out.text) + ", which is not " + OneOf(f.choices);
            return {};
        }
        case Kind::Choices: {
            if (!v.is_array()) return "must be a list of " + OneOf(f.choices) + ", not " + KindOf(v);
            // An empty list is accepted and the order of the file is kept. The accepted texts in
            // out.texts also serve to detect repeats, so out must come in fresh; the first bad
            // item ends the check.
            for (const Json& item : v) {
                if (!item.is_string()) return "must list only texts, not " + KindOf(item);
                const std::string text = item.get<std::string>();
                if (std::find(f.choices.begin(), f.choices.end(), text) == f.choices.end())
                    return "lists " + Quoted(text) + ", which is not " + OneOf(f.choices);
                if (std::find(out.texts.begin(), out.texts.end(), text) != out.texts.end())
                    return "lists " + Quoted(text) + " twice";
                out.texts.push_back(text);
            }
            return {};
        }
        case Kind::Reference:
        case Kind::TemplateReference: {
            const std::string what = f.kind == Kind::Reference ? "the name of a " + f.targetFolder + " asset"
                                                               : "the name of a template";
            if (v.is_null()) {
                // Pending stays false, so ReadAsset stores the value at once with its null
                // pointers, meaning no target.
                if (f.null == AssetType::Null::Allowed) return {};
                return "must be " + what + ", not null";
            }
            if (!v.is_string()) return "must be " + what + " (text), not " + KindOf(v);
            out.text = v.get<std::string>();
            // Whether the name exists cannot be told yet, because its file may not have been read;
            // Load looks it up in the second pass.
            pending = true;
            return {};
        }
    }
    // Every listed kind returns inside the switch, so only a value outside those cases gets here.
    return "has a kind the library does not know";
}

// The field name goes in unescaped, so it must come from the type's table or kClassField. Keys
// taken from a file go through Quoted.
std::string FieldError(const std::string& file, const std::string& field, const std::string& reason) {
    return file + ": field \"" + field + "\" " + reason;
}

// The first pass over one file: parse, check every field, fill the asset.
Read ReadAsset(const AssetType& type, const std::string& file, const std::string& name,
               const std::string& text, std::vector<std::string>& errors) {
    // The identity is filled in before any return, so a file refused below still takes part in the
    // check for duplicate names.
    Read read;
    read.type = &type;
    read.file = file;
    read.name = name;
    Json root;
    std::vector<std::string> repeated;
    if (std::string reason = Parse(text, root, repeated); !reason.empty()) {
        errors.push_back(file + ": " + reason);
        return read;
    }
    // Reading goes on after a repeated field, so that the other problems of the file are reported
    // in the same run.
    for (const std::string& key : repeated)
        errors.push_back(file + ": field " + Quoted(key) + " is given more than once");
    if (!root.is_object()) {
        errors.push_back(file + ": must hold one object of fields, not " + KindOf(root));
        return read;
    }
    std::set<std::string, std::less<>> known;
    // The class comes before all other fields because it decides which object is made, and the
    // store functions need that object. Without a usable class the remaining fields are not
    // checked.
    if (type.HasClasses()) {
        known.insert(AssetType::kClassField);
        const auto it = root.find(AssetType::kClassField);
        const std::string choices = OneOf(type.ClassNames());
        if (it == root.end()) {
            errors.push_back(
                FieldError(file, AssetType::kClassField, "is missing (it names one of " + choices + ")"));
            return read;
        }
        if (!it->is_string()) {
            errors.push_back(
                FieldError(file, AssetType::kClassField, "must be " + choices + ", not " + KindOf(*it)));
            return read;
        }
        read.asset = type.Make(name, it->get<std::string>());
        if (!read.asset) {
            errors.push_back(
                FieldError(file, AssetType::kClassField,
                           "is " + Quoted(it->get<std::string>()) + ", which is not " + choices));
            return read;
        }
    } else {
        read.asset = type.Make(name);
    }
    // The field loop writes through this pointer, so nothing below may run without an object.
    if (!read.asset) {
        errors.push_back(file + ": its type names no class to make it as");
        return read;
    }
    // The loop follows the table and not the file, which is how an absent field is noticed:
    // defaults set by Make do not excuse leaving one out. Fields are also stored in table order.
    for (const AssetType::Field& f : type.Fields()) {
        known.insert(f.name);
        const auto it = root.find(f.name);
        if (it == root.end()) {
            errors.push_back(FieldError(file, f.name, "is missing"));
            continue;
        }
        // A new value for each field, so that texts or pointers from the previous field cannot
        // leak into this one.
        AssetType::Value value;
        bool pending = false;
        if (std::string reason = Check(f, *it, value, pending); !reason.empty()) {
            errors.push_back(FieldError(file, f.name, reason));
            continue;
        }
        // A named reference waits for Load to supply its pointer; storing it now would record a
        // null target.
        if (pending)
            read.references.push_back({&f, value.text});
        else
            f.store(read.asset.get(), value);
        // Only texts that passed their check are entered, so a refused text does not also cause a
        // message about a clash.
        if (!f.uniqueGroup.empty()) read.uniqueTexts.push_back({&f, value.text});
    }
    for (const auto& [key, value] : root.items())
        if (known.count(key) == 0) errors.push_back(file + ": unknown field " + Quoted(key));
    return read;
}

// The entries of a folder, in name order, so that messages come in the same order everywhere.
std::vector<fs::path> Entries(const fs::path& folder, std::error_code& ec) {
    std::vector<fs::path> out;
    // Both the constructor and increment report through ec instead of throwing. If listing fails
    // part way, the entries found so far are still returned, and the caller has to look at ec.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        out.push_back(it->path());
    std::sort(out.begin(), out.end());
    return out;
}

// Follows symbolic links, and answers false when the path cannot be examined. Such an entry is
// then handled as a file by the callers.
bool IsFolder(const fs::path& path) {
    std::error_code ec;
    return fs::is_directory(path, ec);
}

}  // namespace

AssetLibrary::AssetLibrary(std::vector<AssetType> types, std::vector<engine::Template> templates)
    : _types(std::move(types)), _templates(std::move(templates)) {}

// The type comparison is what makes the cast in Get valid. It is exact and uses the type declared
// for the folder, so an asset made as a class is found under its AssetType's struct, not under
// that class. The pointer holds until the next load.
const void* AssetLibrary::Find(std::type_index type, std::string_view name) const {
    const auto it = _assets.find(name);
    if (it == _assets.end() || it->second.type != type) return nullptr;
    return it->second.asset.get();
}

std::string AssetLibrary::FileOf(std::string_view name) const {
    const auto it = _assets.find(name);
    return it == _assets.end() ? std::string() : it->second.file;
}

// Gives the first match, or null. The comparison is exact, including upper and lower case.
const AssetType* AssetLibrary::TypeInFolder(std::string_view folder) const {
    for (const AssetType& type : _types)
        if (type.Folder() == folder) return &type;
    return nullptr;
}

std::string AssetLibrary::FolderNames() const {
    std::string out;
    for (const AssetType& type : _types) out += (out.empty() ? "" : ", ") + type.Folder() + "/";
    return out.empty() ? "none" : out;
}

// Checks the type tables themselves, not the files, and runs at each Load. Comparing only with
// earlier types reports each clashing pair once.
void AssetLibrary::CheckTypes(std::vector<std::string>& errors) const {
    for (std::size_t i = 0; i < _types.size(); ++i) {
        for (std::size_t j = 0; j < i; ++j)
            if (_types[j].Folder() == _types[i].Folder())
                errors.push_back("asset types: two types keep their files in " + _types[i].Folder() + "/");
        for (const AssetType::Field& f : _types[i].Fields()) {
            if (f.kind != Kind::Reference) continue;
            const AssetType* target = TypeInFolder(f.targetFolder);
            // The store function receives its target as const void*, so the compiler cannot notice
            // a wrong struct; this comparison does. A folder without a type is passed over here,
            // and any name given for such a field fails in the second pass.
            if (target && target->Type() != f.targetType)
                errors.push_back("asset type " + _types[i].Folder() + ": field \"" + f.name + "\" names " +
                                 f.targetFolder + " assets as a struct they are not");
        }
    }
}

bool AssetLibrary::LoadFolder(const std::string& folder, std::vector<std::string>& errors) {
    const std::size_t before = errors.size();
    std::vector<Source> sources;
    std::error_code ec;
    // This form does not throw. A path whose status cannot be determined also counts as not
    // existing below.
    const fs::file_status status = fs::status(folder, ec);
    if (!fs::exists(status)) {
        errors.push_back(folder + ": the assets folder is missing");
    } else if (!fs::is_directory(status)) {
        errors.push_back(folder + ": is not a folder");
    } else {
        const std::vector<fs::path> entries = Entries(folder, ec);
        // Not a reason to stop: whatever was listed is still scanned.
        if (ec) errors.push_back(folder + ": cannot be listed");
        for (const fs::path& entry : entries) {
            const std::string name = entry.filename().string();
            if (!IsFolder(entry)) {
                errors.push_back(entry.string() + ": asset files belong in the folder of their type (" +
                                 FolderNames() + ")");
            } else if (const AssetType* type = TypeInFolder(name)) {
                ScanTypeFolder(*type, entry.string(), sources, errors);
            } else {
                errors.push_back(entry.string() + ": no asset type keeps its files in a folder named " +
                                 Quoted(name) + " (asset folders: " + FolderNames() + ")");
            }
        }
    }
    const bool loaded = Load(std::move(sources), errors);
    return loaded && errors.size() == before;
}

void AssetLibrary::ScanTypeFolder(const AssetType& type, const std::string& folder, std::vector<Source>& out,
                                  std::vector<std::string>& errors) const {
    std::error_code ec;
    const std::vector<fs::path> entries = Entries(folder, ec);
    if (ec) errors.push_back(folder + ": cannot be listed");
    for (const fs::path& entry : entries) {
        const std::string file = entry.string();
        // Tested before the extension, so a folder called "x.json" is named as a folder.
        // Subfolders are not searched.
        if (IsFolder(entry)) {
            errors.push_back(file + ": is a folder, not an asset file");
            continue;
        }
        if (entry.extension() != kAssetExtension) {
            errors.push_back(file + ": is not an asset file (asset files end in " + kAssetExtension + ")");
            continue;
        }
        std::string text;
        std::string reason;
        if (!engine::ReadRegularFile(file, kMaxFileBytes, text, reason)) {
            errors.push_back(file + ": " + reason);
            continue;
        }
        // Only the last extension is removed, so "a.b.json" becomes the asset "a.b".
        out.push_back({file, &type, entry.stem().string(), std::move(text)});
    }
}

bool AssetLibrary::LoadFiles(const std::vector<AssetFile>& files, std::vector<std::string>& errors) {
    const std::size_t before = errors.size();
    std::vector<Source> sources;
    for (const AssetFile& f : files) {
        const fs::path path(f.path);
        // "Characters/Quillo.json" gives "Characters", a bare "Quillo.json" gives an empty folder,
        // and a deeper path gives "A/B", which has to match a type's folder as a whole. The tests
        // below run in order, so a file gets one message at most.
        const std::string folder = path.parent_path().string();
        const AssetType* type = TypeInFolder(folder);
        if (path.extension() != kAssetExtension)
            errors.push_back(f.path + ": is not an asset file (asset files end in " + kAssetExtension + ")");
        else if (folder.empty())
            errors.push_back(f.path + ": asset files belong in the folder of their type (" + FolderNames() +
                             ")");
        else if (!type)
            errors.push_back(f.path + ": no asset type keeps its files in a folder named " + Quoted(folder) +
                             " (asset folders: " + FolderNames() + ")");
        else
            sources.push_back({f.path, type, path.stem().string(), f.text});
    }
    const bool loaded = Load(std::move(sources), errors);
    return loaded && errors.size() == before;
}

bool AssetLibrary::Load(std::vector<Source> sources, std::vector<std::string>& errors) {
    const std::size_t before = errors.size();
    // The old assets go before anything is checked, so pointers obtained from an earlier Get
    // dangle even if this load fails.
    _assets.clear();
    CheckTypes(errors);

    // First pass: every file on its own.
    std::vector<Read> reads;
    reads.reserve(sources.size());
    for (const Source& s : sources) {
        // LoadFolder already applied this limit while reading, but texts from LoadFiles meet it
        // first here. A file skipped this way gets no Read, so references to it are reported as
        // well.
        if (s.text.size() > kMaxFileBytes) {
            errors.push_back(s.file + ": " + engine::OverSizeLimit(s.text.size(), kMaxFileBytes));
            continue;
        }
        reads.push_back(ReadAsset(*s.type, s.file, s.name, s.text, errors));
    }

    // Second pass: names across the library, then the references between assets.
    std::map<std::string, const Read*, std::less<>> byName;
    for (const Read& r : reads) {
        // The maps keep pointers into reads, so it must not grow from here on. The first file
        // keeps a name: with three of the same name, two messages both point to the first.
        const auto [it, fresh] = byName.emplace(r.name, &r);
        if (!fresh)
            errors.push_back(r.file + ": the name " + Quoted(r.name) + " is already taken by " +
                             it->second->file);
    }
    std::map<std::pair<std::string, std::string>, const Read*> byUniqueText;
    for (const Read& r : reads)
        for (const UniqueText& u : r.uniqueTexts) {
            // The group is part of the key, so the same text in two groups does not clash. Two
            // fields of one asset in the same group do, and the message then names the file itself
            // as the holder.
            const auto [it, fresh] = byUniqueText.emplace(std::make_pair(u.field->uniqueGroup, u.text), &r);
            if (!fresh)
                errors.push_back(
                    FieldError(r.file, u.field->name,
                               "is " + Quoted(u.text) + ", which " + it->second->file + " already has"));
        }
    for (const Read& r : reads) {
        if (!r.asset) continue;
        for (const Pending& p : r.references) {
            AssetType::Value value;
            if (p.field->kind == Kind::Reference) {
                const auto it = byName.find(p.name);
                const Read* target = it == byName.end() ? nullptr : it->second;
                // The target must exist, have been made and lie in the expected folder. All
                // objects exist by now, so two assets may refer to each other, whatever the order
                // of their files.
                if (target && target->asset && target->type->Folder() == p.field->targetFolder) {
                    value.asset = target->asset.get();
                } else {
                    errors.push_back(FieldError(
                        r.file, p.field->name,
                        "names " + Quoted(p.name) + ", which is not a " + p.field->targetFolder + " asset"));
                    continue;
                }
            } else {
                const auto it = std::find_if(_templates.begin(), _templates.end(),
                                             [&](const engine::Template& t) { return t.Name() == p.name; });
                if (it == _templates.end()) {
                    errors.push_back(FieldError(r.file, p.field->name,
                                                "names " + Quoted(p.name) + ", which is not a template"));
                    continue;
                }
                // Points at the library's own element, so _templates must not be changed while
                // assets are held.
                value.templ = &*it;
            }
            p.field->store(r.asset.get(), value);
        }
    }

    // Counts only what this call added; a single problem in one file keeps back the assets of all
    // the others.
    if (errors.size() != before) return false;
    // Moving the shared_ptr hands over ownership without moving the object, so pointers already
    // stored in other assets stay right. Names are unique by now, so emplace drops none.
    for (Read& r : reads) _assets.emplace(r.name, Entry{r.type->Type(), r.file, std::move(r.asset)});
    return true;
}

}  // namespace content
