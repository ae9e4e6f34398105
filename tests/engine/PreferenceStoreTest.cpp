/*
 * Checks preference stores through their public interface: typed reads and writes, key lookup,
 * deletion and saving, and what reaches the file and the log. One parameterised fixture runs the
 * same cases on the in-memory store and the SQLite one; the other opens SQLite stores on files
 * that the tests prepare, damage or lock. Both give every test its own temporary folder and a
 * captured log, so warnings can be counted as well as values compared. Helpers work on the file
 * behind the store's back with raw SQL or noise bytes. Many tests then open another store on the
 * same path, which shows what is on disk rather than what the first store holds in memory.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/services/PreferenceStore.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

// A fresh folder under /tmp for one test, removed afterwards.
class TempDir {
public:
    // mkdtemp overwrites the six X characters in place, so it needs a writable buffer rather than
    // a literal. If it fails, _path stays empty, and the fixtures check for that in SetUp.
    TempDir() {
        std::string pattern = (fs::temp_directory_path() / "velmarsh-prefs-XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr) _path = pattern;
    }
    // The error_code overload reports a failed removal without throwing, which a destructor must
    // not do. An empty path means no folder was made, so there is nothing to remove.
    ~TempDir() {
        std::error_code error;
        if (!_path.empty()) fs::remove_all(_path, error);
    }
    // Two copies would both own the folder, and the first one destroyed would delete it under the
    // other.
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const fs::path& Path() const { return _path; }

private:
    fs::path _path;
};

// Binary mode keeps the bytes exact, so files can be compared before and after. A file that cannot
// be opened reads as an empty string, not as an error.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A failed ASSERT here returns from this helper alone: the test is marked as failed, but the
// caller carries on with its next statement.
void RunSql(const fs::path& path, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &error);
    // The message is copied because SQLite owns the buffer and the next line frees it. The result
    // is checked after closing, so a failed statement does not leave the connection open.
    const std::string message = error ? error : "";
    sqlite3_free(error);
    sqlite3_close(db);
    ASSERT_EQ(rc, SQLITE_OK) << message;
}

// The names of the files set aside beside path ("NAME.corrupt-YYYYMMDD-HHMMSS", maybe with a
// number after it), sorted.
std::vector<std::string> SetAside(const std::string& path) {
    const fs::path file(path);
    // Dots are escaped so that they match literally: "prefs.db" becomes "prefs\.db" in the
    // pattern. No other character is escaped, so path must not have a file name with further regex
    // characters in it.
    const std::regex pattern(std::regex_replace(file.filename().string(), std::regex(R"([.])"), R"(\.)") +
                             R"(\.corrupt-\d{8}-\d{6}(-\d+)?)");
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(file.parent_path())) {
        const std::string name = entry.path().filename().string();
        // regex_match must cover the whole name, so the database itself and a file set aside for
        // another store, such as prefs11.db beside prefs1.db, are not counted.
        if (std::regex_match(name, pattern)) names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Makes 4096 bytes of repeatable noise: the same seed gives the same bytes, so a test can compare
// a moved file with what it wrote. Unsigned arithmetic wraps by definition. The top byte is used
// because the low bits of such a generator repeat after short cycles. Seed 1 gives 1103527590
// first, whose top byte is 65; seed 2 starts with 131, so the two files differ from their first
// byte.
std::string Garbage(std::uint32_t seed) {
    std::string garbage;
    std::uint32_t x = seed;
    for (int i = 0; i < 4096; ++i) {
        x = x * 1103515245u + 12345u;
        garbage.push_back(static_cast<char>(x >> 24));
    }
    return garbage;
}

// The behaviour every store shares, run on both kinds.
class PreferenceStoreContractTest : public testing::TestWithParam<bool> {
protected:
    // A fatal failure here makes googletest skip the test body. Capture starts before the store is
    // made, so lines logged while opening count too.
    void SetUp() override {
        ASSERT_FALSE(_dir.Path().empty());
        _log.StartCapture();
        _store = GetParam() ? MakeSqlitePreferenceStore((_dir.Path() / "prefs.db").string(), _log)
                            : MakeMemoryPreferenceStore();
    }
    // A log line left over fails the test, so a test that provokes warnings has to check and clear
    // them itself. The text after << is evaluated just when the check fails, so Captured()[0] is
    // not reached on an empty list.
    void TearDown() override { EXPECT_TRUE(_log.Captured().empty()) << _log.Captured()[0].text; }

    // Members are destroyed in reverse order: the store goes first, while the log it was given and
    // the folder with its file still exist.
    TempDir _dir;
    Log _log{false};
    std::unique_ptr<PreferenceStore> _store;
};

TEST_P(PreferenceStoreContractTest, RoundTripsTypedValues) {
    PreferenceStore& store = *_store;
    EXPECT_EQ(store.GetInt("missing", 42), 42);
    EXPECT_EQ(store.GetString("missing", "fallback"), "fallback");

    store.SetInt("coins", 1250);
    store.SetInt("min", INT_MIN);
    store.SetInt("max", INT_MAX);
    store.SetString("name", "Brannoc");
    store.SetString("empty", "");
    // The s suffix keeps the length, so the string is four bytes with a zero in the middle; a
    // plain literal would end after "a". The 0xff byte is not valid UTF-8 and must come back
    // unchanged as well.
    store.SetString("binary", "a\0b\xff"s);
    store.SetString("unicode", "h\xc3\xa9ros \xe2\x9a\x94");
    EXPECT_EQ(store.GetInt("coins"), 1250);
    EXPECT_EQ(store.GetInt("min"), INT_MIN);
    EXPECT_EQ(store.GetInt("max"), INT_MAX);
    EXPECT_EQ(store.GetString("name"), "Brannoc");
    // A stored empty string is a value, not a missing key, so the default must not appear.
    EXPECT_EQ(store.GetString("empty", "default"), "");
    EXPECT_EQ(store.GetString("binary"), "a\0b\xff"s);
    EXPECT_EQ(store.GetString("unicode"), "h\xc3\xa9ros \xe2\x9a\x94");

    store.SetInt("coins", -3);
    EXPECT_EQ(store.GetInt("coins"), -3);
    EXPECT_TRUE(store.Save());
    // Saving must leave the values readable, and it succeeds on the memory store too, although
    // that has no file.
    EXPECT_EQ(store.GetInt("coins"), -3);
}

TEST_P(PreferenceStoreContractTest, ReadingTheOtherTypeGivesTheDefault) {
    PreferenceStore& store = *_store;
    store.SetInt("level", 7);
    store.SetString("title", "12");
    EXPECT_EQ(store.GetString("level", "none"), "none");
    // Strings are not parsed: "12" stays text, and asking for a number gives the caller's default.
    EXPECT_EQ(store.GetInt("title", -1), -1);

    // Setting the other type replaces the value and its type.
    store.SetString("level", "seven");
    EXPECT_EQ(store.GetInt("level", -1), -1);
    EXPECT_EQ(store.GetString("level"), "seven");
    store.SetInt("level", 8);
    EXPECT_EQ(store.GetString("level", "none"), "none");
    EXPECT_EQ(store.GetInt("level"), 8);

    // In a file, a value of the other kind is a damaged one: one warning per key.
    if (GetParam()) {
        for (const char* key : {"level", "title"})
            EXPECT_EQ(_log.CountLines(LogLevel::Warning,
                                      "Preference store at " + (_dir.Path() / "prefs.db").string() +
                                          " holds a malformed value for " + key + "; using the default"),
                      1u)
                << key;
        // "level" is read as the wrong type three times above and "title" once, yet two lines are
        // logged in all. They are cleared next because TearDown expects an empty log.
        EXPECT_EQ(_log.Captured().size(), 2u);
        _log.ClearCaptured();
    }
}

TEST_P(PreferenceStoreContractTest, KindOfHasKeyAndDeleteKey) {
    PreferenceStore& store = *_store;
    EXPECT_FALSE(store.HasKey("volume"));
    EXPECT_EQ(store.KindOf("volume"), PreferenceKind::None);
    // Zero and the empty string are used on purpose: presence must depend on the key having been
    // set, not on the value being non-zero or non-empty.
    store.SetInt("volume", 0);
    store.SetString("label", "");
    EXPECT_TRUE(store.HasKey("volume"));
    EXPECT_TRUE(store.HasKey("label"));
    // Keys are case-sensitive, so "Volume" is a different key from "volume".
    EXPECT_FALSE(store.HasKey("Volume"));
    EXPECT_EQ(store.KindOf("volume"), PreferenceKind::Int);
    EXPECT_EQ(store.KindOf("label"), PreferenceKind::String);
    // A new value of the other kind replaces the kind too.
    store.SetString("volume", "0");
    EXPECT_EQ(store.KindOf("volume"), PreferenceKind::String);

    store.DeleteKey("volume");
    // Deleting a key that was never set is allowed and, as TearDown checks, logs nothing.
    store.DeleteKey("never-set");
    EXPECT_FALSE(store.HasKey("volume"));
    EXPECT_EQ(store.KindOf("volume"), PreferenceKind::None);
    EXPECT_EQ(store.GetInt("volume", 5), 5);
    EXPECT_TRUE(store.HasKey("label"));
}

TEST_P(PreferenceStoreContractTest, KeysAreStoredLiterally) {
    PreferenceStore& store = *_store;
    // Quotes, SQL text, LIKE wildcards, a parameter marker, the empty key, line breaks and a zero
    // byte would each go wrong if keys were pasted into SQL or cut at a zero. The s suffix on the
    // last one keeps all seven bytes.
    const std::string keys[] = {
        "it's", "say \"hi\"", "x'); DROP TABLE prefs; --", "%",         "_", "a%",
        "?1",   "",           "key\nwith\nlines",          "nul\0key"s,
    };
    int value = 0;
    // Each key gets its own number, from 1 for "it's" to 10 for the one with the zero byte, so two
    // keys sharing a row would show as a wrong value in the second loop.
    for (const std::string& key : keys) store.SetInt(key, ++value);
    value = 0;
    for (const std::string& key : keys) {
        EXPECT_TRUE(store.HasKey(key)) << key;
        EXPECT_EQ(store.GetInt(key), ++value) << key;
    }
    // Wildcard-looking keys match only themselves.
    EXPECT_FALSE(store.HasKey("ab"));
    // This would be found if the key with the zero byte had been cut short when stored.
    EXPECT_FALSE(store.HasKey("nul"));
    // Taken as a LIKE pattern, "%" would match every key, so the delete must leave "a%" in place.
    store.DeleteKey("%");
    EXPECT_FALSE(store.HasKey("%"));
    EXPECT_TRUE(store.HasKey("a%"));
    store.SetString("x'); DROP TABLE prefs; --", "'; DELETE FROM prefs; --");
    EXPECT_EQ(store.GetString("x'); DROP TABLE prefs; --"), "'; DELETE FROM prefs; --");
    // The first key still holds 1, so the SQL in the key and value above was stored as text and
    // neither dropped nor emptied the table.
    EXPECT_EQ(store.GetInt("it's"), 1);
}

INSTANTIATE_TEST_SUITE_P(Stores, PreferenceStoreContractTest, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& param) {
                             // googletest appends this to the test name, as in
                             // RoundTripsTypedValues/Sqlite. The names must be unique and made of
                             // letters, digits or underscores.
                             return param.param ? "Sqlite" : "Memory";
                         });

// Unlike the shared fixture, this one makes no store and does not check the log at the end. The
// tests open their stores when the file is ready and judge the log themselves.
class SqlitePreferenceStoreTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(_dir.Path().empty());
        _log.StartCapture();
    }
    std::string PathOf(const std::string& name) const { return (_dir.Path() / name).string(); }

    TempDir _dir;
    Log _log{false};
};

TEST_F(SqlitePreferenceStoreTest, ValuesSurviveReopeningTheFile) {
    // Neither folder exists yet; the store has to make both.
    const std::string path = PathOf("nested/folder/prefs.db");
    {
        auto store = MakeSqlitePreferenceStore(path, _log);
        store->SetInt("best", 31);
        store->SetString("name", "it's \"me\"");
        store->SetInt("gone", 1);
        // A second store on the same file sees each value as soon as it is set.
        auto second = MakeSqlitePreferenceStore(path, _log);
        EXPECT_EQ(second->GetInt("best"), 31);
        store->DeleteKey("gone");
        EXPECT_FALSE(second->HasKey("gone"));
        second->SetInt("best", 32);
        EXPECT_EQ(store->GetInt("best"), 32);
    }
    // Both stores were closed at the end of the block, so the values read below come from the file
    // and not from either store's memory.
    EXPECT_TRUE(fs::is_regular_file(path));
    auto reopened = MakeSqlitePreferenceStore(path, _log);
    EXPECT_EQ(reopened->GetInt("best"), 32);
    EXPECT_EQ(reopened->GetString("name"), "it's \"me\"");
    EXPECT_FALSE(reopened->HasKey("gone"));
    EXPECT_TRUE(_log.Captured().empty()) << _log.Captured()[0].text;
}

TEST_F(SqlitePreferenceStoreTest, GarbageFileIsMovedAsideAndReplacedWithOneWarning) {
    const std::string path = PathOf("prefs.db");
    const std::string garbage = Garbage(12345);
    // The temporary stream is closed at the end of this statement, so the bytes are on disk before
    // the store opens the file.
    std::ofstream(path, std::ios::binary) << garbage;

    auto store = MakeSqlitePreferenceStore(path, _log);
    EXPECT_EQ(
        _log.CountLines(LogLevel::Warning, "Preference store at " + path +
                                               " is unreadable (file is not a database); starting with an "
                                               "empty store"),
        1u);
    const std::vector<std::string> aside = SetAside(path);
    ASSERT_EQ(aside.size(), 1u);
    // The damaged file must keep its exact bytes, so that a player's data could still be recovered
    // from it.
    EXPECT_EQ(ReadFile(PathOf(aside[0])), garbage);
    EXPECT_TRUE(_log.HasLine(LogLevel::Info,
                             "Preference store: the unreadable file was moved to " + PathOf(aside[0])));
    EXPECT_FALSE(store->HasKey("anything"));
    store->SetInt("coins", 9);
    EXPECT_EQ(store->GetInt("coins"), 9);

    // Clearing the log first lets the second opening prove that the replacement is a valid
    // database: it is used without a warning and still holds the 9.
    _log.ClearCaptured();
    auto reopened = MakeSqlitePreferenceStore(path, _log);
    EXPECT_EQ(reopened->GetInt("coins"), 9);
    EXPECT_TRUE(_log.Captured().empty());
}

TEST_F(SqlitePreferenceStoreTest, DatabaseWithAnUnexpectedSchemaIsReplaced) {
    // The game's four columns, spelled out so that each case can change one thing about them.
    const std::string table = "CREATE TABLE prefs (";
    const std::string key = "key TEXT PRIMARY KEY NOT NULL, ";
    const std::string kind = "kind INTEGER NOT NULL, ";
    const std::string values = "ivalue INTEGER, svalue TEXT";
    // The closing bracket is left off so that a case can add columns or constraints before it, or
    // close the table and go on with an index or a trigger.
    const std::string ours = table + key + kind + values;
    const std::string schemas[] = {
        "CREATE TABLE prefs (key TEXT, value TEXT); INSERT INTO prefs VALUES ('coins', '5');",
        table + "key TEXT, " + kind + values + ");",  // key not unique
        "CREATE TABLE scores (name TEXT, points INTEGER);",
        table + "key INTEGER PRIMARY KEY, " + kind + values + ");",
        table + "key TEXT, " + kind + values + ", PRIMARY KEY (key, kind));",
        // A row could not be written without the extra column.
        ours + ", owner TEXT NOT NULL);",
        // A trigger changes what a write does.
        ours + "); CREATE TRIGGER no_coins BEFORE INSERT ON prefs BEGIN SELECT RAISE(ABORT, 'no'); END;",
        // Writing one key deletes every other key of the same kind.
        table + key + "kind INTEGER NOT NULL UNIQUE ON CONFLICT REPLACE, " + values + ");",
        ours + "); CREATE UNIQUE INDEX one_per_kind ON prefs (kind);",
        // Every write makes the file 10 MB larger, in a column or in an index.
        ours + ", pad BLOB GENERATED ALWAYS AS (zeroblob(10000000)) STORED);",
        ours + ", pad BLOB AS (zeroblob(10000000))); CREATE INDEX padded ON prefs (pad);",
        ours + "); CREATE INDEX padded ON prefs (zeroblob(10000000));",
        ours + ", pad BLOB DEFAULT (zeroblob(10000000)));",
        ours + ", pad TEXT DEFAULT '" + std::string(1000, 'x') + "');",
        // Writes refused or dropped.
        ours + ", CHECK (kind = 1));",
        table + key + kind + "ivalue INTEGER CHECK (ivalue < 100), svalue TEXT);",
        table + key + kind + "ivalue INTEGER NOT NULL ON CONFLICT IGNORE, svalue TEXT);",
        table + key + kind + "ivalue INTEGER, svalue TEXT NOT NULL);",
        ours + "); CREATE UNIQUE INDEX one_number ON prefs (ivalue);",
        ours + "); CREATE INDEX some ON prefs (key) WHERE kind = 1;",
        // "coins" and "Coins" would be one key.
        table + "key TEXT PRIMARY KEY COLLATE NOCASE, " + kind + values + ");",
        ours + "); CREATE UNIQUE INDEX folded ON prefs (key COLLATE NOCASE);",
        "CREATE VIRTUAL TABLE prefs USING fts5(key, kind, ivalue, svalue);",
    };
    int n = 0;
    for (const std::string& schema : schemas) {
        // Every schema gets its own file, so exactly one file set aside is expected per case.
        const std::string path = PathOf("prefs" + std::to_string(++n) + ".db");
        RunSql(path, schema.c_str());
        _log.ClearCaptured();
        {
            auto store = MakeSqlitePreferenceStore(path, _log);
            EXPECT_EQ(
                _log.CountLines(LogLevel::Warning, "Preference store at " + path +
                                                       " is unreadable (unexpected schema); starting with an "
                                                       "empty store"),
                1u)
                << schema;
            EXPECT_EQ(SetAside(path).size(), 1u) << schema;
            // The first schema holds a row for "coins"; nothing from the old file is carried over
            // into the new one.
            EXPECT_FALSE(store->HasKey("coins"));
            // These writes would show the harm if an unwanted schema were kept. Two numbers in a
            // row would replace each other where kind is unique, the string would be refused where
            // kind must be 1, and "coins" and "Coins" would merge under NOCASE.
            store->SetInt("RecordKills", 77);
            store->SetInt("VelmarshRuns", 3);
            store->SetString("coins", "x");
            store->SetInt("Coins", 4);
            EXPECT_TRUE(store->Save()) << schema;
        }
        auto reopened = MakeSqlitePreferenceStore(path, _log);
        EXPECT_EQ(reopened->GetInt("RecordKills"), 77) << schema;
        EXPECT_EQ(reopened->GetInt("VelmarshRuns"), 3) << schema;
        EXPECT_EQ(reopened->GetString("coins"), "x") << schema;
        EXPECT_EQ(reopened->GetInt("Coins"), 4) << schema;
        // Four small values fit well below 65536 bytes, whereas one write with a 10 MB padding
        // column or index would exceed that at once.
        EXPECT_LT(fs::file_size(path), 64u * 1024u) << schema;
        EXPECT_EQ(_log.Captured().size(), 2u) << schema;  // the warning and the file set aside
    }
}

TEST_F(SqlitePreferenceStoreTest, OurTableWithAnExtraIndexOrColumnIsUsed) {
    // The schemas below add literals with the s suffix to this pointer: two plain character
    // pointers cannot be added, while a pointer and a std::string can.
    constexpr const char* kOurTable =
        "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, ivalue INTEGER, svalue "
        "TEXT);";
    const std::string schemas[] = {
        kOurTable + "CREATE INDEX prefs_by_kind ON prefs (kind);"s,
        kOurTable + "ALTER TABLE prefs ADD COLUMN note TEXT;"s,
        kOurTable + "ALTER TABLE prefs ADD COLUMN changed INTEGER NOT NULL DEFAULT 0;"s,
        kOurTable + "CREATE TABLE history (key TEXT, at INTEGER);"s,
        "CREATE TABLE Prefs (Kind integer NOT NULL, KEY text PRIMARY KEY, svalue TEXT, ivalue INTEGER);",
        // Short constant defaults, and quotes and comments that only look like constraints.
        kOurTable + "ALTER TABLE prefs ADD COLUMN note TEXT DEFAULT 'CHECK (x)';"s,
        kOurTable + "ALTER TABLE prefs ADD COLUMN n INTEGER NOT NULL DEFAULT (-1);"s,
        kOurTable + "ALTER TABLE prefs ADD COLUMN at TEXT DEFAULT CURRENT_TIMESTAMP;"s,
        kOurTable + "ALTER TABLE prefs ADD COLUMN \"check\" BLOB DEFAULT x'00ff';"s,
        "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL /* no CHECK here */, kind INTEGER NOT NULL, "
        "ivalue INTEGER, svalue TEXT) WITHOUT ROWID;",
        // A second unique index on the key alone changes nothing.
        kOurTable + "CREATE UNIQUE INDEX by_key ON prefs (key);"s,
    };

    int n = 0;
    for (const std::string& schema : schemas) {
        const std::string path = PathOf("prefs" + std::to_string(++n) + ".db");
        // The INSERT is appended to the schema, so each schema has to end with a semicolon. It
        // names its columns because their order and number differ between the cases; a row given
        // by position would fail or land in the wrong columns.
        RunSql(path, (schema + "INSERT INTO prefs (key, kind, ivalue) VALUES ('coins', 1, 5);").c_str());
        auto store = MakeSqlitePreferenceStore(path, _log);
        EXPECT_EQ(store->GetInt("coins"), 5) << schema;
        store->SetInt("coins", 6);
        store->SetString("name", "Brannoc");
        // The first store is still open here, so reading 6 shows that SetInt had already reached
        // the file without a Save.
        EXPECT_EQ(MakeSqlitePreferenceStore(path, _log)->GetInt("coins"), 6) << schema;
        EXPECT_TRUE(SetAside(path).empty()) << schema;
    }
    EXPECT_TRUE(_log.Captured().empty()) << _log.Captured()[0].text;
}

