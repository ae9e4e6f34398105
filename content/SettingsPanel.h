#pragma once
// The run's settings panel, laid out for a phone in landscape: on canvas kSettingsSortOrder, a
// modal shade over the heads-up display (the panel's _Vis) with one card in the paused column,
// above the inventory panel (ScreenLayout.h; it shows with the stats panel while the game is
// paused, drawn above the shade): the title, the sensitivity slider with its value label, the music and sound
// switches with their check marks, the notice of a failed save, and the terms, privacy and save
// buttons along the bottom. Starts hidden (SettingsManager's Init hides it too). The switches
// are encrypted with the given cipher (the game's, from its assets).

#include "engine/core/Ref.h"
#include "engine/core/Scene.h"

class SettingsManager;
struct PreferenceCipherSO;

namespace content {

inline constexpr int kSettingsSortOrder = 3;
// The sensitivity slider's range.
inline constexpr float kMinSens = 1.0f;
inline constexpr float kMaxSens = 30.0f;

engine::Ref<SettingsManager> BuildSettingsPanel(engine::Scene& scene, const PreferenceCipherSO* cipher);

}  // namespace content
