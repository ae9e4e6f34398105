#pragma once
// The run's flow service: puts the player at a spawn point when the run starts, owns the
// pause protocol (listeners hear of a pause before the time scale changes) and the
// end-of-run event.
//
// Pausing screens (the level-up screen, the in-game menu, ...) are exclusive: one is open at a
// time. A screen asks to open with OpenPausingScreen and is opened at once when none is open;
// otherwise it waits its turn, in the order asked. When the open screen closes
// (ClosePausingScreen) the game resumes only if no screen waits; if one does, the game stays
// paused and the next screen opens in the frame calls of the same frame (GameManager's own, or
// the next frame's if those have run), so whatever the closing screen does after closing (a
// chosen item applied) comes first.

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

    // Raises OnGameOver.
    void GameOver();

    // Opens screen by calling open (which pauses the game) now when no pausing screen is open,
    // or later, when its turn comes. True when it opened now.
    bool OpenPausingScreen(engine::Component& screen, std::function<void()> open);
    // The open screen has closed: the game resumes when no screen waits, otherwise the next
    // one opens. A call by a screen that is not the open one does nothing while another is
    // open, and resumes the game when none is.
    void ClosePausingScreen(const engine::Component& screen);
    // The open pausing screen; null when none is (or it was destroyed).
    engine::Component* OpenScreen() const { return _openScreen.Get(); }
    // True while a pausing screen is open or the next one is about to open.
    bool IsPausingScreenOpen() const { return _openScreen.Get() != nullptr || _handOver; }
    // How many screens wait their turn.
    std::size_t WaitingScreens() const { return _waitingScreens.size(); }

    // Opens the next waiting screen after a close.
    void OnFrame() override;

    // Leaving the run never leaves the game paused.
    void OnDestroyed() override;

private:
    struct WaitingScreen {
        engine::Ref<engine::Component> screen;
        std::function<void()> open;
    };
    // Opens the first waiting screen that still exists; resumes the game when none does.
    void OpenNextScreen();

    engine::Ref<engine::Component> _openScreen;
    std::deque<WaitingScreen> _waitingScreens;
    bool _handOver = false;  // a screen closed while others waited
    engine::Ref<PlayerController> _player;
    engine::Ref<engine::Random> _random;
};