TEST_F(SqlitePreferenceStoreTest, SecondCorruptFileDoesNotReplaceTheFirstSetAside) {
    const std::string path = PathOf("prefs.db");
    const std::string first = Garbage(1);
    const std::string second = Garbage(2);
    // Both within the same second, as often as not.
    std::ofstream(path, std::ios::binary) << first;
    // The returned store is a temporary and is destroyed at the end of the statement, so the file
    // is closed before it is written again.
    MakeSqlitePreferenceStore(path, _log);
    std::ofstream(path, std::ios::binary | std::ios::trunc) << second;
    MakeSqlitePreferenceStore(path, _log);

    std::vector<std::string> contents;
    // Contents are compared instead of names, because the names depend on the clock and on whether
    // a number had to be added. Sorting both lists removes the order as well; a file overwritten
    // by the second move would leave one entry missing.
    for (const std::string& name : SetAside(path)) contents.push_back(ReadFile(PathOf(name)));
    std::sort(contents.begin(), contents.end());
    std::vector<std::string> expected = {first, second};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(contents, expected);
}

TEST_F(SqlitePreferenceStoreTest, ReadOnlyStoreIsReadAndItsChangesLastOnlyTheSession) {
    const std::string path = PathOf("prefs.db");
    {
        auto store = MakeSqlitePreferenceStore(path, _log);
        store->SetInt("VelmarshRuns", 7);
        store->SetString("name", "Brannoc");
    }
    // Taken after the writing store has closed, so any later difference would come from the
    // read-only one.
    const std::string before = ReadFile(path);
    {
        auto store = MakeSqlitePreferenceStore(path, _log, PreferenceAccess::ReadOnly);
        ASSERT_EQ(_log.Captured().size(), 1u);
        EXPECT_EQ(_log.Captured()[0].text,
                  "Preference store at " + path + " is read-only; changes will not be kept");
        EXPECT_EQ(store->GetInt("VelmarshRuns"), 7);
        // From here the changes lie over the file's values in memory: 7 becomes 8 and then text,
        // the deletion hides a stored row, and a later set brings that key back.
        store->SetInt("VelmarshRuns", 8);
        store->DeleteKey("name");
        store->SetString("VelmarshRuns", "eight");
        store->SetInt("new", 1);
        EXPECT_EQ(store->GetString("VelmarshRuns"), "eight");
        EXPECT_EQ(store->GetInt("VelmarshRuns", -1), -1);
        EXPECT_FALSE(store->HasKey("name"));
        EXPECT_EQ(store->GetString("name", "none"), "none");
        EXPECT_EQ(store->GetInt("new"), 1);
        store->SetString("name", "Ysolde");
        EXPECT_EQ(store->GetString("name"), "Ysolde");
        // Save reports whether the changes are on disk, and here they cannot be.
        EXPECT_FALSE(store->Save());
    }
    // The warning from opening is still the only line. Reading VelmarshRuns as a number after this
    // run made it text adds none, unlike the same mismatch in a stored row, and neither does the
    // failed Save.
    EXPECT_EQ(_log.Captured().size(), 1u);
    EXPECT_EQ(ReadFile(path), before);
    auto reopened = MakeSqlitePreferenceStore(path, _log);
    EXPECT_EQ(reopened->GetInt("VelmarshRuns"), 7);
    EXPECT_EQ(reopened->GetString("name"), "Brannoc");
    EXPECT_FALSE(reopened->HasKey("new"));
}

