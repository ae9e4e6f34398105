// Cost of one encrypted preference call: the setter (text, encryption, Base64, store) and the
// getter (store, strict Base64, decryption, UTF-8 and number checks), on the store in memory
// (the cipher's own cost) and on the SQLite store in a temporary folder (write-through).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "EncryptedPreferences.h"
#include "PreferenceCipherSO.h"
#include "content/GameAssets.h"
#include "engine/core/Log.h"
#include "engine/services/PreferenceStore.h"

namespace {

// The game's cipher; null, with the benchmark skipped as an error, when it cannot be read.
const PreferenceCipherSO* CipherOrSkip(benchmark::State& state) {
    const PreferenceCipherSO* cipher = content::GameSettingsCipher();
    if (!cipher) state.SkipWithError("the game's cipher of the settings cannot be read");
    return cipher;
}

// A fresh folder under /tmp, removed afterwards.
struct TempStore {
    TempStore() {
        std::string pattern = (std::filesystem::temp_directory_path() / "velmarsh-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr) folder = pattern;
        store = engine::MakeSqlitePreferenceStore(folder + "/preferences.sqlite3", log);
    }
    ~TempStore() {
        store.reset();
        std::error_code error;
        if (!folder.empty()) std::filesystem::remove_all(folder, error);
    }
    engine::Log log{false};
    std::string folder;
    std::unique_ptr<engine::PreferenceStore> store;
};

void BM_EncryptedSetInt_Memory(benchmark::State& state) {
    const PreferenceCipherSO* cipher = CipherOrSkip(state);
    if (!cipher) return;
    auto store = engine::MakeMemoryPreferenceStore();
    int value = 0;
    for (auto _ : state) {
        EncryptedPreferences::SetEncryptedInt(*cipher, *store, "MusicSettings", value & 1);
        ++value;
    }
}
BENCHMARK(BM_EncryptedSetInt_Memory);

void BM_EncryptedGetInt_Memory(benchmark::State& state) {
    const PreferenceCipherSO* cipher = CipherOrSkip(state);
    if (!cipher) return;
    auto store = engine::MakeMemoryPreferenceStore();
    engine::Log log(false);
    EncryptedPreferences::SetEncryptedInt(*cipher, *store, "MusicSettings", 1);
    for (auto _ : state)
        benchmark::DoNotOptimize(EncryptedPreferences::GetEncryptedInt(*cipher, *store, log, "MusicSettings", 1));
}
BENCHMARK(BM_EncryptedGetInt_Memory);

void BM_EncryptedSetInt_Sqlite(benchmark::State& state) {
    const PreferenceCipherSO* cipher = CipherOrSkip(state);
    if (!cipher) return;
    TempStore temp;
    int value = 0;
    for (auto _ : state) {
        EncryptedPreferences::SetEncryptedInt(*cipher, *temp.store, "MusicSettings", value & 1);
        ++value;
    }
}
BENCHMARK(BM_EncryptedSetInt_Sqlite)->Unit(benchmark::kMicrosecond);

void BM_EncryptedGetInt_Sqlite(benchmark::State& state) {
    const PreferenceCipherSO* cipher = CipherOrSkip(state);
    if (!cipher) return;
    TempStore temp;
    EncryptedPreferences::SetEncryptedInt(*cipher, *temp.store, "MusicSettings", 1);
    for (auto _ : state)
        benchmark::DoNotOptimize(
            EncryptedPreferences::GetEncryptedInt(*cipher, *temp.store, temp.log, "MusicSettings", 1));
}
BENCHMARK(BM_EncryptedGetInt_Sqlite)->Unit(benchmark::kMicrosecond);

}  // namespace
