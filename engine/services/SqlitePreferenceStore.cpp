#include <sqlite3.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <utility>
#include <variant>

#include "engine/core/Log.h"
#include "engine/services/PreferenceStore.h"
#include "services/PreferenceTable.h"

namespace engine {

namespace {

// How long a statement waits for another program's lock: long enough for another copy of the
// game to commit its few rows, short enough to stay well inside a frame. While a lock is seen to
// be held, statements do not wait at all: what they would write is held back for a later write.
constexpr int kBusyWaitMs = 10;

// No preference comes near this; a row past it (a hostile file's, or a huge value) is refused
// rather than read or written.
constexpr int kMaxRowBytes = 1 << 20;

struct DbCloser {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using DbPtr = std::unique_ptr<sqlite3, DbCloser>;

// Leaves a reused statement ready for the next use, whatever happened.
class StatementUse {
public:
    explicit StatementUse(sqlite3_stmt* statement) : _statement(statement) {}
    ~StatementUse() {
        // Reset ends the statement's run, and with it the read lock a SELECT stopped at its first
        // row would go on holding. It leaves bindings in place, so these are cleared separately.
        sqlite3_reset(_statement);
        sqlite3_clear_bindings(_statement);
    }
    StatementUse(const StatementUse&) = delete;
    StatementUse& operator=(const StatementUse&) = delete;

private:
    sqlite3_stmt* _statement;
};

int BindText(sqlite3_stmt* statement, int index, std::string_view text) {
    // A non-null pointer even for empty text, so that an empty string is stored as text, not as null.
    static const char kEmpty[] = "";
    // SQLITE_TRANSIENT makes SQLite take its own copy, so the caller's view need not outlive the
    // call. The explicit length is needed because a string_view has no terminator.
    return sqlite3_bind_text64(statement, index, text.empty() ? kEmpty : text.data(),
                               static_cast<sqlite3_uint64>(text.size()), SQLITE_TRANSIENT, SQLITE_UTF8);
}

bool IsBusy(int rc) {
    return (rc & 0xff) == SQLITE_BUSY;
}

// Unreadable means the content is wrong, and a writable file is then moved aside and replaced.
// CannotOpen covers the other failures, such as a lock or a missing permission, and leaves the
// file where it is.
enum class OpenStatus { Ok, Unreadable, CannotOpen };

struct Opened {
    OpenStatus status = OpenStatus::CannotOpen;
    std::string reason;
    // Opened for reading only: nothing is ever written to the file.
    bool readOnly = false;
    // Declared before the statements so that they are finalized first.
    DbPtr db;
    StatementPtr select;
    StatementPtr upsert;
    StatementPtr remove;
};

bool IsCorruption(int rc) {
    // Extended codes carry the primary code in their low byte: SQLITE_CORRUPT_INDEX is 779, and
    // 779 & 0xff is 11, which is SQLITE_CORRUPT.
    const int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

void Fail(Opened& opened, int rc) {
    opened.status = IsCorruption(rc) ? OpenStatus::Unreadable : OpenStatus::CannotOpen;
    // The connection's message is more specific than the generic text for the code, but it needs a
    // handle, which a failed open may not have given.
    opened.reason = opened.db ? sqlite3_errmsg(opened.db.get()) : sqlite3_errstr(rc);
}

void FailSchema(Opened& opened, std::string reason) {
    opened.status = OpenStatus::Unreadable;
    opened.reason = std::move(reason);
}

// Nothing that a file brings with it runs (triggers, functions in its schema), the file's
// structure cannot be written around the game's statements, and no row grows past a bound.
void Harden(sqlite3* db) {
    sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_TRIGGER, 0, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
    sqlite3_limit(db, SQLITE_LIMIT_LENGTH, kMaxRowBytes);
    sqlite3_exec(db, "PRAGMA cell_size_check = ON", nullptr, nullptr, nullptr);
}

// A file that exists but that this user may not change, or that lies in a folder where the
// database's journal cannot be made, is only read.
bool CanWrite(const std::string& path) {
    std::error_code error;
    // A file that does not exist yet counts as writable, so that the open can create it.
    if (!std::filesystem::exists(path, error)) return true;
    std::string folder = std::filesystem::path(path).parent_path().string();
    if (folder.empty()) folder = ".";
    return access(path.c_str(), W_OK) == 0 && access(folder.c_str(), W_OK) == 0;
}

Opened TryOpen(const std::string& path, bool readOnly) {
    Opened opened;
    if (path.empty()) {
        opened.reason = "no path given";
        return opened;
    }
    std::error_code error;
    const std::filesystem::path parent = std::filesystem::path(path).parent_path();
    if (!readOnly && !parent.empty()) {
        std::filesystem::create_directories(parent, error);
        if (error) {
            opened.reason = "cannot create the folder " + parent.string() + ": " + error.message();
            return opened;
        }
    }
    opened.readOnly = readOnly || !CanWrite(path);

    sqlite3* raw = nullptr;
    const int flags = opened.readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    int rc = sqlite3_open_v2(path.c_str(), &raw, flags, nullptr);
    opened.db.reset(raw);
    if (rc != SQLITE_OK) {
        Fail(opened, rc);
        return opened;
    }
    sqlite3* db = raw;
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, kBusyWaitMs);
    Harden(db);
    // SQLite itself falls back to reading only when the file cannot be opened for writing.
    if (sqlite3_db_readonly(db, "main") == 1) opened.readOnly = true;

    const PreferenceFileInspection inspection = InspectPreferenceFile(db);
    if (inspection.rc != SQLITE_OK) {
        Fail(opened, inspection.rc);
        return opened;
    }
    switch (inspection.content) {
        case PreferenceFileInspection::Content::Other:
            FailSchema(opened, inspection.reason);
            return opened;
        case PreferenceFileInspection::Content::Empty:
            if (opened.readOnly) {
                opened.reason = "it is read-only and holds no preferences";
                return opened;
            }
            rc = sqlite3_exec(db, kPreferenceCreate, nullptr, nullptr, nullptr);
            if (rc != SQLITE_OK) {
                Fail(opened, rc);
                return opened;
            }
            break;
        case PreferenceFileInspection::Content::GameTable:
            break;
    }

    const std::pair<const char*, StatementPtr*> statements[] = {{kPreferenceSelect, &opened.select},
                                                                {kPreferenceUpsert, &opened.upsert},
                                                                {kPreferenceDelete, &opened.remove}};
    for (const auto& [sql, target] : statements) {
        sqlite3_stmt* statement = nullptr;
        rc = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
        target->reset(statement);
        if (rc != SQLITE_OK) {
            Fail(opened, rc);
            return opened;
        }
    }
    opened.status = OpenStatus::Ok;
    return opened;
}

// "PATH.corrupt-YYYYMMDD-HHMMSS" in local time, with "-2", "-3"... when a file set aside earlier
// in the same second has that name: one set aside never replaces another.
std::string AsideName(const std::string& path) {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    const std::string base = path + ".corrupt-" + stamp;
    std::string aside = base;
    std::error_code error;
    // If the plain name and "-2" both exist, the loop stops at "-3".
    for (int n = 2; std::filesystem::exists(aside, error); ++n) aside = base + "-" + std::to_string(n);
    return aside;
}

// Moves an unreadable file (and any journal beside it) out of the way, keeping it for inspection.
void MoveAside(const std::string& path, Log& log) {
    std::error_code error;
    const std::string aside = AsideName(path);
    std::filesystem::rename(path, aside, error);
    if (!error) {
        log.Info("Preference store: the unreadable file was moved to " + aside);
    } else {
        // When the rename fails the file is deleted, because the fresh open would otherwise find
        // the same unreadable content at this path.
        std::filesystem::remove(path, error);
    }
    // Journal files are matched to a database by name. One left behind could be taken for the new
    // database's own, while moving it under the new name, such as "PATH.corrupt-...-wal", keeps it
    // paired with the old file.
    for (const char* suffix : {"-journal", "-wal", "-shm"}) {
        const std::string side = path + suffix;
        if (!std::filesystem::exists(side, error)) continue;
        std::filesystem::rename(side, aside + suffix, error);
        if (error) std::filesystem::remove(side, error);
    }
}

// Changes are written as they are made. One that cannot be written (another program holds the
// file's lock, the disk is full, the data folder has gone) is held back, seen by this store's
// reads, and written with the next change, Save or the store's closing; what is still held then
// is lost. A value that could not be read is never written over in the same run: the game may
// have taken its default for it.
class SqlitePreferenceStore final : public PreferenceStore {
public:
    SqlitePreferenceStore(std::string path, Log& log, Opened opened)
        : _path(std::move(path)), _log(log), _opened(std::move(opened)) {
        if (_opened.readOnly)
            _log.Warning("Preference store at " + _path + " is read-only; changes will not be kept");
    }

