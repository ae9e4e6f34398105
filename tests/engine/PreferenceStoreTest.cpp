#include <gtest/gtest.h>
#include <sqlite3.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "engine/core/Log.h"
#include "engine/services/PreferenceStore.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

// A fresh folder under /tmp for one test, removed afterwards.
class TempDir {
public:
    TempDir() {
        std::string pattern = (fs::temp_directory_path() / "velmarsh-prefs-XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr) _path = pattern;
    }
    ~TempDir() {
        std::error_code error;
        if (!_path.empty()) fs::remove_all(_path, error);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const fs::path& Path() const { return _path; }

private:
    fs::path _path;
};

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void RunSql(const fs::path& path, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &error);
    const std::string message = error ? error : "";
    sqlite3_free(error);
    sqlite3_close(db);
    ASSERT_EQ(rc, SQLITE_OK) << message;
}

// The behaviour every store shares, run on both kinds.
class PreferenceStoreContractTest : public testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        ASSERT_FALSE(_dir.Path().empty());
        _log.StartCapture();
        _store = GetParam() ? MakeSqlitePreferenceStore((_dir.Path() / "prefs.db").string(), _log)
                            : MakeMemoryPreferenceStore();
    }
    void TearDown() override { EXPECT_TRUE(_log.Captured().empty()) << _log.Captured()[0].text; }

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
    store.SetString("binary", "a\0b\xff"s);
    store.SetString("unicode", "h\xc3\xa9ros \xe2\x9a\x94");
    EXPECT_EQ(store.GetInt("coins"), 1250);
    EXPECT_EQ(store.GetInt("min"), INT_MIN);
    EXPECT_EQ(store.GetInt("max"), INT_MAX);
    EXPECT_EQ(store.GetString("name"), "Brannoc");
    EXPECT_EQ(store.GetString("empty", "default"), "");
    EXPECT_EQ(store.GetString("binary"), "a\0b\xff"s);
    EXPECT_EQ(store.GetString("unicode"), "h\xc3\xa9ros \xe2\x9a\x94");

    store.SetInt("coins", -3);
    EXPECT_EQ(store.GetInt("coins"), -3);
    store.Save();
    EXPECT_EQ(store.GetInt("coins"), -3);
}

TEST_P(PreferenceStoreContractTest, ReadingTheOtherTypeGivesTheDefault) {
    PreferenceStore& store = *_store;
    store.SetInt("level", 7);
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
    store.SetInt("volume", 0);
    store.SetString("label", "");
    EXPECT_TRUE(store.HasKey("volume"));
    EXPECT_TRUE(store.HasKey("label"));
    EXPECT_FALSE(store.HasKey("Volume"));

    store.DeleteKey("volume");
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
    for (const std::string& key : keys) store.SetInt(key, ++value);
    value = 0;
    for (const std::string& key : keys) {
        EXPECT_TRUE(store.HasKey(key)) << key;
        EXPECT_EQ(store.GetInt(key), ++value) << key;
    }
    // Wildcard-looking keys match only themselves.
    EXPECT_FALSE(store.HasKey("ab"));
    EXPECT_FALSE(store.HasKey("nul"));
    store.DeleteKey("%");
    EXPECT_FALSE(store.HasKey("%"));
    EXPECT_TRUE(store.HasKey("a%"));
    store.SetString("x'); DROP TABLE prefs; --", "'; DELETE FROM prefs; --");
    EXPECT_EQ(store.GetString("x'); DROP TABLE prefs; --"), "'; DELETE FROM prefs; --");
    EXPECT_EQ(store.GetInt("it's"), 1);
}

INSTANTIATE_TEST_SUITE_P(Stores, PreferenceStoreContractTest, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& param) {
                             return param.param ? "Sqlite" : "Memory";
                         });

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
    EXPECT_TRUE(fs::is_regular_file(path));
    auto reopened = MakeSqlitePreferenceStore(path, _log);
    EXPECT_EQ(reopened->GetInt("best"), 32);
    EXPECT_EQ(reopened->GetString("name"), "it's \"me\"");
    EXPECT_FALSE(reopened->HasKey("gone"));
    EXPECT_EQ(reopened->GetString("best", "typed"), "typed");
    EXPECT_TRUE(_log.Captured().empty());
}