TEST_F(SqlitePreferenceStoreTest, ReadOnlyStoreThatCannotBeUsedIsNeitherMovedNorCreated) {
    const std::string missing = PathOf("missing/prefs.db");
    const std::string garbled = PathOf("garbled.db");
    const std::string garbage = Garbage(3);
    std::ofstream(garbled, std::ios::binary) << garbage;
    struct Case {
        std::string path;
        std::string warning;
    };
    // Two ways to be unusable: a file that is not there and one that is not a database. A writable
    // store would create the first and move the second aside; a read-only one must leave the disk
    // as it was.
    const Case cases[] = {
        {missing, "Preference store at " + missing +
                      " cannot be opened (unable to open database file); keeping "
                      "preferences in memory only"},
        {garbled, "Preference store at " + garbled +
                      " is unreadable (file is not a database) and read-only; "
                      "keeping preferences in memory only"},
    };
    for (const Case& c : cases) {
        _log.ClearCaptured();
        auto store = MakeSqlitePreferenceStore(c.path, _log, PreferenceAccess::ReadOnly);
        store->SetInt("coins", 3);
        // The store still works as a memory store, so callers need no special case for a failed
        // opening.
        EXPECT_EQ(store->GetInt("coins"), 3);
        EXPECT_FALSE(store->Save()) << c.path;
        ASSERT_EQ(_log.Captured().size(), 1u) << c.path;
        EXPECT_EQ(_log.Captured()[0].text, c.warning);
    }
    EXPECT_FALSE(fs::exists(PathOf("missing")));
    EXPECT_EQ(ReadFile(garbled), garbage);
    EXPECT_TRUE(SetAside(garbled).empty());
}