    // A last try for what is held back, with the usual short wait.
    ~SqlitePreferenceStore() override {
        WaitForLocks(true);
        WriteHeld();
    }

    int GetInt(std::string_view key, int defaultValue) const override {
        const Found found = Find(key);
        if (found.kind == Kind::Int) return found.intValue;
        if (found.kind == Kind::Malformed || (found.kind == Kind::String && !found.held)) WarnMalformed(key);
        return defaultValue;
    }

    void SetInt(std::string_view key, int value) override { Change(key, value); }

    std::string GetString(std::string_view key, std::string_view defaultValue) const override {
        Found found = Find(key);
        if (found.kind == Kind::String) return std::move(found.stringValue);
        if (found.kind == Kind::Malformed || (found.kind == Kind::Int && !found.held)) WarnMalformed(key);
        return std::string(defaultValue);
    }

    void SetString(std::string_view key, std::string_view value) override { Change(key, std::string(value)); }

    PreferenceKind KindOf(std::string_view key) const override {
        switch (Find(key).kind) {
            case Kind::Int: return PreferenceKind::Int;
            case Kind::String: return PreferenceKind::String;
            case Kind::Malformed: return PreferenceKind::Malformed;
            case Kind::Missing:
            case Kind::Failed: break;
        }
        return PreferenceKind::None;
    }