TEST_F(SqlitePreferenceStoreTest, GarbageFileIsMovedAsideAndReplacedWithOneWarning) {
    const std::string path = PathOf("prefs.db");
    std::string garbage;
    std::uint32_t x = 12345;
    for (int i = 0; i < 4096; ++i) {
        x = x * 1103515245u + 12345u;
        garbage.push_back(static_cast<char>(x >> 24));
    }
    {
        std::ofstream out(path, std::ios::binary);
        out << garbage;
    }

    auto store = MakeSqlitePreferenceStore(path, _log);
    EXPECT_EQ(
        _log.CountLines(LogLevel::Warning, "Preference store at " + path +
                                               " is unreadable (file is not a database); starting with an "
                                               "empty store"),
        1u);
    EXPECT_EQ(ReadFile(path + ".corrupt"), garbage);
    EXPECT_FALSE(store->HasKey("anything"));
    store->SetInt("coins", 9);
    EXPECT_EQ(store->GetInt("coins"), 9);

    _log.ClearCaptured();
    auto reopened = MakeSqlitePreferenceStore(path, _log);
    EXPECT_EQ(reopened->GetInt("coins"), 9);
    EXPECT_TRUE(_log.Captured().empty());
}

TEST_F(SqlitePreferenceStoreTest, DatabaseWithAnUnexpectedSchemaIsReplaced) {
    const char* schemas[] = {
        "CREATE TABLE prefs (key TEXT, value TEXT); INSERT INTO prefs VALUES ('coins', '5');",
        "CREATE TABLE prefs (key TEXT, kind INTEGER, ivalue INTEGER, svalue TEXT);",  // key not unique
        "CREATE TABLE scores (name TEXT, points INTEGER);",
    };
    int n = 0;
    for (const char* schema : schemas) {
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
        EXPECT_TRUE(fs::exists(path + ".corrupt")) << schema;
        EXPECT_FALSE(store->HasKey("coins"));
        store->SetString("coins", "x");
        EXPECT_EQ(store->GetString("coins"), "x");
    }
}

TEST_F(SqlitePreferenceStoreTest, MalformedRowReadsAsTheDefaultWithOneWarningPerKey) {
    const std::string path = PathOf("prefs.db");
    MakeSqlitePreferenceStore(path, _log)->SetInt("ok", 1);
    RunSql(path,
           "INSERT INTO prefs VALUES ('text-in-int', 1, 'abc', NULL);"
           "INSERT INTO prefs VALUES ('too-big', 1, 1099511627776, NULL);"
           "INSERT INTO prefs VALUES ('no-text', 2, NULL, NULL);"
           "INSERT INTO prefs VALUES ('odd-kind', 9, 3, 'x');");
    auto store = MakeSqlitePreferenceStore(path, _log);
    EXPECT_EQ(store->GetInt("text-in-int", -1), -1);
    EXPECT_EQ(store->GetInt("text-in-int", -1), -1);
    EXPECT_EQ(store->GetInt("too-big", -1), -1);
    EXPECT_EQ(store->GetString("no-text", "d"), "d");
    EXPECT_EQ(store->GetInt("odd-kind", -1), -1);
    EXPECT_EQ(store->GetString("odd-kind", "d"), "d");
    EXPECT_TRUE(store->HasKey("odd-kind"));
    EXPECT_EQ(store->GetInt("ok"), 1);
    for (const char* key : {"text-in-int", "too-big", "no-text", "odd-kind"}) {
        EXPECT_EQ(_log.CountLines(LogLevel::Warning, "Preference store at " + path +
                                                         " holds a malformed value for " + key +
                                                         "; using the default"),
                  1u)
            << key;
    }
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
    EXPECT_EQ(_log.Captured()[0].text.rfind("Preference store at " + path + " cannot be opened (", 0), 0u)
        << _log.Captured()[0].text;
    store->SetInt("coins", 4);
    EXPECT_EQ(store->GetInt("coins"), 4);
    EXPECT_EQ(ReadFile(PathOf("blocker")), "x");
}

}  // namespace
}  // namespace engine
