#pragma once
// The two clocks of a run: a countdown from 600 seconds and the play time counting up from 0.
// Both advance with scaled frame time, so they stand still while the game is paused, and both
// stop for good at the end of the run. The countdown only shows: at 0 or below its label
// turns red and it goes on below zero.

#include <string>

#include "Interfaces/IInitializable.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

class GameManager;

class TimeManager : public engine::Component, public IInitializable {
public:
    // The labels of the countdown and of the play time (authored).
    engine::Ref<engine::Text> _TextTime;
    engine::Ref<engine::Text> _TextPlayTime;

    // The countdown, in seconds.
    float TimeFromStart() const { return _timeFromStart; }
    // Seconds of scaled time played in this run.
    float PlayTime() const { return _playTime; }

    void Inject(engine::Container& c) override;

    // Sets the play time to 0 and listens to the end of the run.
    void Init() override;

    // Stops both clocks for good.
    void OnGameOver();

    // Shows the clocks as they stand, then advances them by this frame's time.
    void OnFrame() override;

    // A clock value as minutes and seconds, "{0:0}:{1:00}", both floored towards minus
    // infinity: 59.5 -> "0:59", -5 -> "-1:55".
    static std::string FormatClock(float seconds);

private:
    // What a clock's label shows: its minutes and whole seconds.
    struct Shown {
        int minutes = 0;
        int seconds = 0;
        bool operator==(const Shown&) const = default;
    };
    static Shown ClockParts(float seconds);
    static std::string FormatClock(Shown shown);
    // Writes a label when what it shows changes (once a second, not every frame).
    static void Show(engine::Text& label, Shown shown, Shown& last, bool& written);
    void UpdateUI();

    bool _isGameOver = false;
    float _timeFromStart = 600.0f;
    float _playTime = 0.0f;
    Shown _countdownShown;
    Shown _playTimeShown;
    bool _countdownWritten = false;
    bool _playTimeWritten = false;

    engine::Ref<GameManager> _gameManager;
};