    void DeleteKey(std::string_view key) override { Change(key, std::nullopt); }

    bool Save() override {
        WriteHeld();
        return _held.empty();
    }

private:
    enum class Kind { Missing, Int, String, Malformed, Failed };
    struct Found {
        Kind kind = Kind::Missing;
        bool held = false;  // this run's own change, not yet in the file
        int intValue = 0;
        std::string stringValue;
    };

    using Value = std::variant<int, std::string>;
    using Edit = std::optional<Value>;  // no value: deleted

    struct Outcome {
        int rc = SQLITE_OK;
        std::string message;
    };

    void Change(std::string_view key, Edit edit) {
        const auto it = _held.find(key);
        if (it != _held.end()) {
            it->second = std::move(edit);
        } else {
            _held.emplace(std::string(key), std::move(edit));
        }
        WriteHeld();
    }

    // Writes every held change that may be written; the others stay held.
    void WriteHeld() {
        if (_opened.readOnly) return;
        bool wrote = false;
        bool failed = false;
        for (auto it = _held.begin(); it != _held.end();) {
            if (_unread.find(it->first) != _unread.end()) {
                ++it;
                continue;
            }
            const Outcome outcome = WriteRow(it->first, it->second);
            if (outcome.rc == SQLITE_DONE) {
                wrote = true;
                it = _held.erase(it);
            } else {
                failed = true;
                WarnWriteFailure(it->first, it->second.has_value(), outcome.message);
                ++it;
            }
        }
        if (_writeFailureWarned && wrote && !failed) {
            _writeFailureWarned = false;
            _log.Info("Preference store at " + _path + ": the changes held back are written");
        }
    }

    Outcome WriteRow(const std::string& key, const Edit& edit) {
        sqlite3_stmt* statement = edit ? _opened.upsert.get() : _opened.remove.get();
        StatementUse use(statement);
        int rc = BindText(statement, 1, key);
        if (edit) {
            const int* number = std::get_if<int>(&*edit);
            if (rc == SQLITE_OK)
                rc = sqlite3_bind_int(statement, 2, number ? kPreferenceKindInt : kPreferenceKindString);
            if (rc == SQLITE_OK)
                rc = number ? sqlite3_bind_int64(statement, 3, *number) : sqlite3_bind_null(statement, 3);
            if (rc == SQLITE_OK)
                rc = number ? sqlite3_bind_null(statement, 4)
                            : BindText(statement, 4, std::get<std::string>(*edit));
        }
        if (rc == SQLITE_OK) rc = sqlite3_step(statement);
        NoteLock(rc);
        return {rc, rc == SQLITE_DONE ? std::string() : std::string(sqlite3_errmsg(_opened.db.get()))};
    }

    Found Find(std::string_view key) const {
        Found found;
        if (const auto it = _held.find(key); it != _held.end()) {
            found.held = true;
            if (!it->second) return found;
            if (const int* number = std::get_if<int>(&*it->second)) {
                found.kind = Kind::Int;
                found.intValue = *number;
            } else {
                found.kind = Kind::String;
                found.stringValue = std::get<std::string>(*it->second);
            }
            return found;
        }
        sqlite3_stmt* statement = _opened.select.get();
        StatementUse use(statement);
        int rc = BindText(statement, 1, key);
        if (rc == SQLITE_OK) rc = sqlite3_step(statement);
        NoteLock(rc);
        if (rc != SQLITE_DONE && rc != SQLITE_ROW) {
            WarnReadFailure(key, sqlite3_errmsg(_opened.db.get()));
            if (_unread.find(key) == _unread.end()) _unread.emplace(key);
            found.kind = Kind::Failed;
            return found;
        }
        _readFailureWarned = false;
        if (const auto it = _unread.find(key); it != _unread.end()) _unread.erase(it);
        if (rc == SQLITE_DONE) return found;
        found.kind = Kind::Malformed;
        if (sqlite3_column_type(statement, 0) != SQLITE_INTEGER) return found;
        const sqlite3_int64 kind = sqlite3_column_int64(statement, 0);
        if (kind == kPreferenceKindInt && sqlite3_column_type(statement, 1) == SQLITE_INTEGER) {
            const sqlite3_int64 value = sqlite3_column_int64(statement, 1);
            if (value >= INT_MIN && value <= INT_MAX) {
                found.kind = Kind::Int;
                found.intValue = static_cast<int>(value);
            }
        } else if (kind == kPreferenceKindString && sqlite3_column_type(statement, 2) == SQLITE_TEXT) {
            found.kind = Kind::String;
            found.stringValue = PreferenceColumnText(statement, 2);
        }
        return found;
    }

