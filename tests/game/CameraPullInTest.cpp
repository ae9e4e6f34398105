// The run camera kept out of the ground and the walls: pulled in towards the view pivot in front
// of whatever lies between them, wherever the view is turned; and, in the level, never inside
// a tree crown nor with a rock, a trunk or a crown between it and the character.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <vector>

#include "Player/CameraPullIn.h"
#include "PlayerFixture.h"
#include "content/RunLevel.h"
#include "engine/math/Math.h"
#include "engine/render/Camera.h"

using gametest::PlayerRun;
using gametest::PlayerRunSetup;

namespace {

// A wall of the level's obstacle layer, one unit thick, whose face towards the character passes
// through face with the given normal.
struct Wall {
    glm::vec3 face;
    glm::vec3 normal;
};

void AddWall(engine::Scene& scene, const Wall& wall) {
    engine::GameObject& object = scene.CreateObject("TestWall");
    object.SetLayer(content::kObstacleLayer);
    object.transform().SetPosition(wall.face - wall.normal * 0.5f + glm::vec3(0.0f, 5.0f, 0.0f));
    const glm::vec3 across = glm::abs(wall.normal);
    object.AddComponent<engine::BoxCollider>(across + (glm::vec3(1.0f) - across) *
                                                          glm::vec3(40.0f, 10.0f, 40.0f));
}

}  // namespace

TEST(CameraPullIn, TheRunCameraStaysInFrontOfWallsAndAboveTheGroundAtAnyPitch) {
    struct Case {
        const char* what;
        float yaw;
        float dragUp;  // pixels per frame
        std::optional<Wall> wall;
    };
    const Wall behind{{0.0f, 0.0f, -2.5f}, {0.0f, 0.0f, 1.0f}};
    const Wall left{{-2.5f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}};
    const Case cases[] = {
        {"a wall behind, the view level", 0.0f, 0.0f, behind},
        {"a wall behind, the view tilted fully up", 0.0f, 300.0f, behind},
        {"open ground, the view tilted fully up", 0.0f, 300.0f, std::nullopt},
        {"turned a quarter with the back to a wall", 90.0f, 0.0f, left},
        {"turned a quarter with the back to a wall, tilted fully up", 90.0f, 300.0f, left},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlayerRunSetup setup;
        if (c.wall) setup.extra = [&c](engine::Scene& scene) { AddWall(scene, *c.wall); };
        PlayerRun f(setup);
        f.Load();
        f.parts.yawPivot->SetRotation(engine::math::EulerToQuat({0.0f, c.yaw, 0.0f}));
        const engine::Transform& view = f.Object("Main Camera")->transform();
        for (int frame = 0; frame < 40; ++frame) {
            f.move->RotateView(0.0f, c.dragUp);
            f.Frames(1);
            const glm::vec3 at = view.Position();
            EXPECT_GE(at.y, CameraPullIn::kNearReach) << "frame " << frame;
            if (c.wall) {
                EXPECT_GE(glm::dot(at - c.wall->face, c.wall->normal), CameraPullIn::kNearReach)
                    << "frame " << frame;
            }
        }
        EXPECT_NEAR(f.move->CamRotationY(), c.dragUp > 0.0f ? -60.0f : 0.0f, 1e-3f);
        // Pulled in along the line from the pivot to where the rig puts the camera.
        const glm::vec3 pivot = f.parts.pitchPivot->Position();
        const glm::vec3 rig = f.parts.runCamera->transform().Position();
        const glm::vec3 shown = view.Position();
        EXPECT_LT(glm::length(shown - pivot), glm::length(rig - pivot) - 1.0f);
        EXPECT_NEAR(glm::length(glm::cross(shown - pivot, glm::normalize(rig - pivot))), 0.0f, 1e-4f);
    }
}

