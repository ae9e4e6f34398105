#pragma once
// The start-up scene's component: sets the frame rate, starts the social SDK (or reports the
// application active when it is already up), stays alive across scene loads and opens the
// lobby without waiting for the SDK. For the rest of the application's life it reports the
// application active on every return from the background, and stops the game's time while
// the SDK hides the game.

#include <functional>

#include "engine/core/Component.h"

class InitApp : public engine::Component {
public:
    // Sets the target frame rate and listens to the application's background notices.
    void OnCreate() override;
    // Keeps this object across scene loads, starts the SDK, loads "Lobby".
    void OnFirstFrame() override;

    // The SDK's completion handler: reports the application active if the SDK is initialised.
    void InitCallback();
    // The SDK's show/hide handler. Hiding the game stops time (time scale 0); showing it again
    // brings back the time scale it had when it was hidden, so a run paused behind a screen
    // stays paused. The game manager's pause event is not raised.
    void OnHideGame(bool isGameShown);
    // The platform's background notice: true when going to the background, false on return.
    void OnApplicationPause(bool paused);

    // Whether the SDK is hiding the game now.
    bool IsGameHidden() const { return _gameHidden; }

private:
    // The completion handler given on a return from the background, made on first need.
    std::function<void()> _resumeCallback;
    bool _gameHidden = false;
    float _timeScaleBeforeHide = 1.0f;
};