TEST_F(SqlitePreferenceStoreTest, StoreThatFailsDuringARunReportsReadsAndWritesOnceEach) {
    const std::string path = PathOf("data/prefs.db");
    const std::string prefix = "Preference store at " + path;
    const std::string writeWarning =
        " (attempt to write a readonly database); changes are kept in memory and written "
        "as soon as the file can be written";
    struct Case {
        const char* what;
        std::function<void()> damage;
        std::vector<std::string> warnings;
        bool folderAfter;  // the store never makes the folder again
    };
    const Case cases[] = {
        // The open file is still read; writes cannot make their journal.
        {"data folder removed",
         [&] { fs::remove_all(PathOf("data")); },
         {prefix + " could not save VelmarshRuns" + writeWarning},
         false},
        // The table has gone: a read fails first, and the writes after it are still reported.
        {"file truncated",
         [&] { fs::resize_file(path, 0); },
         {prefix +
              " could not read RecordKills (no such table: prefs); using the default, and a value it could "
              "not read is not written over in this run",
          prefix + " could not save VelmarshRuns (no such table: prefs); changes are kept in memory and "
                   "written as "
                   "soon as the file can be written"},
         true},
    };
    for (const Case& c : cases) {
        // Clears what the previous case left, so each case starts with a new folder and a valid
        // file. The previous store was already destroyed at the end of its pass.
        fs::remove_all(PathOf("data"));
        _log.ClearCaptured();
        auto store = MakeSqlitePreferenceStore(path, _log);
        store->SetInt("VelmarshRuns", 7);
        store->SetInt("RecordKills", 12);
        EXPECT_TRUE(store->Save());
        c.damage();
        store->GetInt("RecordKills", 0);
        // This is the first write to fail, so the write warning names VelmarshRuns. The three
        // changes after it fail without adding lines.
        store->SetInt("VelmarshRuns", 8);
        store->SetString("name", "Brannoc");
        store->DeleteKey("VelmarshRuns");
        store->SetInt("coins", 4);
        // A second failing read of the same key must add no line either.
        store->GetInt("RecordKills", 0);

        std::vector<std::string> lines;
        for (const LogLine& line : _log.Captured()) lines.push_back(line.text);
        // The whole list is compared, so the order matters: in the truncated case the read warning
        // has to come before the write warning.
        EXPECT_EQ(lines, c.warnings) << c.what;
        // The run still sees its own changes.
        EXPECT_FALSE(store->HasKey("VelmarshRuns")) << c.what;
        EXPECT_EQ(store->GetString("name"), "Brannoc") << c.what;
        EXPECT_EQ(store->GetInt("coins"), 4) << c.what;
        // Save tries again, still fails and adds no recovery of its own: the removed folder must
        // still be missing in the check below.
        EXPECT_FALSE(store->Save()) << c.what;
        EXPECT_EQ(fs::exists(PathOf("data")), c.folderAfter) << c.what;
    }
}

