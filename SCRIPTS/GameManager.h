#pragma once
// The run's flow service: puts the player at a spawn point when the run starts, owns the
// pause protocol (listeners hear of a pause before the time scale changes) and the
// end-of-run event.
//
// Pausing screens (the level-up screen, the chest window, the settings panel, the in-game menu)
// are exclusive: one is open at a time. A screen asks to open with OpenPausingScreen and is
// opened at once when none is open; otherwise it waits its turn, in the order asked. Asking
// again while it is open or waits does nothing. When the open screen closes
// (ClosePausingScreen) the game resumes only if no screen waits; if one does, the game stays
// paused and the next screen opens in the frame calls of the same frame (GameManager's own, or
// the next frame's if those have run), so whatever the closing screen does after closing (a
// chosen item applied) comes first. A screen that opens starts the interface's press guard, so
// a click meant for what was there before does not land on its buttons.
//
// Death is final for them: once the run is over (GameOver) the open screen is closed through
// the close it gave, the waiting ones are dropped, and no screen opens any more; only the death
// screen, which does not pause, comes after.

#include <deque>
#include <functional>
#include <vector>

#include "Interfaces/IInitializable.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

class PlayerController;
namespace engine {
class Random;
}

class GameManager : public engine::Component, public IInitializable {
public:
    // The spawn points of the level (authored).
    std::vector<engine::Ref<engine::Transform>> _SpawnPoints;

    // Raised by SetPauseGame with true when the game is being paused and false when resumed.
    engine::ChangeEvent<bool> OnGamePaused;
    // Raised at the end of the run.
    engine::ChangeEvent<> OnGameOver;

    void Inject(engine::Container& c) override;

    // Sets the time scale to 1 and puts the player at a random spawn point with no rotation,
    // initialising the player first. With no spawn point the player is only initialised and
    // stays where it stands.
    void Init() override;

    // Raises OnGamePaused with pause, then sets the time scale to 0 (pause) or 1. Every call
    // does both, whatever the current state.
    void SetPauseGame(bool pause);

    // Closes the open pausing screen and drops the waiting ones for good, then raises
    // OnGameOver.
    void GameOver();
    bool IsGameOver() const { return _gameOver; }

    enum class ScreenTurn { OpensNow, Waits, Refused };
    // Opens screen by calling open (which pauses the game) now when no pausing screen is open,
    // or later, when its turn comes; close is how the screen is closed when the run ends under
    // it. Refused, with nothing called, once the run is over, and while this screen is open or
    // waits already.
    ScreenTurn OpenPausingScreen(engine::Component& screen, std::function<void()> open,
                                 std::function<void()> close);
    // The same with the screen's own operations, called while it exists.
    template <class Screen>
    ScreenTurn OpenPausingScreen(Screen& screen, void (Screen::*open)(), void (Screen::*close)()) {
        const engine::Ref<Screen> self(&screen);
        return OpenPausingScreen(
            screen,
            [self, open] {
                if (Screen* s = self.Get()) (s->*open)();
            },
            [self, close] {
                if (Screen* s = self.Get()) (s->*close)();
            });
    }
    // The open screen has closed: the game resumes when no screen waits, otherwise the next
    // one opens. With again, the screen waits for another turn at once, behind the others, with
    // the same open and close, and the game stays paused for it; true when it waits (not once
    // the run is over). A call by a screen that is not the open one does nothing while another
    // is open, and resumes the game when none is.
    bool ClosePausingScreen(const engine::Component& screen, bool again = false);
    // The open pausing screen; null when none is (or it was destroyed).
    engine::Component* OpenScreen() const { return _open.screen.Get(); }
    // True while a pausing screen is open or the next one is about to open.
    bool IsPausingScreenOpen() const { return _open.screen.Get() != nullptr || _handOver; }
    // How many screens wait their turn.
    std::size_t WaitingScreens() const { return _waitingScreens.size(); }

    // Opens the next waiting screen after a close.
    void OnFrame() override;

    // Leaving the run never leaves the game paused.
    void OnDestroyed() override;

private:
    struct PausingScreen {
        engine::Ref<engine::Component> screen;
        std::function<void()> open;
        std::function<void()> close;
    };
    // Opens the first waiting screen that still exists; resumes the game when none does.
    void OpenNextScreen();
    void Open(PausingScreen screen);
    bool IsWaiting(const engine::Component& screen) const;

    PausingScreen _open;  // its screen is none when none is open
    std::deque<PausingScreen> _waitingScreens;
    bool _handOver = false;  // a screen closed while others waited
    bool _gameOver = false;
    engine::Ref<PlayerController> _player;
    engine::Ref<engine::Random> _random;
};
