#pragma once
// The social SDK, as a local service: it initialises in the background and calls its
// handlers on the main thread, at the start of a later frame. It can hide and show the game
// (ShowGame), which calls the show/hide handler given at initialisation. The runtime provides
// one per engine (GetSocialSdk).

#include <cstdint>
#include <functional>

namespace engine {

class Engine;

class SocialSdk {
public:
    // Frames between a request to initialise and its completion.
    static constexpr int kInitFrames = 2;

    SocialSdk() = default;

    bool IsInitialized() const { return _initialized; }
    // Starts initialisation; onComplete runs once it has finished. A request while one is under
    // way replaces its handlers; a request when already initialised completes on the next frame.
    void Initialize(std::function<void()> onComplete, std::function<void(bool isGameShown)> onShowHide = {});
    // Tells the SDK the application is in use (counted; nothing leaves the machine).
    void ReportAppActive() { ++_activeReports; }
    int ActiveReports() const { return _activeReports; }

    // The SDK hides (false) or shows (true) the game: the show/hide handler runs on the next frame.
    void ShowGame(bool shown);
    // Tests can hold initialisation back and finish it by hand.
    void SetAutoComplete(bool autoComplete) { _autoComplete = autoComplete; }
    void CompleteInitialization();

    // Runs the handlers that have fallen due (the runtime's input hook, at the start of a frame).
    void OnFrame();

private:
    bool _initialized = false;
    bool _pending = false;
    bool _autoComplete = true;
    int _framesLeft = 0;
    int _activeReports = 0;
    std::function<void()> _onComplete;
    std::function<void(bool)> _onShowHide;
    bool _hasShowRequest = false;
    bool _showRequest = true;
};

// The engine's social SDK, created on first use.
SocialSdk& GetSocialSdk(Engine& engine);

}  // namespace engine
