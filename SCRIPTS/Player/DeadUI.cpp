/*
 * Takes the run's kill count through the death screen in two stages. ShowDeadUI stores a new best
 * but leaves _recordKills alone, so that PressButtonConfirm, through CalculateFakeRecord, can
 * still compare with the earlier best before it derives the rank and percentage. Init has to run
 * first, as it loads that earlier best and hides what the later steps show.
 */
#include "Player/DeadUI.h"

#include <algorithm>
#include <cmath>

#include "Player/PlayerStats.h"
#include "engine/container/Container.h"
#include "engine/core/Engine.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/services/PreferenceStore.h"
#include "engine/tween/TweenSystem.h"

namespace {

void SetActive(const engine::Ref<engine::GameObject>& object, bool active) {
    if (engine::GameObject* o = object.Get()) o->SetActive(active);
}

void SetText(const engine::Ref<engine::Text>& label, const std::string& text) {
    if (engine::Text* t = label.Get()) t->SetText(text);
}

}  // namespace

void DeadUI::Inject(engine::Container& c) {
    _playerStats = c.Resolve<PlayerStats>();
    _prefs = c.Resolve<engine::PreferenceStore>();
}

void DeadUI::Init() {
    Load();
    SetActive(_Canvas, false);
    SetActive(_RecrodScreen, false);
    SetActive(_NewRecondCaption, false);
}

void DeadUI::ShowDeadUI() {
    SetActive(_Canvas, true);
    // Kept now, so that leaving without confirming does not lose it; _recordKills keeps the best
    // from before this run for the record screen.
    const PlayerStats* stats = _playerStats.Get();
    engine::PreferenceStore* prefs = _prefs.Get();
    if (stats && prefs && stats->KillsCount() > prefs->GetInt(kRecordKillsKey, 0))
        prefs->SetInt(kRecordKillsKey, stats->KillsCount());
}

void DeadUI::PressButtonConfirm() {
    CalculateFakeRecord();
    SetActive(_RecrodScreen, true);
}

void DeadUI::PressButtonReload() {
    engine::Engine& engine = GetEngine();
    engine::TweenSystem::Of(engine).KillAll(false);
    engine.LoadScene("Lobby");
}

// The first three bands are linear, logarithmic and linear, and each starts about where the one
// before it ends. 1,000 kills give 1,000,000 - 150,000 = 850,000; 500,000 kills give 100,000 -
// 45,000 = 55,000.
int DeadUI::WorldRank(int kills) {
    const int k = std::clamp(kills, 0, kMaxRankedKills);
    const float kf = static_cast<float>(k);
    int rank = 0;
    if (k <= 2000) {
        rank = 1000000 - static_cast<int>(kf / 2000.0f * 300000.0f);
    } else if (k <= 100000) {
        // 7.6009026 is ln 2,000 and 3.9120226 is ln 100,000 - ln 2,000, both in single precision.
        rank = 700000 - static_cast<int>((std::log(kf) - 7.6009026f) / 3.9120226f * 600000.0f);
    } else if (k <= 899999) {
        rank = 100000 - static_cast<int>((kf - 100000.0f) / 800000.0f * 90000.0f);
    } else {
        // The power below 1 makes the rank drop fastest at the start of the band: 910,000 kills
        // already give 10,000 - 4,466 = 5,534.
        rank = 10000 - static_cast<int>(std::pow((kf - 900000.0f) / 100000.0f, 0.35f) * 9999.0f);
    }
    return std::clamp(rank, 1, 1000000);
}

// Rank 850,000 gives 150,000 * 100 / -1,000,000 = -15, and so 85.
float DeadUI::TopPercent(int rank) {
    return static_cast<float>(1000000 - rank) * 100.0f / -1000000.0f + 100.0f;
}

void DeadUI::CalculateFakeRecord() {
    const PlayerStats* stats = _playerStats.Get();
    const int kills = stats ? stats->KillsCount() : 0;

    // Written before the comparison, so the label shows the earlier best: with 120 stored and 150
    // kills it reads 120, then _recordKills becomes 150 and the caption appears. An equal count
    // brings no caption.
    SetText(_TextBestResult, engine::Format("Best: {0} Kills", _recordKills));
    if (kills > _recordKills) {
        _recordKills = kills;
        SetActive(_NewRecondCaption, true);
    }
    const int rank = WorldRank(kills);
    SetText(_TextWorldPosRating, engine::Format("# {0} Worldwide", rank));
    SetText(_TextBetterThanPercent, engine::Format("Top {0:F2}% of players", TopPercent(rank)));
    SetText(_TextKillsCount, engine::Format("{0}", std::clamp(kills, 0, kMaxRankedKills)));
    Save();
}

void DeadUI::Load() {
    if (const engine::PreferenceStore* prefs = _prefs.Get()) _recordKills = prefs->GetInt(kRecordKillsKey, 0);
    if (_recordKills < 0) {
        GetEngine().GetLog().Warning(
            engine::Format("DeadUI: stored best kill count {0} is below 0; read as 0", _recordKills));
        // Corrects the copy in memory; the store keeps its negative number until the next write.
        _recordKills = 0;
    }
}

void DeadUI::Save() {
    if (engine::PreferenceStore* prefs = _prefs.Get()) prefs->SetInt(kRecordKillsKey, _recordKills);
}