    // Once a statement has found the file locked, the next ones do not wait for it either, so
    // that a save of several values costs at most one short wait.
    void NoteLock(int rc) const { WaitForLocks(!IsBusy(rc)); }
    void WaitForLocks(bool wait) const {
        if (wait == _waitsForLocks) return;
        _waitsForLocks = wait;
        sqlite3_busy_timeout(_opened.db.get(), wait ? kBusyWaitMs : 0);
    }

    // Reads and writes report their failures apart, each once until it works again: a failing
    // disk (or a data folder removed during the run) would otherwise fill the log.
    void WarnWriteFailure(std::string_view key, bool save, const std::string& reason) {
        if (_writeFailureWarned) return;
        _writeFailureWarned = true;
        _log.Warning("Preference store at " + _path + " could not " + (save ? "save " : "delete ") +
                     std::string(key) + " (" + reason +
                     "); changes are kept in memory and written as soon as the file can be written");
    }
    void WarnReadFailure(std::string_view key, const std::string& reason) const {
        if (_readFailureWarned) return;
        _readFailureWarned = true;
        _log.Warning("Preference store at " + _path + " could not read " + std::string(key) + " (" + reason +
                     "); using the default, and a value it could not read is not written over in this run");
    }

    // Reported once per key.
    void WarnMalformed(std::string_view key) const {
        if (_malformedWarned.find(key) != _malformedWarned.end()) return;
        _malformedWarned.emplace(key);
        _log.Warning("Preference store at " + _path + " holds a malformed value for " + std::string(key) +
                     "; using the default");
    }

    std::string _path;
    Log& _log;
    Opened _opened;
    std::map<std::string, Edit, std::less<>> _held;
    // Keys whose last read failed: changes to them stay held.
    mutable std::set<std::string, std::less<>> _unread;
    mutable bool _waitsForLocks = true;
    bool _writeFailureWarned = false;
    mutable bool _readFailureWarned = false;
    mutable std::set<std::string, std::less<>> _malformedWarned;
};

}  // namespace

// Tries the file once, and once more after setting an unreadable one aside. Each path returns a
// usable store; the in-memory ones are made with kept false, so their Save reports that nothing is
// kept.
std::unique_ptr<PreferenceStore> MakeSqlitePreferenceStore(const std::string& path, Log& log,
                                                           PreferenceAccess access) {
    std::string reason;
    {
        Opened first = TryOpen(path, access == PreferenceAccess::ReadOnly);
        if (first.status == OpenStatus::Ok)
            return std::make_unique<SqlitePreferenceStore>(path, log, std::move(first));
        if (first.status == OpenStatus::CannotOpen) {
            log.Warning("Preference store at " + path + " cannot be opened (" + first.reason +
                        "); keeping preferences in memory only");
            return MakeMemoryPreferenceStore(false);
        }
        // A file that may not be changed is not moved either.
        if (first.readOnly) {
            log.Warning("Preference store at " + path + " is unreadable (" + first.reason +
                        ") and read-only; keeping preferences in memory only");
            return MakeMemoryPreferenceStore(false);
        }
        // Copied out because the first attempt, with its message, is destroyed at the end of this
        // block.
        reason = first.reason;
    }  // the unreadable file is closed here, before it is moved
    log.Warning("Preference store at " + path + " is unreadable (" + reason +
                "); starting with an empty store");
    MoveAside(path, log);
    // Writable access is certain to have been asked for here, since a read-only attempt has
    // already returned above.
    Opened fresh = TryOpen(path, false);
    if (fresh.status == OpenStatus::Ok)
        return std::make_unique<SqlitePreferenceStore>(path, log, std::move(fresh));
    log.Warning("Preference store at " + path + " could not be created (" + fresh.reason +
                "); keeping preferences in memory only");
    return MakeMemoryPreferenceStore(false);
}

}  // namespace engine