TEST(CameraPullIn, WithNothingInTheWayTheCameraStaysWhereTheRigPutsIt) {
    PlayerRun f;
    f.Load();
    f.Frames(30);
    EXPECT_EQ(f.Object("Main Camera")->transform().Position(), f.parts.runCamera->transform().Position());

    // A collider on a layer that does not block the view (the character's own, say) is ignored.
    engine::GameObject& post = f.scene().CreateObject("Post");
    post.transform().SetPosition(f.parts.pitchPivot->Position() + glm::vec3(0.0f, 0.0f, -3.0f));
    post.AddComponent<engine::BoxCollider>(glm::vec3(4.0f));
    f.Frames(1);
    EXPECT_EQ(f.Object("Main Camera")->transform().Position(), f.parts.runCamera->transform().Position());
}

TEST(CameraPullIn, InTheLevelTheCameraIsInNoCrownAndSeesTheCharacterPastEveryObstacle) {
    PlayerRunSetup setup;
    setup.flatGround = false;
    setup.extra = [](engine::Scene& scene) { content::BuildRunLevel(scene); };
    PlayerRun f(setup);
    f.Load();
    struct Solid {
        std::string name;
        glm::vec3 at;
        glm::vec3 halfSize;  // of the crown's ellipsoid
    };
    std::vector<Solid> solids;
    f.Object("Level")->Walk(true, [&](const engine::GameObject& o) {
        const std::string& name = o.GetName();
        if (name == "Rock" || name == "Boulder" || name == "Crown")
            solids.push_back({name, o.transform().Position(), o.transform().LossyScale() * 0.5f});
        return true;
    });
    ASSERT_GT(solids.size(), 50u);
    const engine::Transform& view = f.Object("Main Camera")->transform();
    ASSERT_NE(f.Object("CameraSubject"), nullptr);
    const engine::Transform& subject = f.Object("CameraSubject")->transform();
    engine::PhysicsWorld& physics = engine::PhysicsWorld::Of(f.engine);
    int pulledIn = 0;
    int views = 0;
    // The character facing away from each obstacle, so that the camera behind it looks across
    // it: 3 units from it, and as far as the camera stands behind, which puts the camera where
    // the obstacle is; the view level and tilted down, which lifts the camera into the crowns.
    for (const Solid& near : solids)
        for (int side = 0; side < 4; ++side)
            for (const float pitch : {0.0f, 15.0f, 35.0f})
                for (const bool under : {false, true}) {
                    const float yaw = 90.0f * static_cast<float>(side);
                    f.parts.yawPivot->SetRotation(engine::math::EulerToQuat({0.0f, yaw, 0.0f}));
                    f.parts.pitchPivot->SetLocalEulerAngles({pitch, 0.0f, 0.0f});
                    const glm::vec3 behind = f.parts.runCamera->transform().Position() - f.parts.pitchPivot->Position();
                    const float distance = under ? glm::length(glm::vec2(behind.x, behind.z)) : 3.0f;
                    const glm::vec2 away(std::sin(glm::radians(yaw)), std::cos(glm::radians(yaw)));
                    const glm::vec3 at(near.at.x + distance * away.x, content::kPlayerFootDepth,
                                       near.at.z + distance * away.y);
                    f.player->SetPositionAndRotation(at, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
                    f.Frames(2);
                    ++views;
                    SCOPED_TRACE(near.name + " at " + std::to_string(near.at.x) + ", " + std::to_string(near.at.z) +
                                 ", yaw " + std::to_string(yaw) + ", pitch " + std::to_string(pitch) +
                                 (under ? ", the camera at it" : ", 3 units off"));
                    const glm::vec3 camera = view.Position();
                    if (glm::length(camera - f.parts.runCamera->transform().Position()) > 1e-3f) ++pulledIn;
                    for (const Solid& crown : solids) {
                        if (crown.name != "Crown") continue;
                        const glm::vec3 inside = (camera - crown.at) / crown.halfSize;
                        EXPECT_GT(glm::dot(inside, inside), 1.0f)
                            << "inside the crown at " << crown.at.x << ", " << crown.at.z;
                    }
                    const glm::vec3 line = camera - subject.Position();
                    if (const auto hit = physics.Raycast(subject.Position(), line, glm::length(line),
                                                         content::kViewBlockingLayers))
                        ADD_FAILURE() << "the character is hidden by " << hit->collider->gameObject().GetName();
                }
    // The views put something in the camera's way: nearly half of them pull it in.
    EXPECT_GT(pulledIn, views / 3);
}
