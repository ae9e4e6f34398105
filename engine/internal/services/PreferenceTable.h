#pragma once
// The preference store's one table in its SQLite file: the statements that make, read and write
// it, and the inspection that tells whether a file holds that table and nothing beside it that
// would change what the statements do (a trigger, a constraint or index that deletes or refuses
// rows, a column that grows every write).

#ifndef VELMARSH_ENGINE_INTERNAL
#error "an engine-internal header: only the engine and its own tests include it"
#endif

#include <memory>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

// A prepared statement, finalised when it goes.
struct StatementFinalizer {
    void operator()(sqlite3_stmt* statement) const;
};
using StatementPtr = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

// One row per key; `kind` says which of the two value columns holds the value.
inline constexpr int kPreferenceKindInt = 1;
inline constexpr int kPreferenceKindString = 2;

inline constexpr const char* kPreferenceCreate =
    "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, ivalue INTEGER, svalue TEXT)";
inline constexpr const char* kPreferenceSelect = "SELECT kind, ivalue, svalue FROM prefs WHERE key = ?1";
inline constexpr const char* kPreferenceUpsert =
    "INSERT INTO prefs (key, kind, ivalue, svalue) VALUES (?1, ?2, ?3, ?4) "
    "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, ivalue = excluded.ivalue, svalue = excluded.svalue";
inline constexpr const char* kPreferenceDelete = "DELETE FROM prefs WHERE key = ?1";

struct PreferenceFileInspection {
    enum class Content {
        Empty,      // no schema at all: a new file
        GameTable,  // the game's table, maybe with harmless extras
        Other,      // damaged, or not the game's table: `reason` says which
    };
    // SQLITE_OK, or the result code of the query that failed (then `content` means nothing).
    int rc = 0;
    Content content = Content::Empty;
    std::string reason;
};

// Runs SQLite's quick integrity check, then reads the schema and the table's definition.
// The game's table may carry extra indexes on plain columns, extra columns that a write may
// leave out (nullable, or with a short constant default) and other tables beside it. Anything
// else is Other: a trigger; a virtual table; a CHECK constraint; a generated column; a unique,
// partial or expression index other than the key's own (a unique "kind" replaces rows of other
// keys); a key that compares other than byte for byte; a value column that refuses null.
PreferenceFileInspection InspectPreferenceFile(sqlite3* db);

// The text of a result column; empty for null.
std::string PreferenceColumnText(sqlite3_stmt* statement, int column);

}  // namespace engine
