/*
 * Checks the animator's typed parameters and its clock. Time moves either with the engine's
 * frames, while the component is enabled, or through direct calls to Update, and the two add to
 * the same total. The steps used are exact in binary, so times can be compared with EXPECT_EQ.
 */
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "engine/render/Animator.h"

using namespace engine;
using enginetest::EngineFixture;

TEST(Animator, ParametersKeepTheirTypeAndMissingOnesReadAsZero) {
    EngineFixture f;
    Animator& a = f.Make("Model").AddComponent<Animator>();
    a.SetInt("moving", 2);
    a.SetBool("Jump", true);
    a.SetFloat("Speed", 3.5f);
    EXPECT_EQ(a.GetInt("moving"), 2);
    EXPECT_TRUE(a.GetBool("Jump"));
    EXPECT_EQ(a.GetFloat("Speed"), 3.5f);
    // Another type, or a missing name, reads as the default.
    EXPECT_EQ(a.GetFloat("moving"), 0.0f);
    EXPECT_EQ(a.GetInt("Jump"), 0);
    EXPECT_FALSE(a.GetBool("show"));
    EXPECT_FALSE(a.HasParameter("show"));
    // Setting with another type replaces the parameter.
    a.SetBool("moving", true);
    EXPECT_EQ(a.GetInt("moving"), 0);
    EXPECT_TRUE(a.GetBool("moving"));
}

TEST(Animator, TheEngineAdvancesItOnScaledTimeOnlyWhileEnabled) {
    EngineFixture f;
    Animator& a = f.Make("Model").AddComponent<Animator>();
    f.Frames(4, 0.25f);
    EXPECT_EQ(a.Time(), 1.0f);
    f.engine.GetTime().SetTimeScale(0.0f);
    // At time scale 0 these frames carry no scaled time, so the clock stays at 1.0.
    f.Frames(4, 0.25f);
    EXPECT_EQ(a.Time(), 1.0f);
    f.engine.GetTime().SetTimeScale(1.0f);

    // Disabled: frames leave it alone; stepping by hand still works (stop-motion).
    a.SetEnabled(false);
    f.Frames(4, 0.25f);
    EXPECT_EQ(a.Time(), 1.0f);
    const int updates = a.UpdateCount();
    a.Update(0.5f);
    EXPECT_EQ(a.Time(), 1.5f);
    EXPECT_EQ(a.UpdateCount(), updates + 1);
    // Negative and NaN steps are ignored, so the clock neither runs back nor turns into NaN.
    a.Update(-1.0f);
    a.Update(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(a.Time(), 1.5f);
    a.speed = 2.0f;
    // 0.25 s at speed 2 adds 0.5, taking 1.5 to 2.0.
    a.Update(0.25f);
    EXPECT_EQ(a.Time(), 2.0f);
}
