// Start-up (InitApp and the social SDK) and the lobby (the run count and Play).
#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "InitApp.h"
#include "Lobby/LobbyManager.h"
#include "SceneFixture.h"
#include "engine/services/PreferenceStore.h"
#include "engine/services/SocialSdk.h"
#include "engine/ui/Button.h"

using gametest::SceneFixture;

namespace {

struct Startup : SceneFixture {
    explicit Startup(bool sdkCompletes) : sdk(engine::GetSocialSdk(engine)) {
        sdk.SetAutoComplete(sdkCompletes);
        engine.LoadSceneNow(content::kStartupScene);
        Frames(1);  // InitApp's first frame: the lobby loads at its end
    }
    InitApp* App() {
        for (engine::Transform* root : engine.PersistentScene().Roots())
            if (InitApp* app = root->gameObject().GetComponent<InitApp>()) return app;
        return nullptr;
    }
    void Show(bool shown) {
        sdk.ShowGame(shown);
        Frames(1);
    }
    engine::SocialSdk& sdk;
};

std::string RunsText(SceneFixture& f) {
    return f.Get<engine::Text>("TextRuns").GetText();
}

int StartRunCount(const engine::AnalyticsEvent& e) {
    EXPECT_EQ(e.name, "start_run");
    EXPECT_EQ(e.params.size(), 1u);
    EXPECT_EQ(e.params[0].first, "count");
    return std::get<std::int32_t>(e.params[0].second);
}

}  // namespace

TEST(InitApp, StaysAcrossLoadsStartsTheSdkAndOpensTheLobbyWithoutWaitingForIt) {
    Startup f(/*sdkCompletes=*/false);
    EXPECT_EQ(f.engine.GetTime().TargetFrameRate(), 60);
    EXPECT_EQ(f.engine.ActiveScene().Name(), content::kLobbyScene);
    ASSERT_NE(f.App(), nullptr);
    EXPECT_FALSE(f.sdk.IsInitialized());
    f.Frames(5);
    EXPECT_EQ(f.sdk.ActiveReports(), 0);
    f.sdk.CompleteInitialization();  // the completion handler reports the application active
    EXPECT_EQ(f.sdk.ActiveReports(), 1);

    f.engine.LoadSceneNow(content::kRunScene);
    EXPECT_NE(f.App(), nullptr);
}

TEST(InitApp, WithTheSdkAlreadyUpReportsTheApplicationActiveAtOnce) {
    SceneFixture f;
    engine::SocialSdk& sdk = engine::GetSocialSdk(f.engine);
    sdk.Initialize([] {});
    f.Frames(engine::SocialSdk::kInitFrames);
    ASSERT_TRUE(sdk.IsInitialized());
    f.engine.LoadSceneNow(content::kStartupScene);
    f.Frames(1);
    EXPECT_EQ(sdk.ActiveReports(), 1);
    EXPECT_EQ(f.engine.ActiveScene().Name(), content::kLobbyScene);
}

TEST(InitApp, ShowingTheGameAgainBringsBackTheTimeScaleItWasHiddenAt) {
    std::vector<bool> pauses;  // declared before the engine, which raises into it as it ends
    Startup f(/*sdkCompletes=*/true);
    f.Frames(engine::SocialSdk::kInitFrames);
    f.Tap(f.Get<engine::Button>("ButtonPlay"));
    ASSERT_EQ(f.engine.ActiveScene().Name(), content::kRunScene);
    f.Get<GameManager>("GameManager").OnGamePaused.AddListener([&pauses](bool p) { pauses.push_back(p); });
    engine::Time& time = f.engine.GetTime();

    f.Show(false);  // a running game stops while hidden and runs again when shown
    EXPECT_EQ(time.TimeScale(), 0.0f);
    EXPECT_TRUE(f.App()->IsGameHidden());
    f.Show(true);
    EXPECT_EQ(time.TimeScale(), 1.0f);

    f.Tap(f.Get<engine::Button>("ButtonMenu"));  // paused behind the menu: stays paused
    ASSERT_EQ(time.TimeScale(), 0.0f);
    f.Show(false);
    f.Show(false);  // a second hide keeps what the first one saw
    f.Show(true);
    EXPECT_EQ(time.TimeScale(), 0.0f);
    f.Show(true);  // shown while not hidden: nothing to bring back
    EXPECT_EQ(time.TimeScale(), 0.0f);
    EXPECT_EQ(pauses, (std::vector<bool>{true}));  // the menu's pause only; hiding raises nothing
}

TEST(InitApp, EveryReturnFromTheBackgroundReportsOrRestartsTheSdk) {
    Startup f(/*sdkCompletes=*/false);
    f.engine.OnApplicationPause.Invoke(true);  // going to the background does nothing
    f.engine.OnApplicationPause.Invoke(false);
    f.engine.OnApplicationPause.Invoke(false);  // still not initialised: asked again
    f.sdk.CompleteInitialization();
    EXPECT_EQ(f.sdk.ActiveReports(), 1);  // the return's handler replaced the start-up's
    // The SDK was restarted without a show/hide handler, so hiding no longer stops time.
    f.Show(false);
    EXPECT_EQ(f.engine.GetTime().TimeScale(), 1.0f);

    f.engine.OnApplicationPause.Invoke(true);
    EXPECT_EQ(f.sdk.ActiveReports(), 1);
    f.engine.OnApplicationPause.Invoke(false);
    EXPECT_EQ(f.sdk.ActiveReports(), 2);
}

TEST(Lobby, CountsEveryRunAndPlayLoadsTheRunScene) {
    SceneFixture f;
    f.engine.LoadSceneNow(content::kLobbyScene);
    EXPECT_EQ(RunsText(f), "Runs: 0");
    engine::Button& play = f.Get<engine::Button>("ButtonPlay");
    EXPECT_EQ(f.Centre(play), glm::vec2(640, 360));  // the middle of the screen, for scripted clicks
    f.Tap({640, 360});
    ASSERT_EQ(f.analytics().events.size(), 1u);
    EXPECT_EQ(StartRunCount(f.analytics().events[0]), 0);
    EXPECT_EQ(f.runtime.GetPrefs().GetInt("VelmarshRuns"), 1);
    EXPECT_EQ(f.engine.ActiveScene().Name(), content::kRunScene);
    EXPECT_NE(f.Object("InputStatePlayerInGame"), nullptr);

    f.engine.LoadSceneNow(content::kLobbyScene);  // the run is left unfinished
    EXPECT_EQ(RunsText(f), "Runs: 1");
    f.input().SetScreenSize(1920, 1080);
    f.Tap({960, 540});
    ASSERT_EQ(f.analytics().events.size(), 2u);
    EXPECT_EQ(StartRunCount(f.analytics().events[1]), 1);
    EXPECT_EQ(f.runtime.GetPrefs().GetInt("VelmarshRuns"), 2);
}

TEST(Lobby, AStoredCountBelowZeroReadsAsZero) {
    SceneFixture f;
    f.runtime.GetPrefs().SetInt("VelmarshRuns", -4);
    f.engine.LoadSceneNow(content::kLobbyScene);
    EXPECT_EQ(RunsText(f), "Runs: 0");
    EXPECT_TRUE(f.log().HasLine(engine::LogLevel::Warning,
                                "LobbyManager: stored run count -4 is below 0; read as 0"));
    f.Get<LobbyManager>("LobbyManager").PressButtonPlay();
    EXPECT_EQ(f.runtime.GetPrefs().GetInt("VelmarshRuns"), 1);
    EXPECT_EQ(RunsText(f), "Runs: 0");  // the label is not rewritten
}
