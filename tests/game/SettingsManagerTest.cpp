// SettingsManager and CheckBox: the three stored settings as the run scene loads them, the
// panel opened from the heads-up display as a pausing screen, the switches on the mixer, a
// failed save, and the legal pages.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "EncryptedPreferences.h"
#include "GameCipher.h"
#include "GameFixture.h"
#include "Settings/CheckBox.h"
#include "content/SettingsPanel.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/services/PreferenceStore.h"
#include "engine/services/WebPages.h"

using gametest::RunFixture;
using gametest::RunSetup;

namespace {

// The game's stored form of the switches' two values.
const std::string kStoredOn = "RBJ8kluKjIZOdATWdLXohw==";
const std::string kStoredOff = "uv6EfAQOS5xZcJ7VqpCG7g==";

// A store in memory whose Save reports what the test says.
class StoreThatMayFail : public engine::PreferenceStore {
public:
    // Reads and writes pass straight through to the in-memory store, so a value that has been set
    // can be read back even when Save reports a failure.
    int GetInt(std::string_view key, int d) const override { return _inner->GetInt(key, d); }
    void SetInt(std::string_view key, int value) override { _inner->SetInt(key, value); }
    std::string GetString(std::string_view key, std::string_view d) const override {
        return _inner->GetString(key, d);
    }
    void SetString(std::string_view key, std::string_view value) override { _inner->SetString(key, value); }
    engine::PreferenceKind KindOf(std::string_view key) const override { return _inner->KindOf(key); }
    void DeleteKey(std::string_view key) override { _inner->DeleteKey(key); }
    // Counts the call and answers with kept, without asking the inner store. The test decides the
    // outcome, and saves tells how often the settings tried.
    bool Save() override {
        ++saves;
        return kept;
    }
    bool kept = true;
    int saves = 0;

private:
    std::unique_ptr<engine::PreferenceStore> _inner = engine::MakeMemoryPreferenceStore();
};

// A run driven through the panel's own methods and checked through the preferences, the mixer and
// the clock. Start is separate from construction so that a test can first put preferences, a
// store, an audio backend or a page opener in place.
struct SettingsRun : RunFixture {
    SettingsRun() { engine::AudioSystem::Of(engine); }
    // Loads (or loads again) the run scene with the settings among the initialised services.
    void Start() {
        RunSetup s;
        // This assignment replaces the whole list, so the other three services have to be named
        // along with the settings.
        s.initOrder = {"GameManager", "Input", "Player", "Settings"};
        Load(s);
        Frames(1);
    }
    engine::PreferenceStore& prefs() { return runtime.GetPrefs(); }
    float Db(const char* parameter) {
        // A starting value that matches neither level the tests expect, 0 or -80, so a parameter
        // that was not read is not mistaken for one of them.
        float db = 1234.0f;
        EXPECT_TRUE(engine::AudioSystem::Of(engine).Mixer().GetFloat(parameter, db)) << parameter;
        return db;
    }
    SettingsManager& panel() { return *settings; }
    bool MusicMark() { return panel()._CheckBoxMusic->IsChecked(); }
    bool SoundMark() { return panel()._CheckBoxSound->IsChecked(); }
    std::string Label() { return panel()._TextSensValue->GetText(); }
    // Reads the clock itself, not a flag of the game manager, so it shows that the pause took
    // effect. The comparison is exact because pausing sets the scale to 0.
    bool Paused() { return engine.GetTime().TimeScale() == 0.0f; }
    // The heads-up display's settings button.
    void OpenFromHud() {
        hud->PressButtonOpenSettings();
        Frames(1);
    }
};

}  // namespace