// Another program's hold on a store's file: a transaction it leaves open.
class OtherProgram {
public:
    // EXPECT is used because a constructor cannot use ASSERT, which returns from the function.
    // begin must open a transaction and leave it open, as that is what holds the lock.
    OtherProgram(const std::string& path, const char* begin) {
        EXPECT_EQ(sqlite3_open(path.c_str(), &_db), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(_db, begin, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(_db);
    }
    // Closing the connection rolls back a transaction that is still open, so the lock does not
    // outlive this object even if Release was not called.
    ~OtherProgram() { sqlite3_close(_db); }
    OtherProgram(const OtherProgram&) = delete;
    OtherProgram& operator=(const OtherProgram&) = delete;
    void Release() { EXPECT_EQ(sqlite3_exec(_db, "ROLLBACK", nullptr, nullptr, nullptr), SQLITE_OK); }

private:
    sqlite3* _db = nullptr;
};

// A second copy of the game in the middle of a write: reads still work, writes cannot get the
// lock. They do not wait for it: they are held back, and written by whatever comes next once the
// lock has gone.
TEST_F(SqlitePreferenceStoreTest, ChangesMadeWhileAnotherProgramWritesAreHeldAndWrittenLater) {
    struct Case {
        const char* then;
        // The store is passed as a reference to its pointer, because one of the cases closes it by
        // resetting that pointer.
        std::function<void(std::unique_ptr<PreferenceStore>&)> write;
    };
    const Case cases[] = {
        {"a later change", [](std::unique_ptr<PreferenceStore>& store) { store->SetInt("Sens", 12); }},
        {"a save", [](std::unique_ptr<PreferenceStore>& store) { EXPECT_TRUE(store->Save()); }},
        {"closing the store", [](std::unique_ptr<PreferenceStore>& store) { store.reset(); }},
    };
    int n = 0;
    for (const Case& c : cases) {
        const std::string path = PathOf("prefs" + std::to_string(++n) + ".db");
        _log.ClearCaptured();
        auto store = MakeSqlitePreferenceStore(path, _log);
        store->SetInt("RecordKills", 77);
        // BEGIN IMMEDIATE takes the write lock at once but still lets others read. The inserted
        // row is not committed, so it must be gone after the rollback.
        OtherProgram other(path, "BEGIN IMMEDIATE; INSERT INTO prefs VALUES ('theirs', 1, 1, NULL);");
        store->SetInt("VelmarshRuns", 3);
        store->SetString("MusicSettings", "x");
        store->DeleteKey("RecordKills");
        // Three changes are held back, but just the first is reported. ASSERT stops the test
        // before the first line is read from a list that might be empty.
        ASSERT_EQ(_log.Captured().size(), 1u) << c.then;
        EXPECT_EQ(
            _log.Captured()[0].text,
            "Preference store at " + path +
                " could not save VelmarshRuns (database is locked); changes are kept in memory and written "
                "as soon as the file can be written");
        EXPECT_EQ(store->GetInt("VelmarshRuns"), 3);
        EXPECT_FALSE(store->HasKey("RecordKills"));
        EXPECT_FALSE(store->Save());

        // The lock has to go before the next step, as each of the three ways makes one attempt
        // that must succeed.
        other.Release();
        c.write(store);
        EXPECT_TRUE(_log.HasLine(LogLevel::Info,
                                 "Preference store at " + path + ": the changes held back are written"))
            << c.then;
        auto reopened = MakeSqlitePreferenceStore(path, _log);
        EXPECT_EQ(reopened->GetInt("VelmarshRuns"), 3) << c.then;
        EXPECT_EQ(reopened->GetString("MusicSettings"), "x") << c.then;
        EXPECT_FALSE(reopened->HasKey("RecordKills")) << c.then;
        EXPECT_FALSE(reopened->HasKey("theirs")) << c.then;
        // The one warning and the line about the held changes; the Save that failed under the lock
        // logged nothing.
        EXPECT_EQ(_log.Captured().size(), 2u) << c.then;
    }
}

// A lock that stops reads too: the value read is the default, so a change to that key could be
// made from the default; it stays in memory rather than replace what the file holds. Other keys
// are written once the lock has gone, and a key read again afterwards may be written too.
TEST_F(SqlitePreferenceStoreTest, ValueThatCouldNotBeReadIsNotWrittenOver) {
    const std::string path = PathOf("prefs.db");
    auto store = MakeSqlitePreferenceStore(path, _log);
    store->SetInt("RecordKills", 77);
    store->SetInt("VelmarshRuns", 5);
    {
        // BEGIN EXCLUSIVE blocks readers too, so both reads below return the default 0 although
        // the file holds 77 and 5.
        OtherProgram other(path, "BEGIN EXCLUSIVE;");
        EXPECT_EQ(store->GetInt("RecordKills", 0), 0);
        EXPECT_EQ(store->GetInt("VelmarshRuns", 0), 0);
        // Written to the file, this 1 would replace a record of 77 that the run never saw, so it
        // has to stay in memory. Sens was not read before, so it is merely waiting for the lock.
        store->SetInt("RecordKills", 1);
        store->SetInt("Sens", 6);
        other.Release();
    }
    // This read succeeds, so the run now knows the stored 5 and the key may be written again; the
    // 6 set next reaches the file.
    EXPECT_EQ(store->GetInt("VelmarshRuns", 0), 5);
    store->SetInt("VelmarshRuns", 6);
    EXPECT_EQ(store->GetInt("RecordKills", 0), 1);  // this run's own change
    // RecordKills is still held in memory, so not every change is on disk and Save has to say so.
    EXPECT_FALSE(store->Save());

    const std::string prefix = "Preference store at " + path;
    const std::vector<std::string> expected = {
        prefix +
            " could not read RecordKills (database is locked); using the default, and a value it could not "
            "read is not written over in this run",
        prefix +
            " could not save Sens (database is locked); changes are kept in memory and written as soon as "
            "the "
            "file can be written",
    };
    std::vector<std::string> warnings;
    for (const LogLine& line : _log.Captured())
        if (line.level == LogLevel::Warning) warnings.push_back(line.text);
    EXPECT_EQ(warnings, expected);

    // Closing writes held changes where it may, but it must not force out RecordKills: the file
    // keeps 77.
    store.reset();
    auto reopened = MakeSqlitePreferenceStore(path, _log);
    EXPECT_EQ(reopened->GetInt("RecordKills"), 77);
    EXPECT_EQ(reopened->GetInt("Sens"), 6);
    EXPECT_EQ(reopened->GetInt("VelmarshRuns"), 6);
}

TEST_F(SqlitePreferenceStoreTest, MalformedRowReadsAsTheDefaultWithOneWarningPerKey) {
    const std::string path = PathOf("prefs.db");
    MakeSqlitePreferenceStore(path, _log)->SetInt("ok", 1);
    // The values are key, kind, ivalue and svalue, where kind 1 marks a number and 2 a string.
    // 'abc' stays text even in an INTEGER column, 1099511627776 is above INT_MAX (2147483647),
    // 'no-text' is a string without its text, and 9 is neither kind.
    RunSql(path,
           "INSERT INTO prefs VALUES ('text-in-int', 1, 'abc', NULL);"
           "INSERT INTO prefs VALUES ('too-big', 1, 1099511627776, NULL);"
           "INSERT INTO prefs VALUES ('no-text', 2, NULL, NULL);"
           "INSERT INTO prefs VALUES ('odd-kind', 9, 3, 'x');"
           // A value of the other kind: a number written as text, a text key holding a number.
           "INSERT INTO prefs VALUES ('RecordKills', 2, NULL, '77');"
           "INSERT INTO prefs VALUES ('MusicSettings', 1, 1, NULL);");
    auto store = MakeSqlitePreferenceStore(path, _log);
    // Asked what they hold, without a warning: a caller that reports them itself reads nothing.
    const std::pair<const char*, PreferenceKind> kinds[] = {
        {"text-in-int", PreferenceKind::Malformed}, {"too-big", PreferenceKind::Malformed},
        {"no-text", PreferenceKind::Malformed},     {"odd-kind", PreferenceKind::Malformed},
        {"RecordKills", PreferenceKind::String},    {"MusicSettings", PreferenceKind::Int},
    };
    for (const auto& [key, kind] : kinds) EXPECT_EQ(store->KindOf(key), kind) << key;
    // KindOf must not log, nor use up the one warning that the first real read of each key still
    // has to give.
    EXPECT_TRUE(_log.Captured().empty());
    EXPECT_EQ(store->GetInt("text-in-int", -1), -1);
    EXPECT_EQ(store->GetInt("text-in-int", -1), -1);
    EXPECT_EQ(store->GetInt("too-big", -1), -1);
    EXPECT_EQ(store->GetString("no-text", "d"), "d");
    EXPECT_EQ(store->GetInt("odd-kind", -1), -1);
    EXPECT_EQ(store->GetString("odd-kind", "d"), "d");
    EXPECT_EQ(store->GetInt("RecordKills", -1), -1);
    EXPECT_EQ(store->GetInt("RecordKills", -1), -1);
    EXPECT_EQ(store->GetString("MusicSettings", "d"), "d");
    // A malformed row still counts as present: HasKey looks for the row, not for a usable value.
    EXPECT_TRUE(store->HasKey("odd-kind"));
    EXPECT_EQ(store->GetInt("ok"), 1);
    const char* keys[] = {"text-in-int", "too-big", "no-text", "odd-kind", "RecordKills", "MusicSettings"};
    for (const char* key : keys) {
        EXPECT_EQ(_log.CountLines(LogLevel::Warning, "Preference store at " + path +
                                                         " holds a malformed value for " + key +
                                                         "; using the default"),
                  1u)
            << key;
    }
    // Nine bad reads above give six lines, one per key, even for 'odd-kind', which was read as
    // both types.
    EXPECT_EQ(_log.Captured().size(), std::size(keys));
}

// A row far larger than any preference is refused, not read into memory.
TEST_F(SqlitePreferenceStoreTest, HugeValueIsNeitherReadNorWritten) {
    const std::string path = PathOf("prefs.db");
    MakeSqlitePreferenceStore(path, _log)->SetInt("ok", 1);
    // Written through a separate connection, because the store itself refuses a value of this
    // size, as the next write shows.
    RunSql(path, "INSERT INTO prefs VALUES ('huge', 2, NULL, CAST(zeroblob(3000000) AS TEXT));");
    auto store = MakeSqlitePreferenceStore(path, _log);
    EXPECT_EQ(store->GetString("huge", "d"), "d");
    store->SetString("written", std::string(3000000, 'x'));
    // The oversized string cannot be written, so a change stays outstanding; small values such as
    // "ok" must still be readable afterwards.
    EXPECT_FALSE(store->Save());
    EXPECT_EQ(store->GetInt("ok"), 1);
    ASSERT_EQ(_log.Captured().size(), 2u);
    EXPECT_EQ(_log.Captured()[0].text,
              "Preference store at " + path +
                  " could not read huge (string or blob too big); using the default, and "
                  "a value it could not read is not written over in this run");
    // rfind with position 0 returns 0 just when the text starts with the prefix, so the wording of
    // the reason in the brackets is left open.
    EXPECT_EQ(_log.Captured()[1].text.rfind("Preference store at " + path + " could not save written (", 0),
              0u)
        << _log.Captured()[1].text;
    // The store is closed first so that a last attempt to write held changes is included. The file
    // already has one value of 3000000 bytes; a second would take it past 6 MB, so staying under 4
    // MB shows that it was not added.
    store.reset();
    EXPECT_LT(fs::file_size(path), 4u * 1000u * 1000u);
    EXPECT_FALSE(MakeSqlitePreferenceStore(path, _log)->HasKey("written"));
}

TEST_F(SqlitePreferenceStoreTest, UnopenablePathFallsBackToMemoryWithOneWarning) {
    // The parent "folder" is a file, so neither the folder nor the database can be made.
    std::ofstream(PathOf("blocker")) << "x";
    const std::string path = PathOf("blocker/prefs.db");
    auto store = MakeSqlitePreferenceStore(path, _log);
    ASSERT_NE(store, nullptr);
    // ASSERT guards the accesses to the first line below, which would be out of range on an empty
    // log.
    ASSERT_EQ(_log.Captured().size(), 1u);
    EXPECT_EQ(_log.Captured()[0].level, LogLevel::Warning);
    EXPECT_EQ(_log.Captured()[0].text.rfind("Preference store at " + path + " cannot be opened (", 0), 0u)
        << _log.Captured()[0].text;
    store->SetInt("coins", 4);
    EXPECT_EQ(store->GetInt("coins"), 4);
    EXPECT_FALSE(store->Save());
    // The file in the way must be neither moved nor replaced to make room for the folder.
    EXPECT_EQ(ReadFile(PathOf("blocker")), "x");
}

}  // namespace
}  // namespace engine
