// Virtual cameras placing the main camera: selection, targets and blending.
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "engine/core/Transform.h"
#include "engine/math/Math.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/VirtualCamera.h"

using namespace engine;
using enginetest::EngineFixture;

namespace {

// Starts with a main camera and no virtual one. The pointer to the main camera is plain, so it
// must not be used once a test has destroyed that camera.
struct CameraFixture : EngineFixture {
    CameraFixture() { main = &Make("Main").AddComponent<Camera>(); }
    // The position is set before the component is added, and the priority after it. Cameras made
    // with the default priority tie, and the one made last then leads because it was enabled last.
    VirtualCamera& Virtual(const char* name, const glm::vec3& position, int priority = 10) {
        GameObject& o = Make(name);
        o.transform().SetPosition(position);
        auto& v = o.AddComponent<VirtualCamera>();
        v.priority = priority;
        return v;
    }
    Renderer& renderer() { return Renderer::Of(engine); }
    glm::vec3 MainPosition() const { return main->transform().Position(); }
    Camera* main;
};

// Compares each axis on its own, so a failure shows which coordinate is off.
void ExpectNear(const glm::vec3& a, const glm::vec3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

}  // namespace

// A and B tie at priority 10, and B leads as the last enabled. Turning A off and on makes A the
// latest, so the lead changes without any change of priority.
TEST(VirtualCamera, HighestPriorityDrivesTiesGoToTheLastEnabled) {
    CameraFixture f;
    VirtualCamera& a = f.Virtual("A", {1, 0, 0});
    VirtualCamera& b = f.Virtual("B", {2, 0, 0});
    VirtualCamera& low = f.Virtual("Low", {3, 0, 0}, 1);
    EXPECT_EQ(f.renderer().ActiveVirtualCamera(), &b);
    a.SetEnabled(false);
    a.SetEnabled(true);
    EXPECT_EQ(f.renderer().ActiveVirtualCamera(), &a);
    a.SetEnabled(false);
    b.SetEnabled(false);
    EXPECT_EQ(f.renderer().ActiveVirtualCamera(), &low);
    low.gameObject().SetActive(false);
    EXPECT_EQ(f.renderer().ActiveVirtualCamera(), nullptr);
    b.priority = 20;
    b.SetEnabled(true);
    // A is again the last enabled, but B now has priority 20: the order of enabling matters only
    // between equal priorities.
    a.SetEnabled(true);
    EXPECT_EQ(f.renderer().ActiveVirtualCamera(), &b);
}

TEST(VirtualCamera, FirstOneCutsAndWithNoneTheCameraStays) {
    CameraFixture f;
    f.main->transform().SetPosition({0, 5, 0});
    // With no virtual camera present, these frames must leave the position set by hand alone.
    f.Frames(3);
    ExpectNear(f.MainPosition(), {0, 5, 0});

    VirtualCamera& v = f.Virtual("V", {4, 2, 0});
    v.transform().SetEulerAngles({10, 20, 0});
    v.fieldOfView = 40.0f;
    f.Frames(1);
    ExpectNear(f.MainPosition(), {4, 2, 0});
    EXPECT_LT(math::AngleBetween(f.main->transform().Rotation(), v.transform().Rotation()), 1e-3f);
    EXPECT_EQ(f.main->fieldOfView, 40.0f);
    // The main camera had no virtual camera to blend from, so it takes position, rotation and
    // field of view in a single frame.
    EXPECT_FALSE(f.renderer().IsBlending());

    v.SetEnabled(false);
    f.Frames(2);
    ExpectNear(f.MainPosition(), {4, 2, 0});
}

TEST(VirtualCamera, ChangingCameraBlendsOnRealTimeEvenWhilePaused) {
    CameraFixture f;
    VirtualCamera& a = f.Virtual("A", {0, 0, 0});
    f.Frames(1);
    VirtualCamera& b = f.Virtual("B", {10, 0, 0});
    // Game time stands still from here, so any movement below comes from real time.
    f.engine.GetTime().SetTimeScale(0.0f);
    ASSERT_EQ(f.renderer().Settings().cameraBlendTime, 0.5f);

    // The switch frame starts from where the camera is; then smoothstep over 0.5 s.
    f.Frames(1, 0.1f);
    EXPECT_TRUE(f.renderer().IsBlending());
    ExpectNear(f.MainPosition(), {0, 0, 0});
    // Smoothstep is t * t * (3 - 2 * t): at t = 0.2 it gives 0.04 * 2.6 = 0.104, which over the 10
    // units between the cameras is 1.04.
    const float expected[] = {1.04f, 3.52f, 6.48f, 8.96f};  // 10 * smoothstep(0.2, 0.4, 0.6, 0.8)
    for (float x : expected) {
        f.Frames(1, 0.1f);
        ExpectNear(f.MainPosition(), {x, 0, 0});
    }
    f.Frames(1, 0.1f);
    ExpectNear(f.MainPosition(), {10, 0, 0});
    EXPECT_FALSE(f.renderer().IsBlending());

    // Back to A; halfway there, B again: that blend starts from the halfway point.
    b.SetEnabled(false);
    // This is the switch frame, which only fixes the starting point. The next frame adds 0.25 s,
    // half of the blend time, and smoothstep at a half is a half, hence 5.
    f.Frames(1, 0.1f);
    f.Frames(1, 0.25f);
    ExpectNear(f.MainPosition(), {5, 0, 0});
    b.SetEnabled(true);
    f.Frames(1, 0.1f);
    ExpectNear(f.MainPosition(), {5, 0, 0});
    // Halfway through a blend that runs from 5 to 10, not from 0 to 10, so the camera stands at
    // 7.5 and does not jump when a blend is interrupted.
    f.Frames(1, 0.25f);
    ExpectNear(f.MainPosition(), {7.5f, 0, 0});
    (void)a;
}

TEST(VirtualCamera, FollowsWithAnOffsetAndLooksAtItsTarget) {
    CameraFixture f;
    GameObject& player = f.Make("Player");
    player.transform().SetPosition({5, 0, 5});
    player.transform().SetEulerAngles({0, 90, 0});  // facing +X
    GameObject& chest = f.Make("Chest");
    chest.transform().SetPosition({5, 0, 15});

    VirtualCamera& v = f.Virtual("Follow", {0, 0, 0});
    v.SetFollow(&player.transform());
    // In world axes the camera lands at (5, 0, 5) + (0, 3, -4) = (5, 3, 1), whichever way the
    // player faces.
    v.followOffset = {0, 3, -4};
    f.Frames(1);
    ExpectNear(f.MainPosition(), {5, 3, 1});
    // The player's turn of 90 degrees carries the offset's -4 along Z over to -4 along X, giving
    // (1, 3, 5).
    v.offsetInTargetSpace = true;  // behind the player is now -X
    f.Frames(1);
    ExpectNear(f.MainPosition(), {1, 3, 5});

    v.offsetInTargetSpace = false;
    v.SetLookAt(&chest.transform());
    player.transform().SetPosition({5, 0, 0});
    f.Frames(1);
    // From here the chest at (5, 0, 15) lies in the direction (0, -3, 19), which is what the next
    // line expects as the forward axis.
    ExpectNear(f.MainPosition(), {5, 3, -4});
    ExpectNear(f.main->transform().Forward(), math::Normalized(glm::vec3(0, -3, 19)));

    // A destroyed target reads as none: the camera keeps its own rotation and position.
    f.engine.Destroy(chest);
    f.engine.Destroy(player);
    // The position falls back to the origin because that is where Virtual placed this camera's own
    // object.
    f.Frames(2);
    EXPECT_EQ(v.LookAt(), nullptr);
    EXPECT_EQ(v.Follow(), nullptr);
    ExpectNear(f.MainPosition(), {0, 0, 0});
    ExpectNear(f.main->transform().Forward(), {0, 0, 1});
}

// The old main camera was under A's control when it was destroyed. B then takes the lead on a
// camera that has no earlier view to blend from, so it cuts straight to x = 7.
TEST(VirtualCamera, ANewMainCameraStartsWithoutABlend) {
    CameraFixture f;
    f.Virtual("A", {1, 0, 0});
    f.Frames(1);
    f.engine.Destroy(f.main->gameObject());
    f.Frames(1);
    Camera& next = f.Make("Next").AddComponent<Camera>();
    f.Virtual("B", {7, 0, 0});
    f.Frames(1);
    ExpectNear(next.transform().Position(), {7, 0, 0});
    EXPECT_FALSE(f.renderer().IsBlending());
}
