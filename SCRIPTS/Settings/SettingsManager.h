#pragma once
// The run's settings panel and the player's three settings: the view sensitivity (a plain int
// under "Sens"), music on or off and sound on or off (encrypted ints under "MusicSettings" and
// "SoundSettings", 1 on and 0 off; any other number reads as off). Init loads them and applies
// them to the panel and to the mixer ("MusicVolume", "SoundVolume": 0 dB on, -80 dB off); the
// slider and the switches change them at once (heard at once) and Save stores them. The panel
// also opens the publisher's terms of service and privacy policy in the browser.
//
// The panel is one of the pausing screens (GameManager): the heads-up display's settings button
// opens it in its turn, pausing the game first; saving closes it, and the game resumes only if
// no other pausing screen waits. The end of the run closes it too, storing the values. The
// values are stored when the panel opens (so a fresh installation stores its defaults then, and
// an unreadable entry is written over with the default it read as) and when it is saved; there
// is no cancel.
//
// A save that fails (the store could not keep the values) is reported with a warning and the
// panel stays open with a notice; pressing Save again tries once more and then closes the panel
// whatever happens, the settings holding until the run ends.
//
// The switches are encrypted with the authored cipher _Cipher. Without one (a scene built
// without the game's assets) they are neither read nor written: they start on, with a warning,
// and a save of them fails as above.

#include <string>
#include <string_view>

#include "Interfaces/IInitializable.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

class CheckBox;
class GameManager;
struct PreferenceCipherSO;
namespace engine {
class PreferenceStore;
}

class SettingsManager : public engine::Component, public IInitializable {
public:
    // The publisher's web host of the two legal pages, opened over https.
    static constexpr std::string_view kWebHost = "velmarsh.example";
    static constexpr std::string_view kTermsPath = "/tos";
    static constexpr std::string_view kPrivacyPath = "/privacypolicy";

    static constexpr const char* kSensKey = "Sens";
    static constexpr const char* kMusicKey = "MusicSettings";
    static constexpr const char* kSoundKey = "SoundSettings";
    static constexpr const char* kMusicVolume = "MusicVolume";
    static constexpr const char* kSoundVolume = "SoundVolume";
    static constexpr int kDefaultSens = 10;
    static constexpr float kOnDb = 0.0f;
    static constexpr float kOffDb = engine::AudioMixer::kSilenceDb;

    // The panel (authored): the sensitivity slider and its value label, the panel's root, the
    // two switches, the mixer, and the notice shown when saving failed.
    engine::Ref<engine::Slider> _SliderSens;
    engine::Ref<engine::Text> _TextSensValue;
    engine::Ref<engine::GameObject> _Vis;
    engine::Ref<CheckBox> _CheckBoxMusic;
    engine::Ref<CheckBox> _CheckBoxSound;
    engine::Ref<engine::AudioMixer> _AudioMixer;
    engine::Ref<engine::GameObject> _SaveFailedNotice;
    // The key and vector of the encrypted switches (authored).
    const PreferenceCipherSO* _Cipher = nullptr;

    int Sens() const { return _sens; }
    bool Music() const { return _music; }
    bool Sound() const { return _sound; }
    bool IsOpen() const;

    void Inject(engine::Container& c) override;
    void Init() override;

    // Shows the panel, then stores the values as they stand. Does not pause: its caller does.
    void PressButtonOpenSettings();
    // Stores the values, hides the panel and lets go of the pause (see above for a failed save).
    void PressButtonSave();
    // Stores the values and closes the open panel, whether the store kept them or not: the run
    // has ended under it.
    void CloseSettings();
    // The sensitivity is the slider's value truncated towards zero; nothing is stored.
    void OnChangeSensSlider();
    // Flips the setting, its check mark and its mixer parameter; nothing is stored.
    void PressCheckBoxMusic();
    void PressCheckBoxSound();
    void PressButtonTOS();
    void PressButtonPrivacy();

    // The https address of a legal page.
    static std::string LegalPage(std::string_view path);

    void Load();
    // True when the store kept all three values.
    bool Save();
    void UpdateUI();

private:
    void ClosePanel();
    void SetVolume(const char* parameter, bool on);
    void OpenPage(std::string_view path);
    int ClampedSens(int sens) const;

    int _sens = kDefaultSens;
    bool _sound = true;
    bool _music = true;
    bool _saveFailed = false;

    engine::Ref<GameManager> _gameManager;
    engine::Ref<engine::PreferenceStore> _prefs;
};
