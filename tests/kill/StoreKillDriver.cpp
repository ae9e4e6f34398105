// The driver of the kill tests of what the game stores (scripts/kill-store runs it):
//
//   store_kill_driver write DIR   sets preference values and reports analytics events in a tight
//                                 loop in DIR's preference store and analytics file, and after
//                                 each step's writes have returned prints its number on standard
//                                 output ("N\n", unbuffered), until it is killed;
//   store_kill_driver check DIR N opens them again and checks that every value the steps up to N
//                                 wrote reads back intact (a later step's value may be there
//                                 too), that the store opened without a warning, and that every
//                                 line of the analytics file is a whole event, the events of
//                                 steps 0 to N all there and in order.
//
//   store_kill_driver settings-write DIR
//                                 builds the run's settings panel over DIR's preference store
//                                 and, step after step, moves its slider and its switches and
//                                 presses its save button (the sensitivity a plain int, the two
//                                 switches encrypted), printing each step's number once the
//                                 save has returned, until it is killed;
//   store_kill_driver settings-check DIR N
//                                 opens the store again and checks that it opened without a
//                                 warning and that the three settings read back, each without a
//                                 warning, as step N saved them or as far as step N + 1 got
//                                 (the panel writes the sensitivity, then music, then sound;
//                                 before the first step, the defaults it saves as it opens).
//
// Step i sets the number "Count{i % kIntKeys}" to i and the text "Text{i % kTextKeys}" to
// "value-{i}-" followed by i % 97 letters, and reports "tick" with the count i. A settings step i
// sets the sensitivity to 1 + i % 30, music on for even i and sound on for odd i. Exit 0 when
// the check holds, 1 with one line per fault when it does not, 2 for bad arguments.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "EncryptedPreferences.h"
#include "PreferenceCipherSO.h"
#include "Settings/SettingsManager.h"
#include "content/GameAssets.h"
#include "content/SettingsPanel.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/runtime/Runtime.h"
#include "engine/services/AnalyticsClient.h"
#include "engine/services/PreferenceStore.h"
#include "engine/ui/Slider.h"

namespace {

constexpr int kIntKeys = 50;
constexpr int kTextKeys = 7;
constexpr int kLetterSpread = 97;

std::string IntKey(long i) {
    return "Count" + std::to_string(i % kIntKeys);
}
std::string TextKey(long i) {
    return "Text" + std::to_string(i % kTextKeys);
}
std::string TextValue(long i) {
    return "value-" + std::to_string(i) + "-" + std::string(static_cast<std::size_t>(i % kLetterSpread), 'x');
}

// Prints a step's number on standard output, unbuffered.
bool ReportStep(long i) {
    const std::string line = std::to_string(i) + "\n";
    return write(STDOUT_FILENO, line.data(), line.size()) == static_cast<ssize_t>(line.size());
}

int Write(const std::string& dir) {
    engine::Log log(/*toStderr=*/false);
    auto prefs = engine::MakeSqlitePreferenceStore(dir + "/preferences.sqlite3", log);
    auto analytics = engine::MakeFileAnalyticsClient(dir + "/analytics.jsonl", log);
    for (long i = 0;; ++i) {
        prefs->SetInt(IntKey(i), static_cast<int>(i));
        prefs->SetString(TextKey(i), TextValue(i));
        analytics->Report("tick", {{"count", static_cast<std::int32_t>(i)}});
        if (!ReportStep(i)) return 1;
    }
}

// The last step up to `reported` that wrote to key slot `slot` of `keys` slots, or -1.
long LastWrite(long reported, int keys, int slot) {
    if (reported < slot) return -1;
    return reported - ((reported - slot) % keys);
}

int Check(const std::string& dir, long reported) {
    engine::Log log(/*toStderr=*/false);
    log.StartCapture();
    int faults = 0;
    const auto fault = [&faults](const std::string& text) {
        std::printf("%s\n", text.c_str());
        ++faults;
    };
    {
        auto prefs = engine::MakeSqlitePreferenceStore(dir + "/preferences.sqlite3", log);
        for (const engine::LogLine& line : log.Captured())
            if (line.level == engine::LogLevel::Warning)
                fault("the store opened with a warning: " + line.text);
        // A step after the last reported one may have written before the kill.
        const long next = reported + 1;
        for (int slot = 0; slot < kIntKeys; ++slot) {
            const long expected = LastWrite(reported, kIntKeys, slot);
            const int value = prefs->GetInt("Count" + std::to_string(slot), -1);
            if (value != expected && !(next % kIntKeys == slot && value == next))
                fault("Count" + std::to_string(slot) + " reads " + std::to_string(value) + ", not " +
                      std::to_string(expected));
        }
        for (int slot = 0; slot < kTextKeys; ++slot) {
            const long expected = LastWrite(reported, kTextKeys, slot);
            const std::string value = prefs->GetString("Text" + std::to_string(slot), "");
            const std::string want = expected < 0 ? "" : TextValue(expected);
            if (value != want && !(next % kTextKeys == slot && value == TextValue(next)))
                fault("Text" + std::to_string(slot) + " reads '" + value + "', not '" + want + "'");
        }
    }
    log.ClearCaptured();
    // Opening the analytics file cuts a torn last line back, with one warning.
    { auto analytics = engine::MakeFileAnalyticsClient(dir + "/analytics.jsonl", log); }
    std::size_t warnings = 0;
    for (const engine::LogLine& line : log.Captured())
        warnings += line.level == engine::LogLevel::Warning ? 1 : 0;
    if (warnings > 1) fault("the analytics file opened with " + std::to_string(warnings) + " warnings");
    std::ifstream file(dir + "/analytics.jsonl");
    std::string text;
    long count = 0;
    while (std::getline(file, text)) {
        const nlohmann::json event = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
        if (event.is_discarded() || !event.contains("params") ||
            event["params"].value("count", -1L) != count) {
            fault("analytics line " + std::to_string(count + 1) + " is not the event of step " +
                  std::to_string(count) + ": " + text.substr(0, 80));
            break;
        }
        ++count;
    }
    if (count < reported + 1)
        fault("the analytics file holds " + std::to_string(count) + " events, not at least " +
              std::to_string(reported + 1));
    return faults == 0 ? 0 : 1;
}

}  // namespace

