// RateUS: the review prompt's two steps on a fake store, and on the desktop's store-less flow.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "GameFixture.h"
#include "RateUS.h"
#include "engine/services/StoreReview.h"

namespace {

// Managers whose operations the test completes by hand; every manager and call is kept.
struct FakeStore {
    // Hands out operations that stay pending until a test calls Complete on them, so a test can
    // hold the prompt between its two steps.
    struct Manager : engine::ReviewManager {
        explicit Manager(FakeStore& s) : store(s) {}
        std::shared_ptr<engine::ReviewOperation> RequestReviewFlow() override {
            store.requests.push_back(std::make_shared<engine::ReviewOperation>());
            return store.requests.back();
        }
        std::shared_ptr<engine::ReviewOperation> LaunchReviewFlow(const engine::ReviewInfo& info) override {
            store.launches.push_back({this, info.id, std::make_shared<engine::ReviewOperation>()});
            return store.launches.back().operation;
        }
        FakeStore& store;
    };
    // Notes which manager a launch went through and which information it was given, so that two
    // prompts can be told apart.
    struct Launch {
        const Manager* manager;
        std::uint64_t info;
        std::shared_ptr<engine::ReviewOperation> operation;
    };

    // Replaces the way the engine makes managers, so call it before the prompt starts. The factory
    // gives each new manager away, and `managers` keeps bare pointers that the tests use only to
    // compare identity.
    void Use(engine::Engine& engine) {
        engine::GetStoreReview(engine).SetManagerFactory([this]() -> std::unique_ptr<engine::ReviewManager> {
            auto manager = std::make_unique<Manager>(*this);
            managers.push_back(manager.get());
            return manager;
        });
    }

    std::vector<const Manager*> managers;
    std::vector<std::shared_ptr<engine::ReviewOperation>> requests;
    std::vector<Launch> launches;
};

struct PromptScene {
    PromptScene() : runtime(gametest::Headless()), engine(runtime.GetEngine()) {
        engine.GetLog().StartCapture();
        engine.RegisterScene(
            "S", [this](engine::Scene& s) { rate = &s.CreateObject("RateButton").AddComponent<RateUS>(); });
        engine.LoadSceneNow("S");
        runtime.StepFrames(1, 0.02f);
    }
    void Frames(int n) { runtime.StepFrames(n, 0.02f); }

    // Declared before `engine`: members are initialised in this order, and the reference is taken
    // from the runtime.
    engine::Runtime runtime;
    engine::Engine& engine;
    // A Ref rather than a bare pointer, because it reads null once the scene with the button is
    // gone.
    engine::Ref<RateUS> rate;
};

}  // namespace

TEST(RateUS, OnTheDesktopTheRequestFailsAndNothingIsShown) {
    PromptScene p;
    p.engine.GetLog().ClearCaptured();
    p.rate->PressRateUS();
    p.Frames(2);
    // A manager is made even where there is no store; it is the request that fails.
    EXPECT_NE(p.rate->ReviewManagerInUse(), nullptr);
    EXPECT_FALSE(p.rate->PlayReviewInfo().has_value());
    EXPECT_TRUE(p.engine.GetLog().Captured().empty());  // quietly
}

TEST(RateUS, AFailedRequestLaunchesNothing) {
    for (const engine::ReviewError error : {engine::ReviewError::Failed, engine::ReviewError::NoStore}) {
        PromptScene p;
        FakeStore store;
        store.Use(p.engine);
        p.rate->RateUsCall();
        p.Frames(3);
        ASSERT_EQ(store.requests.size(), 1u);
        // Information comes along with the error to show that the error decides: a launch carrying
        // 5 would mean it had been overlooked.
        store.requests[0]->Complete(error, engine::ReviewInfo{5});
        p.Frames(3);
        EXPECT_TRUE(store.launches.empty());
        EXPECT_FALSE(p.rate->PlayReviewInfo().has_value());
    }
}

TEST(RateUS, ACompletedPromptLetsGoOfItsInformationAndKeepsItsManager) {
    PromptScene p;
    FakeStore store;
    store.Use(p.engine);
    p.rate->PressRateUS();
    p.Frames(2);
    EXPECT_TRUE(store.launches.empty());  // waits for the request
    store.requests[0]->Complete(engine::ReviewError::NoError, engine::ReviewInfo{42});
    p.Frames(1);
    ASSERT_EQ(store.launches.size(), 1u);
    EXPECT_EQ(store.launches[0].info, 42u);
    EXPECT_EQ(store.launches[0].manager, store.managers[0]);
    ASSERT_TRUE(p.rate->PlayReviewInfo().has_value());  // held until the launch completes
    // The launch is still open, so passing frames alone must not release the information.
    p.Frames(3);
    EXPECT_TRUE(p.rate->PlayReviewInfo().has_value());
    // The launch's outcome is not looked at.
    store.launches[0].operation->Complete(engine::ReviewError::Failed);
    p.Frames(1);
    EXPECT_FALSE(p.rate->PlayReviewInfo().has_value());
    EXPECT_EQ(p.rate->ReviewManagerInUse(), store.managers[0]);
}

TEST(RateUS, TwoPendingPromptsBothLaunchThroughTheLatestManager) {
    PromptScene p;
    FakeStore store;
    store.Use(p.engine);
    p.rate->PressRateUS();
    // This frame lets the first press make its manager and request before the second press.
    p.Frames(1);
    p.rate->PressRateUS();
    p.Frames(1);
    ASSERT_EQ(store.managers.size(), 2u);
    ASSERT_EQ(store.requests.size(), 2u);
    store.requests[0]->Complete(engine::ReviewError::NoError, engine::ReviewInfo{1});
    store.requests[1]->Complete(engine::ReviewError::NoError, engine::ReviewInfo{2});
    p.Frames(1);
    ASSERT_EQ(store.launches.size(), 2u);
    // The first request came from managers[0], yet its launch goes through managers[1]: the
    // component holds one manager, replaced by the later press, and uses the one held at launch
    // time. The information stays with its own prompt, 1 and 2.
    for (const auto& launch : store.launches) EXPECT_EQ(launch.manager, store.managers[1]);
    EXPECT_EQ(store.launches[0].info, 1u);
    EXPECT_EQ(store.launches[1].info, 2u);
}

TEST(RateUS, LeavingTheSceneEndsAPendingPrompt) {
    PromptScene p;
    FakeStore store;
    store.Use(p.engine);
    p.engine.RegisterScene("Other", [](engine::Scene&) {});
    p.rate->PressRateUS();
    p.Frames(1);
    p.engine.LoadSceneNow("Other");
    EXPECT_EQ(p.rate.Get(), nullptr);
    // Completes the request after its component is gone; the frames that follow would give a
    // surviving prompt the chance to launch.
    store.requests[0]->Complete(engine::ReviewError::NoError, engine::ReviewInfo{3});
    p.Frames(2);
    EXPECT_TRUE(store.launches.empty());
}
