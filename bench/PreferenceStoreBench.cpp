// What the settings panel's save costs the frame on the SQLite store: three values and the
// store's Save, with the file free, and while another program holds it in the middle of a write
// (a second copy of the game on the same data folder, its transaction left open). A locked save
// must not wait for the lock: its values are held back for a later write.
//
// Each measured save proves its state: with the file free every save is kept (Save true); with
// it locked every save is held back (Save false). A save in the other state stops the benchmark
// with an error instead of a figure. "held" counts the saves that were held back.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/services/PreferenceStore.h"

namespace {

// A store in a fresh folder under /tmp, removed afterwards; with `locked`, a second connection
// holds the file's write lock for as long as the store lives.
struct StoreFixture {
    explicit StoreFixture(bool locked) {
        std::string pattern = (std::filesystem::temp_directory_path() / "velmarsh-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr) folder = pattern;
        const std::string path = folder + "/preferences.sqlite3";
        store = engine::MakeSqlitePreferenceStore(path, log);
        store->SetInt("Sens", 10);
        if (locked && sqlite3_open(path.c_str(), &other) == SQLITE_OK)
            lockHeld =
                sqlite3_exec(other, "BEGIN IMMEDIATE; INSERT INTO prefs VALUES ('theirs', 1, 1, NULL);",
                             nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    ~StoreFixture() {
        store.reset();
        if (other != nullptr) sqlite3_close(other);
        std::error_code error;
        if (!folder.empty()) std::filesystem::remove_all(folder, error);
    }
    StoreFixture(const StoreFixture&) = delete;
    StoreFixture& operator=(const StoreFixture&) = delete;

    engine::Log log{false};
    std::string folder;
    std::unique_ptr<engine::PreferenceStore> store;
    sqlite3* other = nullptr;
    bool lockHeld = false;
};

void SettingsSave(benchmark::State& state, bool locked) {
    StoreFixture fixture(locked);
    if (locked && !fixture.lockHeld) {
        state.SkipWithError("the second connection could not take the file's write lock");
        return;
    }
    int step = 0;
    std::int64_t held = 0;
    for (auto _ : state) {
        ++step;
        fixture.store->SetInt("Sens", 1 + step % 30);
        fixture.store->SetString("MusicSettings", step % 2 == 0 ? "on" : "off");
        fixture.store->SetString("SoundSettings", step % 2 == 0 ? "off" : "on");
        const bool kept = fixture.store->Save();
        if (kept == locked) {
            state.SkipWithError(locked ? "a save went through the other program's lock"
                                       : "a save was not kept");
            return;
        }
        held += kept ? 0 : 1;
    }
    state.counters["held"] = static_cast<double>(held);
}

void BM_SettingsSave_FileFree(benchmark::State& state) {
    SettingsSave(state, false);
}
BENCHMARK(BM_SettingsSave_FileFree)->Unit(benchmark::kMillisecond);

void BM_SettingsSave_FileLockedByAnotherProgram(benchmark::State& state) {
    SettingsSave(state, true);
}
BENCHMARK(BM_SettingsSave_FileLockedByAnotherProgram)->Unit(benchmark::kMillisecond);

}  // namespace
