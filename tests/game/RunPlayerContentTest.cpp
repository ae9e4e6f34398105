// The run scene as authored, from the player's side: the level, the player object, its
// screens and how they sit on the heads-up display.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "Player/DeadUI.h"
#include "Player/PlayerHealth.h"
#include "Player/PlayerMove.h"
#include "Player/Quillo.h"
#include "Player/StatUI.h"
#include "SceneFixture.h"
#include "content/PlayerBuilder.h"
#include "content/RunLevel.h"
#include "engine/math/Math.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/VirtualCamera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Panel.h"

using gametest::SceneFixture;

namespace {

// Loads the run scene as soon as the fixture is built and steps no frame, so a test sees the scene
// exactly as loading left it until it calls Frames or Tap itself.
struct RunWorld : SceneFixture {
    RunWorld() {
        engine.LoadSceneNow(content::kRunScene);
        // Null if nothing has that name. The first test asserts on it, so a renamed player object
        // shows up there as a plain failure.
        playerObject = Object("Player");
    }
    engine::PhysicsWorld& physics() { return runtime.GetPhysics(); }
    // Counts objects of the active scene by name, inactive ones included. The callback returns
    // true to keep the walk going after a match, whereas SceneFixture::Object stops at the first.
    int Count(std::string_view name) {
        int n = 0;
        for (engine::Transform* root : engine.ActiveScene().Roots())
            root->gameObject().Walk(true, [&](const engine::GameObject& o) {
                n += o.GetName() == name ? 1 : 0;
                return true;
            });
        return n;
    }
    engine::GameObject* playerObject = nullptr;
};

}  // namespace

TEST(RunScenePlayer, ThePlayerCarriesEveryPartAndJoinsTheCompositionWithoutAWarning) {
    RunWorld f;
    // The fixture starts capturing the log before the scene loads, so a warning raised while the
    // scene is built counts here too.
    EXPECT_EQ(gametest::WarningCount(f.log()), 0u);
    ASSERT_NE(f.playerObject, nullptr);
    engine::GameObject& p = *f.playerObject;
    Quillo* player = p.GetComponent<Quillo>();
    ASSERT_NE(player, nullptr);
    EXPECT_NE(p.GetComponent<engine::Rigidbody>(), nullptr);
    EXPECT_NE(p.GetComponent<engine::CapsuleCollider>(), nullptr);
    EXPECT_EQ(player->PlayerMoveService(), p.GetComponent<PlayerMove>());
    EXPECT_EQ(player->PlayerHealthService(), p.GetComponent<PlayerHealth>());
    ASSERT_NE(player->_PlayerSO, nullptr);
    EXPECT_EQ(player->_PlayerSO->name, "Quillo");
    // Holds before any frame has run, so initialisation must be finished within the load itself.
    EXPECT_TRUE(player->IsInited());

    engine::Container& c = f.engine.ActiveScene().GetContainer();
    // The same object must answer to the base type, as the container hands it out under
    // PlayerController.
    EXPECT_EQ(c.Resolve<PlayerController>(), player);
    EXPECT_EQ(c.Resolve<DeadUI>(), &f.Get<DeadUI>("DeadUI"));

    // The run view hangs on the pitch pivot, which hangs on the yaw pivot, and comes first.
    CamerasDirector& director = f.Get<CamerasDirector>("CamerasDirector");
    // An assertion, since the next line indexes the list and would read past the end of an empty
    // one.
    ASSERT_FALSE(director.VirtualCams.empty());
    engine::VirtualCamera* run = director.VirtualCams[0].Get();
    ASSERT_NE(run, nullptr);
    EXPECT_EQ(director.ActiveCamera(), run);
    EXPECT_TRUE(run->transform().IsChildOf(*player->PlayerMoveService()->_ViewRotateVertical));
    EXPECT_TRUE(player->PlayerMoveService()->_ViewRotateVertical->IsChildOf(
        *player->PlayerMoveService()->_ViewRotateHorizontal));
    // The count comes after a frame has run and includes inactive objects, so a second camera that
    // was merely switched off would still make it 2.
    f.Frames(1);
    EXPECT_EQ(f.Count("CM Run"), 1);  // the stand-in run camera is gone
    EXPECT_EQ(f.Object("CM GameOver")->GetComponent<engine::VirtualCamera>()->Follow(), &p.transform());
    // The body that tips over sits in the body container.
    EXPECT_TRUE(player->_Vis->IsChildOf(*player->PlayerMoveService()->_BodyContainer));
}