// The settings of step i; consecutive steps differ in each of the three.
struct Settings {
    int sens;
    bool music;
    bool sound;
};
constexpr int kSensSpread = 30;
Settings SettingsOf(long i) {
    return {1 + static_cast<int>(i % kSensSpread), i % 2 == 0, i % 2 == 1};
}

int SettingsWrite(const std::string& dir) {
    engine::RuntimeOptions options;
    options.dataDir = dir;
    options.logToStderr = false;
    options.soundDevice = false;
    engine::Runtime runtime(options);
    engine::Engine& engine = runtime.GetEngine();
    const PreferenceCipherSO* cipher = content::GameSettingsCipher();
    if (!cipher) return 1;
    engine::Ref<SettingsManager> panel;
    engine.RegisterScene("Settings", [&panel, cipher](engine::Scene& scene) {
        panel = content::BuildSettingsPanel(scene, cipher);
    });
    engine.LoadSceneNow("Settings");
    SettingsManager* settings = panel.Get();
    if (!settings || !settings->_SliderSens.Get()) return 1;
    settings->Init();
    for (long i = 0;; ++i) {
        const Settings want = SettingsOf(i);
        settings->PressButtonOpenSettings();
        settings->_SliderSens->SetValue(static_cast<float>(want.sens));
        if (settings->Music() != want.music) settings->PressCheckBoxMusic();
        if (settings->Sound() != want.sound) settings->PressCheckBoxSound();
        settings->PressButtonSave();
        if (settings->IsOpen() || settings->Sens() != want.sens) return 1;
        if (!ReportStep(i)) return 1;
    }
}

int SettingsCheck(const std::string& dir, long reported) {
    engine::Log log(/*toStderr=*/false);
    log.StartCapture();
    int faults = 0;
    const auto fault = [&faults](const std::string& text) {
        std::printf("%s\n", text.c_str());
        ++faults;
    };
    const PreferenceCipherSO* cipher = content::GameSettingsCipher();
    if (!cipher) {
        fault("the game's cipher of the settings cannot be read");
        return 1;
    }
    auto prefs = engine::MakeSqlitePreferenceStore(dir + "/preferences.sqlite3", log);
    constexpr int kMissing = -1;
    const int sens = prefs->GetInt(SettingsManager::kSensKey, kMissing);
    const int music = EncryptedPreferences::GetEncryptedInt(*cipher, *prefs, log, SettingsManager::kMusicKey, kMissing);
    const int sound = EncryptedPreferences::GetEncryptedInt(*cipher, *prefs, log, SettingsManager::kSoundKey, kMissing);
    for (const engine::LogLine& line : log.Captured())
        if (line.level == engine::LogLevel::Warning) fault("a warning on opening or reading: " + line.text);
    // What the store may hold, in the order the panel saves: nothing; the defaults, stored when
    // the panel first opens; then each step's settings. A kill leaves the store at one of these
    // or part of the way from one to the next (the panel writes the sensitivity, then music,
    // then sound). Once step N has been reported, only step N and the way to step N + 1 remain.
    const auto stored = [](const Settings& s) { return std::vector<int>{s.sens, s.music ? 1 : 0, s.sound ? 1 : 0}; };
    std::vector<std::vector<int>> chain;
    if (reported < 0)
        chain = {{kMissing, kMissing, kMissing},
                 {SettingsManager::kDefaultSens, 1, 1},
                 stored(SettingsOf(0))};
    else
        chain = {stored(SettingsOf(reported)), stored(SettingsOf(reported + 1))};
    const std::vector<int> got{sens, music, sound};
    bool matches = got == chain.front();
    for (std::size_t k = 1; k < chain.size() && !matches; ++k) {
        std::vector<int> between = chain[k - 1];
        for (std::size_t written = 0; written < between.size() && !matches; ++written) {
            between[written] = chain[k][written];
            matches = got == between;
        }
    }
    if (!matches)
        fault("the settings read Sens " + std::to_string(sens) + ", music " + std::to_string(music) + ", sound " +
              std::to_string(sound) + ": not as step " + std::to_string(reported) + " or the next one saved them");
    return faults == 0 ? 0 : 1;
}

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "write" && argc == 3) return Write(argv[2]);
    if (mode == "check" && argc == 4) return Check(argv[2], std::strtol(argv[3], nullptr, 10));
    if (mode == "settings-write" && argc == 3) return SettingsWrite(argv[2]);
    if (mode == "settings-check" && argc == 4) return SettingsCheck(argv[2], std::strtol(argv[3], nullptr, 10));
    std::fprintf(stderr,
                 "usage: store_kill_driver write DIR | check DIR LAST-REPORTED-STEP | settings-write DIR |"
                 " settings-check DIR LAST-REPORTED-STEP\n");
    return 2;
}
