/*
 * Keeps a stored count of started runs: creation loads and displays it, and pressing play reports
 * it, raises it, saves it and loads the game scene.
 */
#include "Lobby/LobbyManager.h"

#include <climits>

#include "AnalyticsEvents.h"
#include "engine/container/Container.h"
#include "engine/core/Engine.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/services/AnalyticsClient.h"
#include "engine/services/PreferenceStore.h"

namespace {
constexpr const char* kRunsKey = "VelmarshRuns";
}  // namespace

void LobbyManager::Inject(engine::Container& c) {
    _prefs = c.Resolve<engine::PreferenceStore>();
    _analytics = c.Resolve<engine::AnalyticsClient>();
}

void LobbyManager::OnCreate() {
    const engine::PreferenceStore* prefs = _prefs.Get();
    _runs = prefs ? prefs->GetInt(kRunsKey, 0) : 0;
    // A negative value is corrected in memory only; the store keeps it until play is pressed.
    if (_runs < 0) {
        GetEngine().GetLog().Warning(
            engine::Format("LobbyManager: stored run count {0} is below 0; read as 0", _runs));
        _runs = 0;
    }
    if (engine::Text* text = _TextRuns.Get()) text->SetText(engine::Format("Runs: {0}", _runs));
}

void LobbyManager::PressButtonPlay() {
    // Sent before the increment, so the very first run is reported as 0.
    if (engine::AnalyticsClient* analytics = _analytics.Get()) AnalyticsEvents::StartRun(*analytics, _runs);
    // At INT_MAX the count stays put, since signed overflow is undefined behaviour.
    if (_runs < INT_MAX) _runs += 1;
    if (engine::PreferenceStore* prefs = _prefs.Get()) prefs->SetInt(kRunsKey, _runs);
    GetEngine().LoadScene("SampleScene");
}
