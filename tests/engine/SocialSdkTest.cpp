/*
 * Checks that initialisation and the SDK's handlers run from the frame loop and not inside the
 * call that asks for them. Each test gets the SDK from its engine, calls Initialize and then steps
 * frames; with automatic completion off, CompleteInitialization takes the place of the frames.
 */
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "engine/services/SocialSdk.h"

using namespace engine;

TEST(SocialSdk, InitialisesOnALaterFrameAndCallsHandlersOnTheMainLoop) {
    enginetest::EngineFixture f;
    SocialSdk& sdk = GetSocialSdk(f.engine);
    EXPECT_EQ(&sdk, &GetSocialSdk(f.engine)) << "one per engine";
    int completed = 0;
    std::vector<bool> shown;
    sdk.Initialize([&] { ++completed; }, [&](bool s) { shown.push_back(s); });
    EXPECT_FALSE(sdk.IsInitialized());
    // One frame is not enough: initialisation finishes in the second.
    f.Frames(1);
    EXPECT_EQ(completed, 0);
    f.Frames(1);
    EXPECT_TRUE(sdk.IsInitialized());
    EXPECT_EQ(completed, 1);
    f.Frames(3);
    EXPECT_EQ(completed, 1) << "the completion handler runs once";

    sdk.ShowGame(false);
    EXPECT_TRUE(shown.empty()) << "handlers never run inside the caller";
    f.Frames(1);
    sdk.ShowGame(true);
    f.Frames(1);
    EXPECT_EQ(shown, (std::vector<bool>{false, true}));
}

TEST(SocialSdk, HeldBackInitialisationCompletesOnlyWhenFinishedByHand) {
    enginetest::EngineFixture f;
    SocialSdk& sdk = GetSocialSdk(f.engine);
    sdk.SetAutoComplete(false);
    int completed = 0;
    sdk.Initialize([&] { ++completed; });
    f.Frames(10);
    EXPECT_FALSE(sdk.IsInitialized());
    sdk.CompleteInitialization();
    // The repeated call must not run the handler again.
    sdk.CompleteInitialization();
    EXPECT_TRUE(sdk.IsInitialized());
    EXPECT_EQ(completed, 1);
    sdk.ReportAppActive();
    EXPECT_EQ(sdk.ActiveReports(), 1);
}