TEST(RunScenePlayer, TheCharacterSettlesOnTheGroundRunsWithTheKeysAndItsGroundRayMissesItsOwnCapsule) {
    RunWorld f;
    engine::GameObject& p = *f.playerObject;
    const engine::CapsuleCollider& capsule = *p.GetComponent<engine::CapsuleCollider>();
    // The origin lies inside the capsule, whose bottom is within the ground ray's reach.
    const float bottom = capsule.Center().y - capsule.Height() * 0.5f;
    // The three checks place the origin between the capsule's ends. For instance, height 2 centred
    // at y 0.9 gives a bottom of -0.1 and a top of 1.9, and the ground ray must then be longer
    // than 0.1 to leave the capsule.
    EXPECT_LT(bottom, 0.0f);
    EXPECT_GT(bottom, -PlayerMove::kGroundRayLength);
    EXPECT_GT(capsule.Center().y + capsule.Height() * 0.5f, 0.0f);

    // 30 frames of 0.02 s give the character 0.6 s to come to rest before the ground check is
    // read.
    f.Frames(30);
    PlayerMove& move = *p.GetComponent<PlayerMove>();
    EXPECT_TRUE(move.IsGrounded());
    // The ray starts at the object's origin, which the checks above place inside the capsule. A
    // hit on the player itself would report ground even in mid-air.
    const auto hit = f.physics().Raycast(p.transform().Position(), {0, -1, 0}, PlayerMove::kGroundRayLength);
    ASSERT_TRUE(hit);
    EXPECT_NE(&hit->collider->gameObject(), &p);

    const glm::vec3 start = p.transform().Position();
    f.input().PressKey(engine::Key::D);
    // The key stays down for 60 frames of 0.02 s, or 1.2 s, so passing 3 units means an average
    // above 2.5 units per second along +x.
    f.Frames(60);
    f.input().ReleaseKey(engine::Key::D);
    EXPECT_GT(p.transform().Position().x - start.x, 3.0f);
}

TEST(RunScenePlayer, TheLevelIs200UnitsAcrossWithSlopesBothSidesOf45DegreesAndClearSpawnPoints) {
    RunWorld f;
    f.Frames(1);
    // Ground everywhere inside the walls.
    for (const glm::vec2 corner :
         {glm::vec2(97, 97), glm::vec2(-97, 97), glm::vec2(97, -97), glm::vec2(-97, -97)}) {
        // Reaches from y 0.5 down to -0.5, so ground at 0 is met halfway. The corners at 97 lie 3
        // units inside the 100 that is half of the level's width.
        const auto hit = f.physics().Raycast({corner.x, 0.5f, corner.y}, {0, -1, 0}, 1.0f);
        ASSERT_TRUE(hit) << corner.x << ", " << corner.y;
        EXPECT_NEAR(hit->point.y, 0.0f, 1e-4f);
    }

    int gentle = 0;
    int steep = 0;
    for (engine::Transform* child : f.Object("Level")->transform().Children()) {
        const std::string& name = child->gameObject().GetName();
        // rfind with position 0 tests for a prefix. Only children whose name begins with "Ramp" go
        // on, and those with "Top" anywhere in the name are left out, so a name such as
        // "RampGentleTop" is not measured.
        if (name.rfind("Ramp", 0) != 0 || name.find("Top") != std::string::npos) continue;
        // The slope as the ground check measures it: the normal straight down onto its middle.
        const glm::vec3 middle = child->Position();
        // Starts 10 units above the ramp's middle and ends 10 below it, so it comes onto the upper
        // face from outside.
        const auto hit = f.physics().Raycast(middle + glm::vec3(0, 10, 0), {0, -1, 0}, 20.0f);
        ASSERT_TRUE(hit) << name;
        // The angle between the surface normal and straight up equals the slope: 0 for flat
        // ground, 30 for a ramp of 30 degrees.
        const float angle = engine::math::Angle(hit->normal, {0, 1, 0});
        (angle < PlayerMove::kMaxGroundAngle ? gentle : steep) += 1;
        // The tally splits at PlayerMove::kMaxGroundAngle but the name is held to 45 degrees. If
        // that constant moves, the names still have to match the measured slope.
        EXPECT_EQ(name.rfind(angle < 45.0f ? "RampGentle" : "RampSteep", 0), 0u) << name << " " << angle;
    }
    EXPECT_GE(gentle, 2);
    EXPECT_GE(steep, 2);

    GameManager& gm = f.Get<GameManager>("GameManager");
    ASSERT_GE(gm._SpawnPoints.size(), 3u);
    for (const auto& point : gm._SpawnPoints) {
        const glm::vec3 at = point->Position();
        const auto ground = f.physics().Raycast(at + glm::vec3(0, 0.5f, 0), {0, -1, 0}, 1.0f);
        ASSERT_TRUE(ground);
        // With the point at height 0, the sphere below, of radius 2 and centred 2.1 up, ends 0.1
        // above the ground and so does not report the ground as an obstacle.
        EXPECT_NEAR(ground->point.y, 0.0f, 1e-4f);
        // Room for the character: nothing but the character itself within 2 units, above the ground.
        for (engine::Collider* c : f.physics().OverlapSphere(at + glm::vec3(0, 2.1f, 0), 2.0f))
            EXPECT_EQ(&c->gameObject(), f.playerObject) << c->gameObject().GetName();
    }
}

