/*
 * Holds the player's settings in plain fields and pushes them out to the panel, the mixer and the
 * preference store. Init fills the fields from the store before applying them. After that the
 * slider and switch handlers change a field first and then show it, and Save alone writes the
 * fields back. Both ways of closing meet in ClosePanel, which hides the panel before it tells
 * GameManager. Panel references are tested before use, so a null one skips its own step.
 */
#include "Settings/SettingsManager.h"

#include <cmath>

#include "EncryptedPreferences.h"
#include "GameManager.h"
#include "Settings/CheckBox.h"
#include "engine/container/Container.h"
#include "engine/core/Engine.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/math/Math.h"
#include "engine/services/PreferenceStore.h"
#include "engine/services/WebPages.h"

namespace {

// The stored value that turns a switch on; any other reads as off.
constexpr int kOn = 1;
constexpr int kOff = 0;

void SetActive(const engine::Ref<engine::GameObject>& object, bool active) {
    if (engine::GameObject* o = object.Get()) o->SetActive(active);
}

void ShowState(const engine::Ref<CheckBox>& box, bool on) {
    if (CheckBox* b = box.Get()) b->SetState(on);
}

}  // namespace

void SettingsManager::Inject(engine::Container& c) {
    _gameManager = c.Resolve<GameManager>();
    _prefs = c.Resolve<engine::PreferenceStore>();
}

bool SettingsManager::IsOpen() const {
    const engine::GameObject* vis = _Vis.Get();
    return vis && vis->ActiveSelf();
}

void SettingsManager::Init() {
    Load();
    SetActive(_Vis, false);
    SetActive(_SaveFailedNotice, false);
    // Setting the slider raises its change event when the value moves, which takes the
    // sensitivity from it (within its range).
    if (engine::Slider* slider = _SliderSens.Get()) slider->SetValue(static_cast<float>(_sens));
    ShowState(_CheckBoxMusic, _music);
    ShowState(_CheckBoxSound, _sound);
    SetVolume(kSoundVolume, _sound);
    SetVolume(kMusicVolume, _music);
    // Needed even after the slider was set: if its value did not move, no change event came and
    // the label still has its old text.
    UpdateUI();
}

int SettingsManager::ClampedSens(int sens) const {
    const engine::Slider* slider = _SliderSens.Get();
    if (!slider) return sens;
    // Whole numbers inside the range: the truncation of its ends towards the inside.
    const int low = static_cast<int>(std::ceil(slider->Min()));
    const int high = static_cast<int>(std::floor(slider->Max()));
    // A range such as 0.2 to 0.8 gives low 1 and high 0, so no whole number fits and the value
    // passes unclamped. With 0.5 to 20.5 the bounds are 1 and 20, and a stored 50 becomes 20.
    if (low > high) return sens;
    return engine::math::Clamp(sens, low, high);
}

void SettingsManager::Load() {
    engine::Log& log = GetEngine().GetLog();
    const engine::PreferenceStore* prefs = _prefs.Get();
    if (!prefs) {
        log.Warning("SettingsManager: no preference store; using the default settings");
        return;
    }
    const int stored = prefs->GetInt(kSensKey, kDefaultSens);
    _sens = ClampedSens(stored);
    if (_sens != stored)
        log.Warning(engine::Format("SettingsManager: the stored sensitivity {0} is out of range; using {1}",
                                   stored, _sens));
    // Checked after the sensitivity, which is stored plainly and so loads without a cipher.
    // Returning here leaves both switches at their initial true.
    if (!_Cipher) {
        log.Warning("SettingsManager: no cipher for the music and sound settings; both are on");
        return;
    }
    _music = EncryptedPreferences::GetEncryptedInt(*_Cipher, *prefs, log, kMusicKey, kOn) == kOn;
    _sound = EncryptedPreferences::GetEncryptedInt(*_Cipher, *prefs, log, kSoundKey, kOn) == kOn;
}

bool SettingsManager::Save() {
    engine::PreferenceStore* prefs = _prefs.Get();
    bool kept = false;
    if (prefs) {
        prefs->SetInt(kSensKey, _sens);
        if (_Cipher) {
            EncryptedPreferences::SetEncryptedInt(*_Cipher, *prefs, kMusicKey, _music ? kOn : kOff);
            EncryptedPreferences::SetEncryptedInt(*_Cipher, *prefs, kSoundKey, _sound ? kOn : kOff);
        }
        // The store's Save stands first so that the sensitivity is still written out when there is
        // no cipher; the result is false all the same, because the switches were not stored.
        kept = prefs->Save() && _Cipher;
    }
    if (!kept) GetEngine().GetLog().Warning("SettingsManager: the settings could not be saved");
    return kept;
}

void SettingsManager::UpdateUI() {
    if (engine::Text* label = _TextSensValue.Get()) label->SetText(engine::Format("{0}", _sens));
}

void SettingsManager::PressButtonOpenSettings() {
    SetActive(_Vis, true);
    GetEngine().GetLog().Info("Settings opened.");
    Save();
}

void SettingsManager::PressButtonSave() {
    // Save runs on each press, being left of the &&. A first failure sets the flag, shows the
    // notice and returns; on a second failure the flag is already set, so control falls through to
    // ClosePanel.
    if (!Save() && !_saveFailed) {
        _saveFailed = true;
        SetActive(_SaveFailedNotice, true);
        return;
    }
    ClosePanel();
}

void SettingsManager::CloseSettings() {
    // Without this check, ending a run with the panel shut would report to GameManager the closing
    // of a screen that was not open.
    if (!IsOpen()) return;
    Save();
    ClosePanel();
}

void SettingsManager::ClosePanel() {
    // Cleared on every close, so that a failure after the next opening shows the notice again
    // instead of closing at once.
    _saveFailed = false;
    SetActive(_SaveFailedNotice, false);
    SetActive(_Vis, false);
    GetEngine().GetLog().Info("Settings closed.");
    if (GameManager* gameManager = _gameManager.Get()) gameManager->ClosePausingScreen(*this);
}

void SettingsManager::OnChangeSensSlider() {
    // A slider at 7.9 gives 7, and the label shows that 7 because it is built from the field.
    if (const engine::Slider* slider = _SliderSens.Get()) _sens = static_cast<int>(slider->Value());
    UpdateUI();
}

void SettingsManager::PressCheckBoxMusic() {
    _music = !_music;
    ShowState(_CheckBoxMusic, _music);
    SetVolume(kMusicVolume, _music);
}

void SettingsManager::PressCheckBoxSound() {
    _sound = !_sound;
    ShowState(_CheckBoxSound, _sound);
    SetVolume(kSoundVolume, _sound);
}

void SettingsManager::SetVolume(const char* parameter, bool on) {
    if (engine::AudioMixer* mixer = _AudioMixer.Get()) mixer->SetFloat(parameter, on ? kOnDb : kOffDb);
}

std::string SettingsManager::LegalPage(std::string_view path) {
    // The path must bring its own leading slash, since none is added after the host.
    return "https://" + std::string(kWebHost) + std::string(path);
}

void SettingsManager::PressButtonTOS() {
    OpenPage(kTermsPath);
}

void SettingsManager::PressButtonPrivacy() {
    OpenPage(kPrivacyPath);
}

void SettingsManager::OpenPage(std::string_view path) {
    engine::GetWebPages(GetEngine()).Open(LegalPage(path));
}
