#pragma once
// The key-value preference store: int and string values under text keys.
// Values are typed: reading an int key that holds a string (or the reverse) gives the default
// (the file store also warns once for such a key in its file: it is a damaged value). KindOf
// tells what a key holds without reading it, and without a warning, for a caller that reports
// a value of the wrong kind itself.
// One per application (the runtime makes it), bound in every scene's container.

#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Ref.h"

namespace engine {

class Log;

enum class PreferenceKind {
    // No entry, or one that could not be read (the store has reported that).
    None,
    Int,
    String,
    // An entry of neither kind: a damaged row of the file.
    Malformed,
};

class PreferenceStore : public Lifetime {
public:
    virtual ~PreferenceStore() = default;
    virtual int GetInt(std::string_view key, int defaultValue = 0) const = 0;
    virtual void SetInt(std::string_view key, int value) = 0;
    virtual std::string GetString(std::string_view key, std::string_view defaultValue = {}) const = 0;
    virtual void SetString(std::string_view key, std::string_view value) = 0;
    virtual PreferenceKind KindOf(std::string_view key) const = 0;
    bool HasKey(std::string_view key) const { return KindOf(key) != PreferenceKind::None; }
    virtual void DeleteKey(std::string_view key) = 0;
    // Every set is written at once where it can be; Save writes what had to be held back and
    // tells whether every change so far has been kept: false (after the store's own warning) while
    // a change is still held back or the store is kept in memory in place of its file.
    virtual bool Save() = 0;
};

// Kept in memory only: for tests (Save reports success), or in place of a file that cannot be
// used (kept false: Save reports that nothing is kept).
std::unique_ptr<PreferenceStore> MakeMemoryPreferenceStore(bool kept = true);

enum class PreferenceAccess {
    // Read and written; a file (or its folder) that this user may not change is only read.
    Writable,
    // Only read, whatever the file would allow.
    ReadOnly,
};

// Stored in an SQLite database file, write-through. A corrupt or unreadable file, or one whose
// table is not the game's (a constraint, index, trigger or generated column that would change
// what a write does), is reported once on the log, set aside beside it
// ("PATH.corrupt-YYYYMMDD-HHMMSS") and replaced with an empty store. A store that is only read
// is reported once; its changes are seen until the store is closed, but not kept. A change that
// cannot be written (another program holds the file's lock, a full disk, a data folder removed
// during the run) never waits more than a few milliseconds: it is reported once, held in memory
// and written with the next change, Save or the store's closing. Reads that fail are reported
// apart from writes, once too, and give the default; a key whose read failed is not written over
// in that run.
std::unique_ptr<PreferenceStore> MakeSqlitePreferenceStore(
    const std::string& path, Log& log, PreferenceAccess access = PreferenceAccess::Writable);

}  // namespace engine