TEST(SettingsManager, TheStoredSettingsAsTheRunSceneLoadsThem) {
    // What the preferences hold before the scene loads, then what the panel, the mixer and the log
    // must show afterwards.
    struct Row {
        const char* what;
        std::vector<std::pair<const char*, std::string>> storedStrings;
        std::vector<std::pair<const char*, int>> storedInts;
        int sens;
        bool music, sound;
        std::size_t warnings;
    };
    // A switch is on only for a stored 1: 2 and -1 read as off without a warning. The bare text
    // "1" is not in the encrypted form, so it falls back to on with one warning. Sensitivity is
    // held to 1..30: 5000 becomes 30, and -3 and 0 become 1, with one warning apiece, while 30
    // itself passes silently.
    const std::vector<Row> rows{
        {"fresh install", {}, {}, 10, true, true, 0},
        {"music stored 0", {{"MusicSettings", kStoredOff}}, {}, 10, false, true, 0},
        {"sound stored 0", {{"SoundSettings", kStoredOff}}, {}, 10, true, false, 0},
        {"both stored 1",
         {{"MusicSettings", kStoredOn}, {"SoundSettings", kStoredOn}},
         {},
         10,
         true,
         true,
         0},
        {"stored 2 reads as off",
         {{"MusicSettings", *EncryptedPreferences::Encrypt(gametest::GameCipher(), "2")}},
         {},
         10,
         false,
         true,
         0},
        {"stored -1 reads as off",
         {{"SoundSettings", *EncryptedPreferences::Encrypt(gametest::GameCipher(), "-1")}},
         {},
         10,
         true,
         false,
         0},
        {"unreadable reads as on", {{"MusicSettings", "1"}}, {}, 10, true, true, 1},
        {"sensitivity 7", {}, {{"Sens", 7}}, 7, true, true, 0},
        {"sensitivity at the top", {}, {{"Sens", 30}}, 30, true, true, 0},
        {"sensitivity above the slider", {}, {{"Sens", 5000}}, 30, true, true, 1},
        {"sensitivity below the slider", {}, {{"Sens", -3}}, 1, true, true, 1},
        {"sensitivity 0", {}, {{"Sens", 0}}, 1, true, true, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // A new run for every row, so that nothing stored or logged by one row reaches the next.
        SettingsRun f;
        // The preferences must be filled before Start, because the settings are read while the
        // scene loads.
        for (const auto& [key, value] : row.storedStrings) f.prefs().SetString(key, value);
        for (const auto& [key, value] : row.storedInts) f.prefs().SetInt(key, value);
        f.Start();
        EXPECT_EQ(f.panel().Sens(), row.sens);
        EXPECT_EQ(f.Label(), std::to_string(row.sens));
        EXPECT_EQ(f.panel()._SliderSens->Value(), static_cast<float>(row.sens));
        EXPECT_EQ(f.MusicMark(), row.music);
        EXPECT_EQ(f.SoundMark(), row.sound);
        // A switch that is on leaves its mixer parameter at 0 dB, and one that is off puts it at
        // -80 dB.
        EXPECT_EQ(f.Db("MusicVolume"), row.music ? 0.0f : -80.0f);
        EXPECT_EQ(f.Db("SoundVolume"), row.sound ? 0.0f : -80.0f);
        EXPECT_FALSE(f.panel().IsOpen());
        EXPECT_FALSE(f.Paused());
        EXPECT_EQ(gametest::WarningCount(f.log()), row.warnings);
        // Nothing is written until the panel opens.
        EXPECT_EQ(f.prefs().HasKey("Sens"), !row.storedInts.empty());
        // The keys exist after loading exactly when the row put them there. In the "sensitivity 7"
        // row, for example, Sens is present and both switch keys are still absent.
        EXPECT_EQ(f.prefs().HasKey("MusicSettings") || f.prefs().HasKey("SoundSettings"),
                  !row.storedStrings.empty());
    }
}

TEST(SettingsManager, TheSettingsButtonPausesOpensThePanelAndStoresTheValuesAsTheyStand) {
    std::vector<bool> paused;  // outlives the run, whose end still resumes the game
    SettingsRun f;
    f.Start();
    // Records every change with its value, so a pause announced twice would show as an extra
    // entry, which reading the time scale alone would miss.
    f.gameManager->OnGamePaused.AddListener(*f.gameManager, [&](bool p) { paused.push_back(p); });
    f.OpenFromHud();
    EXPECT_TRUE(f.panel().IsOpen());
    EXPECT_TRUE(f.Paused());
    EXPECT_EQ(paused, std::vector<bool>{true});
    EXPECT_EQ(f.gameManager->OpenScreen(), &f.panel());
    // A fresh installation stores its defaults now.
    EXPECT_EQ(f.prefs().GetInt("Sens", -1), 10);
    EXPECT_EQ(f.prefs().GetString("MusicSettings"), kStoredOn);
    EXPECT_EQ(f.prefs().GetString("SoundSettings"), kStoredOn);

    // Saving without a change writes the same and resumes the game.
    f.panel().PressButtonSave();
    f.Frames(1);
    EXPECT_FALSE(f.panel().IsOpen());
    EXPECT_FALSE(f.Paused());
    // One pause and one resume for the whole visit to the panel.
    EXPECT_EQ(paused, (std::vector<bool>{true, false}));
    EXPECT_EQ(f.gameManager->OpenScreen(), nullptr);
    EXPECT_EQ(f.prefs().GetInt("Sens", -1), 10);
    EXPECT_EQ(f.prefs().GetString("MusicSettings"), kStoredOn);
    EXPECT_EQ(gametest::WarningCount(f.log()), 0u);
}

TEST(SettingsManager, ChangesAreHeardAtOnceAndKeptOnlyBySave) {
    // Sound off and the slider moved, then saved: the next run scene starts with them.
    {
        SettingsRun f;
        f.Start();
        f.OpenFromHud();
        // The fraction is dropped, not rounded: 7.9 gives 7, where rounding would give 8.
        f.panel()._SliderSens->SetValue(7.9f);
        EXPECT_EQ(f.panel().Sens(), 7);
        EXPECT_EQ(f.Label(), "7");
        f.panel()._CheckBoxSound->PressCheckBox();
        EXPECT_FALSE(f.SoundMark());
        EXPECT_EQ(f.Db("SoundVolume"), -80.0f);
        // The mixer has already changed, but the store still holds what opening the panel wrote:
        // sound on and sensitivity 10.
        EXPECT_EQ(f.prefs().GetString("SoundSettings"), kStoredOn);  // not stored yet
        EXPECT_EQ(f.prefs().GetInt("Sens", -1), 10);
        f.panel().PressButtonSave();
        EXPECT_EQ(f.prefs().GetString("SoundSettings"), kStoredOff);
        EXPECT_EQ(f.prefs().GetInt("Sens", -1), 7);

        // Loading again over the same preferences shows that the values come back from the store
        // and not from the panel that was just used.
        f.Start();
        EXPECT_EQ(f.panel().Sens(), 7);
        EXPECT_FALSE(f.SoundMark());
        EXPECT_TRUE(f.MusicMark());
        EXPECT_EQ(f.Db("SoundVolume"), -80.0f);
    }
    // Music off and the run left without saving: the next run scene has music again.
    {
        SettingsRun f;
        f.Start();
        f.OpenFromHud();
        f.panel()._CheckBoxMusic->PressCheckBox();
        EXPECT_EQ(f.Db("MusicVolume"), -80.0f);
        f.engine.LoadSceneNow("Other");  // the run is left
        f.Start();
        EXPECT_TRUE(f.MusicMark());
        // The last reading was -80 dB, so loading has to bring the level back up for a switch that
        // is on, not merely lower it for one that is off.
        EXPECT_EQ(f.Db("MusicVolume"), 0.0f);
        // This value was written when the panel opened, before the press, and leaving the run did
        // not overwrite it.
        EXPECT_EQ(f.prefs().GetString("MusicSettings"), kStoredOn);
    }
}

TEST(SettingsManager, ASwitchPressFlipsTheSettingBeforeThePressSoundPlays) {
    SettingsRun f;
    // The engine takes ownership of the recording backend. The reference is kept to read its
    // calls, and the swap comes before Start so that the scene runs on it.
    auto& backend =
        engine::AudioSystem::Of(f.engine).UseBackend(std::make_unique<engine::RecordingAudioBackend>());
    f.Start();
    f.OpenFromHud();
    CheckBox& music = *f.panel()._CheckBoxMusic;
    std::vector<std::string> order;
    // Asks the panel for its setting at the moment of the event, so the entry shows whether the
    // flip had already happened when this listener ran.
    music.CheckBoxEvent.AddListener([&] { order.push_back(f.panel().Music() ? "music on" : "music off"); });
    for (int press = 0; press < 2; ++press) {
        // Forgets earlier calls, so that the count below covers this press alone.
        backend.ClearCalls();
        music.PressCheckBox();
        f.Frames(1);
        std::size_t started = 0;
        for (const auto& call : backend.Calls())
            started += call.call == engine::RecordingAudioBackend::Call::Start ? 1 : 0;
        EXPECT_EQ(started, 1u);  // the press sound
    }
    // The panel's own listener ran first, then the test's.
    EXPECT_EQ(order, (std::vector<std::string>{"music off", "music on"}));
    // Two presses cancel out: on, off, on.
    EXPECT_TRUE(f.MusicMark());
    EXPECT_EQ(f.Db("MusicVolume"), 0.0f);
}

TEST(SettingsManager, ClosingThePanelResumesOnlyWhenNoOtherPausingScreenWaits) {
    SettingsRun f;
    f.Start();
    f.OpenFromHud();
    // The in-game menu asks for its turn while the panel is open.
    f.hud->PressButtonOpenMenu();
    // The menu's request is queued and does not replace the panel that is already open.
    EXPECT_EQ(f.gameManager->OpenScreen(), &f.panel());
    EXPECT_EQ(f.gameManager->WaitingScreens(), 1u);
    f.panel().PressButtonSave();
    EXPECT_FALSE(f.panel().IsOpen());
    // Checked both right after the save and one frame later, so the game does not run even briefly
    // between the two screens.
    EXPECT_TRUE(f.Paused());
    f.Frames(1);
    EXPECT_TRUE(f.Paused());
    EXPECT_EQ(f.gameManager->OpenScreen(), f.hud.Get());

    // The settings button while the menu is open: the panel waits for the menu to close.
    f.OpenFromHud();
    EXPECT_FALSE(f.panel().IsOpen());
    f.OpenFromHud();  // asked once only
    EXPECT_EQ(f.gameManager->WaitingScreens(), 1u);
    f.hud->PressButtonCloseMenu();
    f.Frames(1);
    EXPECT_TRUE(f.panel().IsOpen());
    EXPECT_TRUE(f.Paused());
    f.panel().PressButtonSave();
    // Nothing is waiting this time, so closing the panel resumes the game.
    EXPECT_FALSE(f.Paused());
    EXPECT_EQ(f.gameManager->WaitingScreens(), 0u);
}

TEST(SettingsManager, AFailedSaveIsReportedAndThePanelStaysOpenUntilSaveIsPressedAgain) {
    SettingsRun f;
    StoreThatMayFail store;
    // Bound before Start, so that the settings find this store when the scene loads.
    f.engine.AppContainer().Bind<engine::PreferenceStore>(&store);
    f.Start();
    // Drops the lines captured while loading, so that the warning counts below start from zero.
    f.log().ClearCaptured();
    store.kept = false;
    f.OpenFromHud();
    EXPECT_TRUE(f.panel().IsOpen());
    // Opening the panel stores the current values, so it fails here too. That gives a warning in
    // the log but no notice on the panel, which appears only after a failed press of Save.
    EXPECT_EQ(
        f.log().CountLines(engine::LogLevel::Warning, "SettingsManager: the settings could not be saved"),
        1u);
    EXPECT_FALSE(f.panel()._SaveFailedNotice->ActiveSelf());

    f.panel().PressButtonSave();
    EXPECT_TRUE(f.panel().IsOpen());
    EXPECT_TRUE(f.panel()._SaveFailedNotice->ActiveSelf());
    EXPECT_TRUE(f.Paused());
    // The count is cumulative: one warning from opening and one from this press.
    EXPECT_EQ(
        f.log().CountLines(engine::LogLevel::Warning, "SettingsManager: the settings could not be saved"),
        2u);

    // Pressed again: one more try, then the panel closes whatever it gives.
    f.panel().PressButtonSave();
    EXPECT_FALSE(f.panel().IsOpen());
    EXPECT_FALSE(f.panel()._SaveFailedNotice->ActiveSelf());
    EXPECT_FALSE(f.Paused());
    // One try on opening and one for each of the two presses. The counter is never reset, so this
    // also shows that loading the scene saved nothing.
    EXPECT_EQ(store.saves, 3);

    // A save that works closes at once.
    store.kept = true;
    f.OpenFromHud();
    f.panel().PressButtonSave();
    EXPECT_FALSE(f.panel().IsOpen());
    // Still the three warnings of the failed tries; the last opening and save added none.
    EXPECT_EQ(gametest::WarningCount(f.log()), 3u);
}

TEST(SettingsManager, TheLegalPagesOpenOnTheGamesHost) {
    // Declared before the run so that it outlives the opener, which holds a reference to it.
    std::vector<std::string> opened;
    SettingsRun f;
    engine::GetWebPages(f.engine).SetOpener([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    f.Start();
    // The page buttons are pressed without opening the panel, so the check at the end shows that
    // they do not pause the game by themselves.
    f.panel().PressButtonTOS();
    f.panel().PressButtonPrivacy();
    EXPECT_EQ(opened, (std::vector<std::string>{"https://velmarsh.example/tos",
                                                "https://velmarsh.example/privacypolicy"}));
    EXPECT_FALSE(f.Paused());
}
