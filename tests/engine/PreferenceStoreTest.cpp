/*
 * Checks the preference stores through their public calls, with a log that captures what they
 * report. One parameterised suite runs the shared behaviour on the memory store and the SQLite
 * store. A second suite covers what only a file can show: reopening, corrupt files, foreign
 * schemas, read-only access and a folder that vanishes. Those tests prepare a file with raw bytes
 * or SQL, open a store on it, then compare values, log lines and the files left in the folder.
 * Capture starts before a store is made, because opening one can already log a warning.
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
    // A constructor cannot use ASSERT macros, so a failed mkdtemp leaves the path empty and the
    // fixtures check for that in SetUp.
    TempDir() {
        std::string pattern = (fs::temp_directory_path() / "velmarsh-prefs-XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr) _path = pattern;
    }
    ~TempDir() {
        std::error_code error;
        if (!_path.empty()) fs::remove_all(_path, error);
    }
    // With a copy, two destructors would remove the same folder, the first while the other object
    // still uses it.
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const fs::path& Path() const { return _path; }

private:
    fs::path _path;
};

// Reads in binary so that contents compare byte for byte. A file that cannot be opened gives an
// empty string, not an error.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Returns void because ASSERT macros need it. A failed ASSERT leaves only this function, and the
// calling test carries on with the failure recorded.
void RunSql(const fs::path& path, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &error);
    // The message is copied before sqlite3_free releases it, and the database is closed before the
    // check, so a failing statement does not leave the file open.
    const std::string message = error ? error : "";
    sqlite3_free(error);
    sqlite3_close(db);
    ASSERT_EQ(rc, SQLITE_OK) << message;
}

// The names of the files set aside beside path ("NAME.corrupt-YYYYMMDD-HHMMSS", maybe with a
// number after it), sorted.
std::vector<std::string> SetAside(const std::string& path) {
    const fs::path file(path);
    // Dots in the file name are escaped to match literally: prefs.db becomes prefs\.db in the
    // pattern. regex_match must cover the whole name, so the database itself is not listed.
    const std::regex pattern(std::regex_replace(file.filename().string(), std::regex(R"([.])"), R"(\.)") +
                             R"(\.corrupt-\d{8}-\d{6}(-\d+)?)");
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(file.parent_path())) {
        const std::string name = entry.path().filename().string();
        if (std::regex_match(name, pattern)) names.push_back(name);
    }
    // directory_iterator gives entries in no particular order.
    std::sort(names.begin(), names.end());
    return names;
}

// Makes 4096 bytes that are the same on every run for one seed, while different seeds let a test
// tell two files apart. Seed 1 starts with byte 0x41 and seed 2 with 0x83, whereas a SQLite file
// starts with the letter S, 0x53.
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
    void SetUp() override {
        ASSERT_FALSE(_dir.Path().empty());
        _log.StartCapture();
        // The parameter picks the store: true for SQLite, false for memory. Only the SQLite store
        // is given the log.
        _store = GetParam() ? MakeSqlitePreferenceStore((_dir.Path() / "prefs.db").string(), _log)
                            : MakeMemoryPreferenceStore();
    }
    // Makes silence part of the contract: a single captured line fails the test. The streamed text
    // is evaluated only when the check fails, so element 0 is not touched while the list is empty.
    void TearDown() override { EXPECT_TRUE(_log.Captured().empty()) << _log.Captured()[0].text; }

    TempDir _dir;
    Log _log{false};
    // Declared last so that it is destroyed first, before the log it was given and the folder that
    // holds its file.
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
    // The s suffix keeps the zero byte, making a string of four bytes. A store that treated values
    // as C strings would give back just "a".
    store.SetString("binary", "a\0b\xff"s);
    store.SetString("unicode", "h\xc3\xa9ros \xe2\x9a\x94");
    EXPECT_EQ(store.GetInt("coins"), 1250);
    EXPECT_EQ(store.GetInt("min"), INT_MIN);
    EXPECT_EQ(store.GetInt("max"), INT_MAX);
    EXPECT_EQ(store.GetString("name"), "Brannoc");
    // A stored empty string is a value, so the default must not take its place.
    EXPECT_EQ(store.GetString("empty", "default"), "");
    EXPECT_EQ(store.GetString("binary"), "a\0b\xff"s);
    EXPECT_EQ(store.GetString("unicode"), "h\xc3\xa9ros \xe2\x9a\x94");

    store.SetInt("coins", -3);
    EXPECT_EQ(store.GetInt("coins"), -3);
    EXPECT_TRUE(store.Save());
    EXPECT_EQ(store.GetInt("coins"), -3);
}

TEST_P(PreferenceStoreContractTest, ReadingTheOtherTypeGivesTheDefault) {
    PreferenceStore& store = *_store;
    store.SetInt("level", 7);
    // The text looks like a number on purpose: GetInt must return -1 here, not convert it to 12.
    store.SetString("title", "12");
    EXPECT_EQ(store.GetString("level", "none"), "none");
    EXPECT_EQ(store.GetInt("title", -1), -1);

    // Setting the other type replaces the value and its type.
    store.SetString("level", "seven");
    EXPECT_EQ(store.GetInt("level", -1), -1);
    EXPECT_EQ(store.GetString("level"), "seven");
    store.SetInt("level", 8);
    EXPECT_EQ(store.GetString("level", "none"), "none");
    EXPECT_EQ(store.GetInt("level"), 8);
}

TEST_P(PreferenceStoreContractTest, HasKeyAndDeleteKey) {
    PreferenceStore& store = *_store;
    EXPECT_FALSE(store.HasKey("volume"));
    // Zero and the empty string are stored to show that presence depends on the key and not on its
    // value.
    store.SetInt("volume", 0);
    store.SetString("label", "");
    EXPECT_TRUE(store.HasKey("volume"));
    EXPECT_TRUE(store.HasKey("label"));
    EXPECT_FALSE(store.HasKey("Volume"));

    store.DeleteKey("volume");
    // Deleting a key that was never set must pass without effect or log line.
    store.DeleteKey("never-set");
    EXPECT_FALSE(store.HasKey("volume"));
    EXPECT_EQ(store.GetInt("volume", 5), 5);
    EXPECT_TRUE(store.HasKey("label"));
}

TEST_P(PreferenceStoreContractTest, KeysAreStoredLiterally) {
    PreferenceStore& store = *_store;
    const std::string keys[] = {
        "it's", "say \"hi\"", "x'); DROP TABLE prefs; --", "%",         "_", "a%",
        "?1",   "",           "key\nwith\nlines",          "nul\0key"s,
    };
    int value = 0;
    // The keys get the values 1 to 10 in order. They are read back only after all are set, so two
    // keys that ended up in one entry would show the later value for the earlier key.
    for (const std::string& key : keys) store.SetInt(key, ++value);
    value = 0;
    for (const std::string& key : keys) {
        EXPECT_TRUE(store.HasKey(key)) << key;
        EXPECT_EQ(store.GetInt(key), ++value) << key;
    }
    // Wildcard-looking keys match only themselves.
    EXPECT_FALSE(store.HasKey("ab"));
    // Part of a key up to its zero byte is a different key, so a lookup that stopped there would
    // fail here.
    EXPECT_FALSE(store.HasKey("nul"));
    // If this key were used as a pattern, the delete would take the other keys with it; the checks
    // on "a%" and "it's" show they stay.
    store.DeleteKey("%");
    EXPECT_FALSE(store.HasKey("%"));
    EXPECT_TRUE(store.HasKey("a%"));
    store.SetString("x'); DROP TABLE prefs; --", "'; DELETE FROM prefs; --");
    EXPECT_EQ(store.GetString("x'); DROP TABLE prefs; --"), "'; DELETE FROM prefs; --");
    EXPECT_EQ(store.GetInt("it's"), 1);
}

INSTANTIATE_TEST_SUITE_P(Stores, PreferenceStoreContractTest, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& param) {
                             // Gives the two runs readable names in the test output instead of the
                             // indexes 0 and 1.
                             return param.param ? "Sqlite" : "Memory";
                         });

// Holds no store of its own, since each test chooses the path, the access and the moment of
// opening. The log is not checked on the way out either, so a test that expects silence must say
// so.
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
    // Neither folder exists yet, so opening the store has to create both.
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
        // The write came from the other store, so a store that answered from its own earlier copy
        // would still return 31.
        EXPECT_EQ(store->GetInt("best"), 32);
    }
    EXPECT_TRUE(fs::is_regular_file(path));
    // Both stores were closed at the end of the block, so these values can come only from the
    // file.
    auto reopened = MakeSqlitePreferenceStore(path, _log);
    EXPECT_EQ(reopened->GetInt("best"), 32);
    EXPECT_EQ(reopened->GetString("name"), "it's \"me\"");
    EXPECT_FALSE(reopened->HasKey("gone"));
    EXPECT_EQ(reopened->GetString("best", "typed"), "typed");
    EXPECT_TRUE(_log.Captured().empty());
}

TEST_F(SqlitePreferenceStoreTest, GarbageFileIsMovedAsideAndReplacedWithOneWarning) {
    const std::string path = PathOf("prefs.db");
    const std::string garbage = Garbage(12345);
    std::ofstream(path, std::ios::binary) << garbage;

    auto store = MakeSqlitePreferenceStore(path, _log);
    EXPECT_EQ(
        _log.CountLines(LogLevel::Warning, "Preference store at " + path +
                                               " is unreadable (file is not a database); starting with an "
                                               "empty store"),
        1u);
    const std::vector<std::string> aside = SetAside(path);
    ASSERT_EQ(aside.size(), 1u);
    // The old file must be kept byte for byte, so that whatever it held is not lost.
    EXPECT_EQ(ReadFile(PathOf(aside[0])), garbage);
    EXPECT_TRUE(_log.HasLine(LogLevel::Info,
                             "Preference store: the unreadable file was moved to " + PathOf(aside[0])));
    EXPECT_FALSE(store->HasKey("anything"));
    store->SetInt("coins", 9);
    EXPECT_EQ(store->GetInt("coins"), 9);

    // Drops the lines about the garbage file, so the last check sees only what the reopening logs.
    _log.ClearCaptured();
    auto reopened = MakeSqlitePreferenceStore(path, _log);
    EXPECT_EQ(reopened->GetInt("coins"), 9);
    EXPECT_TRUE(_log.Captured().empty());
}

TEST_F(SqlitePreferenceStoreTest, DatabaseWithAnUnexpectedSchemaIsReplaced) {
    // SQLite can open each of these files, so the refusal rests on the tables alone. With the key
    // (key, kind), for example, one name could have both an int row and a string row.
    const char* schemas[] = {
        "CREATE TABLE prefs (key TEXT, value TEXT); INSERT INTO prefs VALUES ('coins', '5');",
        "CREATE TABLE prefs (key TEXT, kind INTEGER, ivalue INTEGER, svalue TEXT);",  // key not unique
        "CREATE TABLE scores (name TEXT, points INTEGER);",
        "CREATE TABLE prefs (key INTEGER PRIMARY KEY, kind INTEGER, ivalue INTEGER, svalue TEXT);",
        "CREATE TABLE prefs (key TEXT, kind INTEGER, ivalue INTEGER, svalue TEXT, PRIMARY KEY (key, kind));",
        // A row could not be written without the extra column.
        "CREATE TABLE prefs (key TEXT PRIMARY KEY, kind INTEGER, ivalue INTEGER, svalue TEXT, owner TEXT NOT "
        "NULL);",
        // A trigger changes what a write does.
        "CREATE TABLE prefs (key TEXT PRIMARY KEY, kind INTEGER, ivalue INTEGER, svalue TEXT);"
        "CREATE TRIGGER no_coins BEFORE INSERT ON prefs BEGIN SELECT RAISE(ABORT, 'no'); END;",
    };
    int n = 0;
    for (const char* schema : schemas) {
        // Each schema gets its own file, prefs1.db, prefs2.db and so on, so the set-aside count of
        // 1 belongs to that schema alone.
        const std::string path = PathOf("prefs" + std::to_string(++n) + ".db");
        RunSql(path, schema);
        _log.ClearCaptured();
        auto store = MakeSqlitePreferenceStore(path, _log);
        EXPECT_EQ(
            _log.CountLines(LogLevel::Warning, "Preference store at " + path +
                                                   " is unreadable (unexpected schema); starting with an "
                                                   "empty store"),
            1u)
            << schema;
        EXPECT_EQ(SetAside(path).size(), 1u) << schema;
        // The first schema holds a coins row, which must not be carried over into the new store.
        EXPECT_FALSE(store->HasKey("coins"));
        store->SetString("coins", "x");
        EXPECT_EQ(store->GetString("coins"), "x");
    }
}

TEST_F(SqlitePreferenceStoreTest, OurTableWithAnExtraIndexOrColumnIsUsed) {
    constexpr const char* kOurTable =
        "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, ivalue INTEGER, svalue "
        "TEXT);";
    // Extra columns are harmless when a row can be written without naming them, so these allow
    // NULL or have a default. The last schema changes the order and the letter case of the
    // columns, so it works only if they are addressed by name, which SQLite matches without regard
    // to case.
    const std::string schemas[] = {
        kOurTable + "CREATE INDEX prefs_by_kind ON prefs (kind);"s,
        kOurTable + "ALTER TABLE prefs ADD COLUMN note TEXT;"s,
        kOurTable + "ALTER TABLE prefs ADD COLUMN changed INTEGER NOT NULL DEFAULT 0;"s,
        kOurTable + "CREATE TABLE history (key TEXT, at INTEGER);"s,
        "CREATE TABLE Prefs (Kind integer NOT NULL, KEY text PRIMARY KEY, svalue TEXT, ivalue INTEGER);",
    };
    int n = 0;
    for (const std::string& schema : schemas) {
        const std::string path = PathOf("prefs" + std::to_string(++n) + ".db");
        // The row has kind 1 and ivalue 5, which the store must read as the int 5. Naming the
        // columns lets one INSERT fit every column order above.
        RunSql(path, (schema + "INSERT INTO prefs (key, kind, ivalue) VALUES ('coins', 1, 5);").c_str());
        auto store = MakeSqlitePreferenceStore(path, _log);
        EXPECT_EQ(store->GetInt("coins"), 5) << schema;
        store->SetInt("coins", 6);
        store->SetString("name", "Brannoc");
        // The temporary store opens the same file while the first is still open, which shows that
        // the 6 reached the file.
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
    // The returned store is destroyed at the end of this statement, so the file is closed before
    // the next garbage is written over it.
    MakeSqlitePreferenceStore(path, _log);
    std::ofstream(path, std::ios::binary | std::ios::trunc) << second;
    MakeSqlitePreferenceStore(path, _log);

    std::vector<std::string> contents;
    for (const std::string& name : SetAside(path)) contents.push_back(ReadFile(PathOf(name)));
    // The order of the set-aside names need not follow the order of the corruptions, so both lists
    // are sorted and only the contents are compared.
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
    // Taken once the writable store is closed, as the bytes the read-only session must leave
    // unchanged.
    const std::string before = ReadFile(path);
    {
        auto store = MakeSqlitePreferenceStore(path, _log, PreferenceAccess::ReadOnly);
        ASSERT_EQ(_log.Captured().size(), 1u);
        EXPECT_EQ(_log.Captured()[0].text,
                  "Preference store at " + path + " is read-only; changes will not be kept");
        EXPECT_EQ(store->GetInt("VelmarshRuns"), 7);
        store->SetInt("VelmarshRuns", 8);
        store->DeleteKey("name");
        store->SetString("VelmarshRuns", "eight");
        store->SetInt("new", 1);
        EXPECT_EQ(store->GetString("VelmarshRuns"), "eight");
        EXPECT_EQ(store->GetInt("VelmarshRuns", -1), -1);
        // The row is still in the file, so the session has to remember the deletion and hide it.
        // Setting the key again must then lift that.
        EXPECT_FALSE(store->HasKey("name"));
        EXPECT_EQ(store->GetString("name", "none"), "none");
        EXPECT_EQ(store->GetInt("new"), 1);
        store->SetString("name", "Ysolde");
        EXPECT_EQ(store->GetString("name"), "Ysolde");
        // Save reports false because the changes live only in memory, even though the session
        // itself reads them back.
        EXPECT_FALSE(store->Save());
    }
    // Still the one line from opening: the later changes and the failed Save must not add more.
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
    // One path has no folder and the other holds garbage. A writable store would create the first
    // and move the second aside; a read-only one must do neither and works from memory.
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
        EXPECT_EQ(store->GetInt("coins"), 3);
        EXPECT_FALSE(store->Save()) << c.path;
        ASSERT_EQ(_log.Captured().size(), 1u) << c.path;
        EXPECT_EQ(_log.Captured()[0].text, c.warning);
    }
    EXPECT_FALSE(fs::exists(PathOf("missing")));
    EXPECT_EQ(ReadFile(garbled), garbage);
    EXPECT_TRUE(SetAside(garbled).empty());
}

TEST_F(SqlitePreferenceStoreTest, DataFolderRemovedDuringARunIsReportedOnce) {
    const std::string path = PathOf("data/prefs.db");
    auto store = MakeSqlitePreferenceStore(path, _log);
    store->SetInt("VelmarshRuns", 7);
    EXPECT_TRUE(store->Save());
    // The folder goes while the store still has the database open, so the failure appears at the
    // next write and not when opening.
    fs::remove_all(PathOf("data"));
    store->SetInt("VelmarshRuns", 8);
    store->SetString("name", "Brannoc");
    store->DeleteKey("VelmarshRuns");
    store->SetInt("coins", 4);

    ASSERT_EQ(_log.Captured().size(), 1u);
    // The warning names VelmarshRuns because that was the first write to fail. The three changes
    // after it must not log again.
    EXPECT_EQ(_log.Captured()[0].text,
              "Preference store at " + path +
                  " could not save VelmarshRuns (attempt to write a readonly database); "
                  "changes will not be kept");
    // The session still sees its own changes.
    EXPECT_FALSE(store->HasKey("VelmarshRuns"));
    EXPECT_EQ(store->GetString("name"), "Brannoc");
    EXPECT_EQ(store->GetInt("coins"), 4);
    EXPECT_FALSE(store->Save());
    // A failed write must not bring the removed folder back.
    EXPECT_FALSE(fs::exists(PathOf("data")));
}

TEST_F(SqlitePreferenceStoreTest, MalformedRowReadsAsTheDefaultWithOneWarningPerKey) {
    const std::string path = PathOf("prefs.db");
    // Creates the table through the store itself. The temporary store closes at the end of the
    // statement, before RunSql opens the file.
    MakeSqlitePreferenceStore(path, _log)->SetInt("ok", 1);
    // Kind 1 goes with an int and kind 2 with a string. The rows break this in turn: text where
    // the int belongs, 2 to the power 40, which does not fit an int, a string that is NULL, and a
    // kind that is neither.
    RunSql(path,
           "INSERT INTO prefs VALUES ('text-in-int', 1, 'abc', NULL);"
           "INSERT INTO prefs VALUES ('too-big', 1, 1099511627776, NULL);"
           "INSERT INTO prefs VALUES ('no-text', 2, NULL, NULL);"
           "INSERT INTO prefs VALUES ('odd-kind', 9, 3, 'x');");
    auto store = MakeSqlitePreferenceStore(path, _log);
    EXPECT_EQ(store->GetInt("text-in-int", -1), -1);
    // Read a second time to show that the warning is given once per key and not once per read.
    EXPECT_EQ(store->GetInt("text-in-int", -1), -1);
    EXPECT_EQ(store->GetInt("too-big", -1), -1);
    EXPECT_EQ(store->GetString("no-text", "d"), "d");
    EXPECT_EQ(store->GetInt("odd-kind", -1), -1);
    EXPECT_EQ(store->GetString("odd-kind", "d"), "d");
    // A malformed row still counts as present, although both getters return the default for it.
    EXPECT_TRUE(store->HasKey("odd-kind"));
    EXPECT_EQ(store->GetInt("ok"), 1);
    for (const char* key : {"text-in-int", "too-big", "no-text", "odd-kind"}) {
        EXPECT_EQ(_log.CountLines(LogLevel::Warning, "Preference store at " + path +
                                                         " holds a malformed value for " + key +
                                                         "; using the default"),
                  1u)
            << key;
    }
    // Four bad keys give four lines in all, so neither the repeated reads nor the good key added
    // one.
    EXPECT_EQ(_log.Captured().size(), 4u);
}

TEST_F(SqlitePreferenceStoreTest, UnopenablePathFallsBackToMemoryWithOneWarning) {
    // The parent "folder" is a file, so neither the folder nor the database can be made.
    std::ofstream(PathOf("blocker")) << "x";
    const std::string path = PathOf("blocker/prefs.db");
    auto store = MakeSqlitePreferenceStore(path, _log);
    ASSERT_NE(store, nullptr);
    ASSERT_EQ(_log.Captured().size(), 1u);
    EXPECT_EQ(_log.Captured()[0].level, LogLevel::Warning);
    // Only the start of the line is compared, which leaves the reason inside the brackets open.
    EXPECT_EQ(_log.Captured()[0].text.rfind("Preference store at " + path + " cannot be opened (", 0), 0u)
        << _log.Captured()[0].text;
    store->SetInt("coins", 4);
    EXPECT_EQ(store->GetInt("coins"), 4);
    // The value can be read back from memory, but Save must still say that it was not kept.
    EXPECT_FALSE(store->Save());
    EXPECT_EQ(ReadFile(PathOf("blocker")), "x");
}

}  // namespace
}  // namespace engine