TEST(RunScenePlayer, TheStatsPanelShowsBesideTheMenuWithoutTakingItsPresses) {
    RunWorld f;
    PlayerStats& stats = f.Get<PlayerStats>("PlayerStats");
    // The argument true takes in inactive children, which matters because the panel is still
    // closed at this point.
    EXPECT_EQ(stats.gameObject().GetComponentsInChildren<StatUI>(true).size(), 11u);
    EXPECT_FALSE(stats._Canvas->ActiveSelf());

    f.Tap(f.Get<engine::Button>("ButtonMenu"));
    ASSERT_TRUE(stats._Canvas->ActiveSelf());
    EXPECT_EQ(f.Get<engine::Text>("TextName").GetText(), "Max Health HP");
    EXPECT_EQ(f.Get<engine::Text>("TextValue").GetText(), "100");
    engine::Button& resume = f.Get<engine::Button>("ButtonCloseMenu");
    // Asks which widget would take a press at the button's centre. If the stats panel lay over it,
    // the panel would be the answer and the menu could not be closed from there.
    EXPECT_EQ(f.engine.Find<engine::InterfaceSystem>()->WidgetAt(f.Centre(resume)), &resume);
    f.Tap(resume);
    EXPECT_FALSE(stats._Canvas->ActiveSelf());
}

TEST(RunScenePlayer, TheDeathScreenCoversTheDisplayAndLeadsBackToTheLobby) {
    RunWorld f;
    PlayerHealth& health = *f.playerObject->GetComponent<PlayerHealth>();
    // Measured while the button is still uncovered. Centre gives (-1, -1) for a widget that is not
    // visible, which would make the later check meaningless.
    const glm::vec2 jump = f.Centre(f.Get<engine::Button>("ButtonJump"));
    health.TakeDamage(1000);
    // 24 frames of 0.125 s make 3 s, time enough for the death screen to come up.
    f.Frames(24, 0.125f);
    DeadUI& dead = f.Get<DeadUI>("DeadUI");
    ASSERT_TRUE(dead._Canvas->ActiveSelf());
    EXPECT_EQ(f.engine.Find<engine::InterfaceSystem>()->WidgetAt(jump), &f.Get<engine::Panel>("DeathShade"));

    f.Tap(f.Get<engine::Button>("ButtonConfirm"));
    EXPECT_TRUE(dead._RecrodScreen->ActiveSelf());
    EXPECT_EQ(dead._TextBestResult->GetText(), "Best: 0 Kills");
    EXPECT_EQ(dead._TextWorldPosRating->GetText(), "# 1000000 Worldwide");
    // Tap runs one frame for the press and one for the release, so the lobby must be the active
    // scene by the end of the second.
    f.Tap(f.Get<engine::Button>("ButtonReload"));
    EXPECT_EQ(f.engine.ActiveScene().Name(), content::kLobbyScene);
}
