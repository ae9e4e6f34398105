/*
 * Starts the application, then stays behind as the object that answers the platform's and the
 * SDK's notices. Creation subscribes to the pause notice; the first frame marks the object as kept
 * before it requests the lobby, so the handlers still find it once the start-up scene is gone. An
 * SDK that is not up at that point is tried again on each return from the background until it is.
 */
#include "InitApp.h"

#include "engine/core/Engine.h"
#include "engine/core/Ref.h"
#include "engine/services/SocialSdk.h"

namespace {
constexpr int kTargetFrameRate = 60;
}  // namespace

void InitApp::OnCreate() {
    GetEngine().GetTime().SetTargetFrameRate(kTargetFrameRate);
    GetEngine().OnApplicationPause.AddListener(*this, [this](bool paused) { OnApplicationPause(paused); });
}

void InitApp::OnFirstFrame() {
    engine::Engine& engine = GetEngine();
    engine.KeepAcrossLoads(gameObject());

    engine::SocialSdk& sdk = engine::GetSocialSdk(engine);
    if (sdk.IsInitialized()) {
        sdk.ReportAppActive();
    } else {
        // The SDK outlives every scene object: its handlers reach this one through a weak handle.
        engine::Ref<InitApp> self(this);
        sdk.Initialize(
            [self] {
                if (InitApp* app = self.Get()) app->InitCallback();
            },
            [self](bool isGameShown) {
                if (InitApp* app = self.Get()) app->OnHideGame(isGameShown);
            });
    }

    engine.LoadScene("Lobby");
}

void InitApp::InitCallback() {
    engine::SocialSdk& sdk = engine::GetSocialSdk(GetEngine());
    if (sdk.IsInitialized()) sdk.ReportAppActive();
}

void InitApp::OnHideGame(bool isGameShown) {
    engine::Time& time = GetEngine().GetTime();
    // A show with no hide before it matches neither branch, so it cannot overwrite the current
    // time scale with a stale stored one.
    if (!isGameShown) {
        // A second hide keeps the time scale from before the first.
        if (!_gameHidden) _timeScaleBeforeHide = time.TimeScale();
        _gameHidden = true;
        time.SetTimeScale(0.0f);
    } else if (_gameHidden) {
        _gameHidden = false;
        time.SetTimeScale(_timeScaleBeforeHide);
    }
}

void InitApp::OnApplicationPause(bool paused) {
    if (paused) return;
    engine::SocialSdk& sdk = engine::GetSocialSdk(GetEngine());
    if (sdk.IsInitialized()) {
        sdk.ReportAppActive();
        return;
    }
    if (!_resumeCallback) {
        // The handler needs only the SDK, so it captures that pointer and not this object.
        engine::SocialSdk* sdkPtr = &sdk;  // lives until the engine ends
        _resumeCallback = [sdkPtr] { sdkPtr->ReportAppActive(); };
    }
    sdk.Initialize(_resumeCallback);
}
