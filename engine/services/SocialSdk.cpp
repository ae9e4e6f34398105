/*
 * Stores initialisation and show/hide requests in fields; OnFrame, or CompleteInitialization
 * called by hand, then runs the handlers.
 */
#include "engine/services/SocialSdk.h"

#include <memory>

#include "engine/core/Engine.h"

namespace engine {

void SocialSdk::Initialize(std::function<void()> onComplete, std::function<void(bool)> onShowHide) {
    _onComplete = std::move(onComplete);
    _onShowHide = std::move(onShowHide);
    _pending = true;
    _framesLeft = _initialized ? 1 : kInitFrames;
}

void SocialSdk::ShowGame(bool shown) {
    _hasShowRequest = true;
    _showRequest = shown;
}

void SocialSdk::CompleteInitialization() {
    if (!_pending) return;
    _pending = false;
    _initialized = true;
    // The state is settled and the handler moved out first, so a handler may call Initialize
    // again.
    if (auto done = std::move(_onComplete)) done();
}

void SocialSdk::OnFrame() {
    if (_pending && _autoComplete && --_framesLeft <= 0) CompleteInitialization();
    if (_hasShowRequest) {
        // Cleared before the call, so a ShowGame made inside the handler waits for the next frame.
        _hasShowRequest = false;
        if (_onShowHide) _onShowHide(_showRequest);
    }
}

SocialSdk& GetSocialSdk(Engine& engine) {
    if (SocialSdk* sdk = engine.Find<SocialSdk>()) return *sdk;
    return engine.Provide(std::make_unique<SocialSdk>());
}

}  // namespace engine
