#include "Lobby/LobbyManager.h"

#include <climits>

#include "AnalyticsEvents.h"
#include "engine/core/Engine.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/services/PreferenceStore.h"

namespace {
constexpr const char* kRunsKey = "VelmarshRuns";
}  // namespace

void LobbyManager::OnCreate() {
    engine::Engine& engine = GetEngine();
    _runs = engine.GetPrefs().GetInt(kRunsKey, 0);
    if (_runs < 0) {
        engine.GetLog().Warning(
            engine::Format("LobbyManager: stored run count {0} is below 0; read as 0", _runs));
        _runs = 0;
    }
    if (engine::Text* text = _TextRuns.Get()) text->SetText(engine::Format("Runs: {0}", _runs));
}

void LobbyManager::PressButtonPlay() {
    engine::Engine& engine = GetEngine();
    AnalyticsEvents::StartRun(engine.GetAnalytics(), _runs);
    if (_runs < INT_MAX) _runs += 1;
    engine.GetPrefs().SetInt(kRunsKey, _runs);
    engine.LoadScene("SampleScene");
}
