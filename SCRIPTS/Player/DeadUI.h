#pragma once
// The death screen. It shows once the character's body has tipped over; its confirm button
// compares the run's kill count with the best one kept in the preference store ("RecordKills"),
// shows a caption for a new best and an estimated world rank computed from the kill count
// alone; its reload button ends the run and returns to the lobby.
//
// A new best is stored as soon as the screen shows, so it is kept however the player leaves;
// the record screen still compares with the best from before this run.

#include <string>

#include "Interfaces/IInitializable.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

class PlayerStats;
namespace engine {
class PreferenceStore;
}

class DeadUI : public engine::Component, public IInitializable {
public:
    static constexpr const char* kRecordKillsKey = "RecordKills";
    static constexpr int kMaxRankedKills = 1000000;

    // The screen, the record part of it with its labels, and the new-best caption (authored).
    engine::Ref<engine::GameObject> _Canvas;
    engine::Ref<engine::GameObject> _RecrodScreen;
    engine::Ref<engine::Text> _TextWorldPosRating;
    engine::Ref<engine::Text> _TextBetterThanPercent;
    engine::Ref<engine::Text> _TextKillsCount;
    engine::Ref<engine::GameObject> _NewRecondCaption;
    engine::Ref<engine::Text> _TextBestResult;

    void Inject(engine::Container& c) override;

    // Loads the best kill count (a stored count below 0 reads as 0, with a warning) and hides the
    // screen, its record part and the caption.
    void Init() override;

    // Shows the screen (the record part stays hidden) and stores a new best kill count.
    void ShowDeadUI();

    // Fills in the record part and shows it.
    void PressButtonConfirm();
    // Ends every tween without completing it and loads the lobby.
    void PressButtonReload();

    // Updates the best kill count and writes every text of the record part.
    void CalculateFakeRecord();

    // The world rank for a kill count (clamped to 0..1,000,000): 1,000,000 for none, 1 for a
    // million or more, on a fixed curve of four bands.
    static int WorldRank(int kills);
    // The share of players at or above a rank, in percent: rank / 10,000.
    static float TopPercent(int rank);

    int RecordKills() const { return _recordKills; }

private:
    void Load();
    void Save();

    engine::Ref<PlayerStats> _playerStats;
    engine::Ref<engine::PreferenceStore> _prefs;
    int _recordKills = 0;
};
