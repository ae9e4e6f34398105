/*
 * Keeps preferences as one typed row per key in an SQLite database, committing each change as it
 * is made. Opening checks integrity, schema and columns, then prepares the three statements that
 * later calls reuse; a failure there decides whether the file is set aside and replaced or left
 * alone in favour of memory. After that, reads look first in a map of changes that could not be
 * written and then in the database, while a successful write drops its key from that map. Save
 * reports on the same map, so every write path has to keep it up to date.
 */
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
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
#include <vector>

#include "engine/core/Log.h"
#include "engine/services/PreferenceStore.h"

namespace engine {

namespace {

// One row per key; `kind` says which of the two value columns holds the value.
constexpr int kKindInt = 1;
constexpr int kKindString = 2;

// Both value columns may be null, since a row fills only the one its kind names.
constexpr const char* kCreateTable =
    "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, ivalue INTEGER, svalue TEXT)";
// In LIKE a bare underscore matches any character, hence the escape. The filter hides SQLite's own
// entries, such as the automatic index behind the text primary key, so a new database gives no
// rows at all.
constexpr const char* kListSchema =
    "SELECT type, name FROM sqlite_master WHERE name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY name";
constexpr const char* kTableInfo = "PRAGMA table_info(prefs)";
constexpr const char* kQuickCheck = "PRAGMA quick_check";
constexpr const char* kSelect = "SELECT kind, ivalue, svalue FROM prefs WHERE key = ?1";
// Replaces the kind and both value columns together, so a key that changes from int to string
// keeps no stale ivalue.
constexpr const char* kUpsert =
    "INSERT INTO prefs (key, kind, ivalue, svalue) VALUES (?1, ?2, ?3, ?4) "
    "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, ivalue = excluded.ivalue, svalue = excluded.svalue";
constexpr const char* kDelete = "DELETE FROM prefs WHERE key = ?1";

struct DbCloser {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using DbPtr = std::unique_ptr<sqlite3, DbCloser>;

struct StatementFinalizer {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using StatementPtr = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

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

// The text is fetched before its byte count, because fetching may convert the value and change its
// length. Using the count rather than a terminator keeps embedded zero bytes. Null gives an empty
// string.
std::string ColumnText(sqlite3_stmt* statement, int column) {
    const unsigned char* text = sqlite3_column_text(statement, column);
    const int bytes = sqlite3_column_bytes(statement, column);
    if (text == nullptr || bytes <= 0) return {};
    return std::string(reinterpret_cast<const char*>(text), static_cast<std::size_t>(bytes));
}

int BindText(sqlite3_stmt* statement, int index, std::string_view text) {
    // A non-null pointer even for empty text, so that an empty string is stored as text, not as null.
    static const char kEmpty[] = "";
    // SQLITE_TRANSIENT makes SQLite take its own copy, so the caller's view need not outlive the
    // call. The explicit length is needed because a string_view has no terminator.
    return sqlite3_bind_text64(statement, index, text.empty() ? kEmpty : text.data(),
                               static_cast<sqlite3_uint64>(text.size()), SQLITE_TRANSIENT, SQLITE_UTF8);
}

using Rows = std::vector<std::vector<std::string>>;

// Runs a statement without parameters and collects its rows as text. Returns an SQLite result code.
int Query(sqlite3* db, const char* sql, Rows& rows) {
    sqlite3_stmt* raw = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
    // Takes ownership before the result is checked, so each return below finalizes the statement.
    StatementPtr statement(raw);
    if (rc != SQLITE_OK) return rc;
    while ((rc = sqlite3_step(raw)) == SQLITE_ROW) {
        std::vector<std::string> row;
        for (int c = 0; c < sqlite3_column_count(raw); ++c) row.push_back(ColumnText(raw, c));
        rows.push_back(std::move(row));
    }
    // SQLITE_DONE is the normal end of the rows and becomes SQLITE_OK; another code means the rows
    // collected so far may be incomplete.
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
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

// SQLite's names and type names are not case-sensitive.
std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// Our four columns, with key the one primary key, in any order. Columns added beside them are
// fine as long as a row can be written without them (they may be null or have a default).
bool HasExpectedColumns(const Rows& tableInfo) {
    struct Expected {
        const char* name;
        const char* type;
        bool key;
    };
    static constexpr Expected kColumns[] = {{"key", "text", true},
                                            {"kind", "integer", false},
                                            {"ivalue", "integer", false},
                                            {"svalue", "text", false}};
    std::size_t found = 0;
    for (const auto& column : tableInfo) {  // cid, name, type, notnull, dflt_value, pk
        if (column.size() < 6) return false;
        // The pk field is 0 for an ordinary column and otherwise the column's position within the
        // primary key, so it is compared with "0" and not with "1".
        const bool primaryKey = column[5] != "0";
        const auto expected = std::find_if(std::begin(kColumns), std::end(kColumns),
                                           [&](const Expected& e) { return Lower(column[1]) == e.name; });
        if (expected == std::end(kColumns)) {
            // An added column declared NOT NULL without a default would make the upsert fail, as
            // it never names that column. With DEFAULT '' the field holds the two quote
            // characters, so it is not empty and the column is accepted.
            const bool needsAValue = column[3] == "1" && column[4].empty();
            if (primaryKey || needsAValue) return false;
            continue;
        }
        if (Lower(column[2]) != expected->type || primaryKey != expected->key) return false;
        ++found;
    }
    // Column names are unique within a table, so four matches mean that each expected column was
    // seen once.
    return found == std::size(kColumns);
}

// Indexes and other tables do not change what our statements do; triggers could.
bool HasExpectedSchema(const Rows& schema) {
    bool table = false;
    for (const auto& entry : schema) {  // type, name
        // Views and indexes pass through; one trigger is enough to refuse the file, even when the
        // table itself is right.
        if (entry.size() != 2 || entry[0] == "trigger") return false;
        if (entry[0] == "table" && Lower(entry[1]) == "prefs") table = true;
    }
    return table;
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

// Goes from cheap checks to expensive ones and returns at the first failure. The status starts as
// CannotOpen, so a branch that sets only a reason leaves the file untouched; just Fail and
// FailSchema can mark it Unreadable.
Opened TryOpen(const std::string& path, bool readOnly) {
    Opened opened;
    if (path.empty()) {
        opened.reason = "no path given";
        return opened;
    }
    std::error_code error;
    const std::filesystem::path parent = std::filesystem::path(path).parent_path();
    // A read-only open must leave the disk as it is, so it creates no folders.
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
    // SQLite usually hands back a handle even when opening fails. It is stored before the check so
    // that it gets closed and Fail can read its message.
    opened.db.reset(raw);
    if (rc != SQLITE_OK) {
        Fail(opened, rc);
        return opened;
    }
    sqlite3* db = raw;
    // Makes later calls return extended codes, which is why IsCorruption masks them.
    sqlite3_extended_result_codes(db, 1);
    // Waits up to 2000 ms for a lock held by another connection before a call fails as busy.
    sqlite3_busy_timeout(db, 2000);
    // SQLite itself falls back to reading only when the file cannot be opened for writing.
    if (sqlite3_db_readonly(db, "main") == 1) opened.readOnly = true;

    // Opening alone does not read the content, so this is where a file that is not a database
    // first shows up, as an error code. A damaged database may instead answer with rows that
    // describe the damage; a sound one gives the single row "ok".
    Rows check;
    rc = Query(db, kQuickCheck, check);
    if (rc != SQLITE_OK) {
        Fail(opened, rc);
        return opened;
    }
    if (check.empty() || check[0].empty() || check[0][0] != "ok") {
        FailSchema(opened, check.empty() || check[0].empty() ? "integrity check failed" : check[0][0]);
        return opened;
    }

    Rows schema;
    rc = Query(db, kListSchema, schema);
    if (rc != SQLITE_OK) {
        Fail(opened, rc);
        return opened;
    }
    // A new or empty file has no schema, and the table is made here. Read-only access cannot make
    // it, so that case stays CannotOpen and the caller falls back to memory.
    if (schema.empty()) {
        if (opened.readOnly) {
            opened.reason = "it is read-only and holds no preferences";
            return opened;
        }
        rc = sqlite3_exec(db, kCreateTable, nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) {
            Fail(opened, rc);
            return opened;
        }
    } else {
        if (!HasExpectedSchema(schema)) {
            FailSchema(opened, "unexpected schema");
            return opened;
        }
        Rows columns;
        rc = Query(db, kTableInfo, columns);
        if (rc != SQLITE_OK) {
            Fail(opened, rc);
            return opened;
        }
        if (!HasExpectedColumns(columns)) {
            FailSchema(opened, "unexpected schema");
            return opened;
        }
    }

    // Preparing all three here means that SQL which does not fit the table fails the open and not
    // a later read or write.
    const std::pair<const char*, StatementPtr*> statements[] = {
        {kSelect, &opened.select}, {kUpsert, &opened.upsert}, {kDelete, &opened.remove}};
    for (const auto& [sql, target] : statements) {
        sqlite3_stmt* statement = nullptr;
        rc = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
        // Stored before the check; on failure SQLite gives a null statement, which the deleter is
        // not called for.
        target->reset(statement);
        if (rc != SQLITE_OK) {
            Fail(opened, rc);
            return opened;
        }
    }
    // Set only once every step has passed, so Ok guarantees a connection and three usable
    // statements.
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

class SqlitePreferenceStore final : public PreferenceStore {
public:
    SqlitePreferenceStore(std::string path, Log& log, Opened opened)
        : _path(std::move(path)), _log(log), _opened(std::move(opened)) {
        if (_opened.readOnly)
            _log.Warning("Preference store at " + _path + " is read-only; changes will not be kept");
    }

    // A key that holds a string gives the default without a warning. A failed read gives it too,
    // but Find has already reported that.
    int GetInt(std::string_view key, int defaultValue) const override {
        const Found found = Find(key);
        if (found.kind == Kind::Int) return found.intValue;
        if (found.kind == Kind::Malformed) WarnMalformed(key);
        return defaultValue;
    }

    // Each bind runs only if the one before it succeeded, and Finish gets the first error or runs
    // the statement. Read-only stores and failed writes both end in the map of unsaved changes, so
    // a later GetInt still returns this value.
    void SetInt(std::string_view key, int value) override {
        if (!_opened.readOnly) {
            sqlite3_stmt* statement = _opened.upsert.get();
            StatementUse use(statement);
            int rc = BindText(statement, 1, key);
            if (rc == SQLITE_OK) rc = sqlite3_bind_int(statement, 2, kKindInt);
            if (rc == SQLITE_OK) rc = sqlite3_bind_int64(statement, 3, value);
            if (rc == SQLITE_OK) rc = sqlite3_bind_null(statement, 4);
            if (Finish(statement, rc, "save", key)) {
                Saved(key);
                return;
            }
        }
        Unsaved(key, value);
    }

    std::string GetString(std::string_view key, std::string_view defaultValue) const override {
        Found found = Find(key);
        // The text is moved out of the local result, which saves a copy.
        if (found.kind == Kind::String) return std::move(found.stringValue);
        if (found.kind == Kind::Malformed) WarnMalformed(key);
        return std::string(defaultValue);
    }

    // Mirrors SetInt with the columns swapped: ivalue is null and the text goes into parameter 4.
    void SetString(std::string_view key, std::string_view value) override {
        if (!_opened.readOnly) {
            sqlite3_stmt* statement = _opened.upsert.get();
            StatementUse use(statement);
            int rc = BindText(statement, 1, key);
            if (rc == SQLITE_OK) rc = sqlite3_bind_int(statement, 2, kKindString);
            if (rc == SQLITE_OK) rc = sqlite3_bind_null(statement, 3);
            if (rc == SQLITE_OK) rc = BindText(statement, 4, value);
            if (Finish(statement, rc, "save", key)) {
                Saved(key);
                return;
            }
        }
        Unsaved(key, std::string(value));
    }

    // A malformed row counts as present although the getters give the default for it. A failed
    // read counts as absent.
    bool HasKey(std::string_view key) const override {
        const Kind kind = Find(key).kind;
        return kind != Kind::Missing && kind != Kind::Failed;
    }

    void DeleteKey(std::string_view key) override {
        if (!_opened.readOnly) {
            sqlite3_stmt* statement = _opened.remove.get();
            StatementUse use(statement);
            // Deleting a key that has no row also ends in SQLITE_DONE and so counts as a success.
            if (Finish(statement, BindText(statement, 1, key), "delete", key)) {
                Saved(key);
                return;
            }
        }
        // The empty optional hides the row still in the database, so the key reads as missing for
        // the rest of the session.
        Unsaved(key, std::nullopt);
    }

    // Every change is committed as it is made; a change that could not be was reported then.
    bool Save() override { return _unsaved.empty(); }

private:
    // Missing and Failed are kept apart so that an absent key stays silent, and Malformed is
    // separate so that the getters can name the key in a warning.
    enum class Kind { Missing, Int, String, Malformed, Failed };
    struct Found {
        Kind kind = Kind::Missing;
        int intValue = 0;
        std::string stringValue;
    };

    using Value = std::variant<int, std::string>;

    // A change that could not be written is still seen for the rest of the session.
    void Unsaved(std::string_view key, std::optional<Value> value) {
        const auto it = _unsaved.find(key);
        if (it != _unsaved.end()) {
            // Only the latest unsaved change to a key is kept, whether it is a value or a
            // deletion.
            it->second = std::move(value);
        } else {
            _unsaved.emplace(std::string(key), std::move(value));
        }
    }
    // Once a write gets through, the database is current again for this key. Leaving the old entry
    // would make Find go on returning it and Save go on reporting false.
    void Saved(std::string_view key) {
        const auto it = _unsaved.find(key);
        if (it != _unsaved.end()) _unsaved.erase(it);
    }

    Found Find(std::string_view key) const {
        Found found;
        // Unsaved changes come first because the row in the database is older than they are.
        if (const auto it = _unsaved.find(key); it != _unsaved.end()) {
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
        // SQLITE_DONE on the first step means there is no row; the key is unique, so one step is
        // enough.
        if (rc == SQLITE_DONE) return found;
        if (rc != SQLITE_ROW) {
            WarnFailure("read", key, rc);
            found.kind = Kind::Failed;
            return found;
        }
        // Assumes the worst and is changed only when the kind, the column's stored type and the
        // range all agree. A row of kind 1 with ivalue 3000000000 is above INT_MAX and stays
        // Malformed, where a plain cast would give a wrong number.
        found.kind = Kind::Malformed;
        if (sqlite3_column_type(statement, 0) != SQLITE_INTEGER) return found;
        const sqlite3_int64 kind = sqlite3_column_int64(statement, 0);
        // The stored type is checked first because SQLite converts on reading: text such as 'abc'
        // would come back as the integer 0.
        if (kind == kKindInt && sqlite3_column_type(statement, 1) == SQLITE_INTEGER) {
            const sqlite3_int64 value = sqlite3_column_int64(statement, 1);
            if (value >= INT_MIN && value <= INT_MAX) {
                found.kind = Kind::Int;
                found.intValue = static_cast<int>(value);
            }
        } else if (kind == kKindString && sqlite3_column_type(statement, 2) == SQLITE_TEXT) {
            found.kind = Kind::String;
            found.stringValue = ColumnText(statement, 2);
        }
        return found;
    }

    // Takes the result of the binds so that callers need a single check. The warning is made here,
    // while the connection's message still belongs to this failure and before the caller's
    // StatementUse resets the statement.
    bool Finish(sqlite3_stmt* statement, int rc, const char* action, std::string_view key) {
        if (rc == SQLITE_OK) rc = sqlite3_step(statement);
        if (rc == SQLITE_DONE) return true;
        WarnFailure(action, key, rc);
        return false;
    }

    // Reported once per store: a failing disk (or a data folder removed during the run) would
    // otherwise fill the log.
    void WarnFailure(const char* action, std::string_view key, int rc) const {
        if (_failureWarned) return;
        _failureWarned = true;
        const char* reason = rc == SQLITE_OK ? "unknown error" : sqlite3_errmsg(_opened.db.get());
        // Only a failed save or delete loses a change, so a read failure leaves out the last part
        // of the message.
        const bool writing = std::string_view(action) != "read";
        _log.Warning("Preference store at " + _path + " could not " + action + " " + std::string(key) + " (" +
                     reason + ")" + (writing ? "; changes will not be kept" : ""));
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
    std::map<std::string, std::optional<Value>, std::less<>> _unsaved;  // no value: deleted
    // Mutable because the const getters report problems too.
    mutable bool _failureWarned = false;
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
