#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

using namespace engine;

namespace {

constexpr float kDt = 0.02f;  // one frame is one physics step

struct PhysicsFixture : enginetest::EngineFixture {
    PhysicsFixture() {
        world().SetLayerName(8, "Enemy");
        world().SetLayerName(9, "Pickup");
    }
    PhysicsWorld& world() { return runtime.GetPhysics(); }

    GameObject& At(const char* name, const glm::vec3& position, int layer = 0) {
        GameObject& o = Make(name);
        o.transform().SetPosition(position);
        o.SetLayer(layer);
        return o;
    }
    BoxCollider& Box(const char* name, const glm::vec3& position, const glm::vec3& size, int layer = 0) {
        return At(name, position, layer).AddComponent<BoxCollider>(size);
    }
    SphereCollider& Sphere(const char* name, const glm::vec3& position, float radius, int layer = 0) {
        return At(name, position, layer).AddComponent<SphereCollider>(radius);
    }
    // A 40 x 1 x 40 floor whose top face is at y = 0.
    BoxCollider& Ground() { return Box("ground", {0, -0.5f, 0}, {40, 1, 40}); }
    // A dynamic ball of radius 0.5.
    Rigidbody& Ball(const glm::vec3& position) {
        GameObject& o = At("ball", position);
        o.AddComponent<SphereCollider>(0.5f);
        return o.AddComponent<Rigidbody>();
    }
    Collider* RayDown(const glm::vec3& from, float distance = 100.0f,
                      LayerMask mask = kDefaultRaycastLayers) {
        auto hit = world().Raycast(from, {0, -1, 0}, distance, mask);
        return hit ? hit->collider : nullptr;
    }
    std::vector<std::string> OverlapNames(const glm::vec3& centre, float radius,
                                          LayerMask mask = kAllLayers) {
        std::vector<std::string> names;
        for (Collider* c : world().OverlapSphere(centre, radius, mask))
            names.push_back(c->gameObject().GetName());
        return names;
    }
};

void ExpectNear(const glm::vec3& actual, const glm::vec3& expected, float eps) {
    EXPECT_NEAR(actual.x, expected.x, eps);
    EXPECT_NEAR(actual.y, expected.y, eps);
    EXPECT_NEAR(actual.z, expected.z, eps);
}

bool Finite(const glm::vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Layers

TEST(PhysicsLayers, NamesMasksAndRefusals) {
    PhysicsFixture f;
    PhysicsWorld& w = f.world();
    EXPECT_EQ(w.LayerName(0), "Default");
    EXPECT_EQ(w.LayerName(kIgnoreRaycastLayer), "Ignore Raycast");
    EXPECT_EQ(w.NameToLayer("Enemy"), 8);
    EXPECT_EQ(w.NameToLayer("Nope"), -1);
    EXPECT_EQ(w.NameToLayer(""), -1);  // unnamed layers are not found by an empty name
    EXPECT_EQ(w.LayerName(40), "");
    EXPECT_EQ(w.GetMask({"Enemy", "Pickup"}), (1u << 8) | (1u << 9));
    EXPECT_EQ(kDefaultRaycastLayers, ~(1u << 2));

    EXPECT_FALSE(w.SetLayerName(0, "Floor"));
    EXPECT_FALSE(w.SetLayerName(kIgnoreRaycastLayer, "Floor"));
    EXPECT_FALSE(w.SetLayerName(32, "Floor"));
    EXPECT_FALSE(w.SetLayerName(10, "Enemy"));  // a name belongs to one layer
    EXPECT_TRUE(w.SetLayerName(8, "Enemy"));    // renaming a layer to its own name is fine
    EXPECT_EQ(w.GetMask({"Enemy", "Missing"}), 1u << 8);
    EXPECT_TRUE(f.engine.GetLog().HasLine(LogLevel::Warning, "Physics: unknown layer name 'Missing'"));
    EXPECT_TRUE(f.engine.GetLog().HasLine(LogLevel::Warning,
                                          "Physics: layer name 'Enemy' is already used by layer 8"));
}

// ---------------------------------------------------------------------------------------
// Bodies

TEST(PhysicsBody, FallsUnderGravityAndLandsOnStaticBox) {
    PhysicsFixture f;
    f.Ground();
    // The object's scale applies to the shape: radius 0.25 at scale 2 rests 0.5 above the floor.
    GameObject& o = f.At("ball", {0, 5, 0});
    o.transform().SetLocalScale(glm::vec3(2.0f));
    o.AddComponent<SphereCollider>(0.25f);
    Rigidbody& rb = o.AddComponent<Rigidbody>();

    // Ten steps of free fall: v = -g n dt, and the drop is g dt^2 n (n + 1) / 2.
    f.Frames(10, kDt);
    EXPECT_NEAR(rb.Velocity().y, -9.81f * 10 * kDt, 1e-4f);
    EXPECT_NEAR(o.transform().Position().y, 5.0f - 9.81f * kDt * kDt * 55, 1e-4f);

    f.Frames(150, kDt);
    EXPECT_NEAR(o.transform().Position().y, 0.5f, 0.02f);
    EXPECT_NEAR(rb.Velocity().y, 0.0f, 0.05f);
    EXPECT_EQ(o.transform().LocalScale(), glm::vec3(2.0f));  // the pose is written back, the scale kept
}

TEST(PhysicsBody, ColliderAndBodyJoinInEitherOrder) {
    for (bool bodyFirst : {false, true}) {
        PhysicsFixture f;
        f.Ground();
        GameObject& o = f.At("ball", {0, 3, 0});
        Rigidbody* rb = nullptr;
        if (bodyFirst) rb = &o.AddComponent<Rigidbody>();
        SphereCollider& c = o.AddComponent<SphereCollider>(0.5f);
        if (!bodyFirst) rb = &o.AddComponent<Rigidbody>();
        EXPECT_EQ(c.AttachedRigidbody(), rb) << bodyFirst;
        f.Frames(150, kDt);
        EXPECT_NEAR(o.transform().Position().y, 0.5f, 0.02f) << bodyFirst;
        // The body's collider is found by queries where the body is.
        EXPECT_EQ(f.RayDown({0, 10, 0}), &c) << bodyFirst;
    }
}

TEST(PhysicsBody, ImpulseChangesVelocityByImpulseOverMass) {
    struct Case {
        float mass;
        glm::vec3 impulse;
    };
    for (const Case& c :
         {Case{1.0f, {0, 3, 0}}, Case{2.0f, {4, 6, -2}}, Case{0.3f, {0, 1, 0}}, Case{70.0f, {0, 5, 1}}}) {
        PhysicsFixture f;
        Rigidbody& rb = f.Ball({0, 0, 0});
        rb.SetUseGravity(false);
        rb.SetMass(c.mass);
        rb.SetVelocity({1, 0, 0});
        rb.AddImpulse(c.impulse);
        EXPECT_EQ(rb.Velocity(), glm::vec3(1, 0, 0) + c.impulse / c.mass) << c.mass;
        f.Frames(1, kDt);
        ExpectNear(f.scene().Find("ball")->transform().Position(),
                   (glm::vec3(1, 0, 0) + c.impulse / c.mass) * kDt, 1e-5f);
    }
    // Out of the world the impulse is kept for when the body enters; a kinematic body ignores it.
    PhysicsFixture f;
    Rigidbody& rb = f.Ball({0, 0, 0});
    rb.SetEnabled(false);
    rb.AddImpulse({0, 4, 0});
    rb.SetEnabled(true);
    EXPECT_EQ(rb.Velocity(), glm::vec3(0, 4, 0));
    rb.SetKinematic(true);
    rb.AddImpulse({0, 4, 0});
    rb.SetKinematic(false);
    EXPECT_EQ(rb.Velocity(), glm::vec3(0, 4, 0));
    rb.SetMass(0.0f);
    EXPECT_EQ(rb.Mass(), 1.0f);
    EXPECT_TRUE(f.engine.GetLog().HasLine(LogLevel::Warning,
                                          "Rigidbody on 'ball': mass 0 refused, it must be positive"));
}

TEST(PhysicsBody, DragIsARatePerSecondAndGravityCanBeOff) {
    PhysicsFixture f;
    Rigidbody& rb = f.Ball({0, 10, 0});
    rb.SetUseGravity(false);
    rb.SetDrag(1.0f);
    rb.SetVelocity({10, 0, 0});
    f.Frames(50, kDt);  // one second
    EXPECT_NEAR(rb.Velocity().x, 10.0f * std::exp(-1.0f), 1e-3f);
    EXPECT_NEAR(rb.Position().y, 10.0f, 1e-6f);
}

TEST(PhysicsBody, FrozenRotationKeepsTheOrientation) {
    // A box dropped tilted onto the floor tips over, unless its rotation is frozen.
    for (bool freeze : {false, true}) {
        PhysicsFixture f;
        f.Ground();
        GameObject& o = f.At("crate", {0, 2, 0});
        const glm::quat tilt = math::EulerToQuat({30, 0, 20});
        o.transform().SetRotation(tilt);
        o.AddComponent<BoxCollider>(glm::vec3(1, 1, 1));
        Rigidbody& rb = o.AddComponent<Rigidbody>();
        rb.SetFreezeRotation(freeze);
        rb.SetAngularVelocity({1, 2, 3});
        f.Frames(100, kDt);
        const float turned = math::AngleBetween(o.transform().Rotation(), tilt);
        if (freeze) {
            EXPECT_EQ(rb.AngularVelocity(), glm::vec3(0.0f));
            EXPECT_LT(turned, 0.01f);
        } else {
            EXPECT_GT(turned, 10.0f);
        }
    }
}

TEST(PhysicsBody, KinematicSwitchKeepsThePoseSetByPlacement) {
    PhysicsFixture f;
    Rigidbody& rb = f.Ball({0, 10, 0});
    rb.SetFreezeRotation(true);
    Transform& t = rb.transform();
    f.Frames(5, kDt);
    const glm::vec3 falling = rb.Velocity();
    ASSERT_LT(falling.y, -0.5f);

    // Teleport: kinematic, set the placement, dynamic again, all within one frame.
    const glm::quat turned = math::EulerToQuat({0, 90, 0});
    rb.SetKinematic(true);
    t.SetPosition({50, 20, 0});
    t.SetRotation(turned);
    rb.SetKinematic(false);
    EXPECT_EQ(rb.Velocity(), falling);  // the teleport does not fling it
    EXPECT_EQ(rb.Position(), glm::vec3(50, 20, 0));
    f.Frames(1, kDt);
    ExpectNear(t.Position(), {50, 20 + (falling.y - 9.81f * kDt) * kDt, 0}, 1e-4f);
    EXPECT_LT(math::AngleBetween(t.Rotation(), turned), 0.01f);

    // While kinematic it does not fall, follows its object, and MovePosition sweeps it.
    rb.SetKinematic(true);
    f.Frames(10, kDt);
    const glm::vec3 held = t.Position();
    t.SetPosition({0, 3, 0});
    f.Frames(1, kDt);
    EXPECT_EQ(rb.Position(), glm::vec3(0, 3, 0));
    rb.MovePosition({1, 3, 0});
    EXPECT_EQ(t.Position(), glm::vec3(0, 3, 0));  // the object follows after the next step
    f.Frames(1, kDt);
    EXPECT_EQ(t.Position(), glm::vec3(1, 3, 0));
    EXPECT_NE(held, glm::vec3(0, 3, 0));
}

TEST(PhysicsBody, KinematicBodyPushesDynamicOnes) {
    PhysicsFixture f;
    f.Ground();
    Rigidbody& ball = f.Ball({0, 0.5f, 0});
    GameObject& pusher = f.At("pusher", {-2, 0.5f, 0});
    pusher.AddComponent<BoxCollider>(glm::vec3(1, 1, 1));
    pusher.AddComponent<Rigidbody>().SetKinematic(true);
    for (int i = 0; i < 50; ++i) {
        pusher.transform().Translate({0.05f, 0, 0});
        f.Frames(1, kDt);
    }
    EXPECT_GT(ball.Position().x, 0.9f);
    EXPECT_NEAR(pusher.transform().Position().x, 0.5f, 1e-4f);  // nothing pushes it back
}

TEST(PhysicsBody, CollisionMatrixDecidesWhichLayersCollide) {
    PhysicsFixture f;
    f.world().SetLayerName(10, "Ghost");
    f.Ground();
    Rigidbody& rb = f.Ball({0, 2, 0});
    rb.gameObject().SetLayer(10);
    f.world().SetLayerCollision(10, 0, false);
    EXPECT_FALSE(f.world().GetLayerCollision(0, 10));
    f.Frames(50, kDt);
    EXPECT_LT(rb.Position().y, -1.0f);  // fell through the floor

    f.world().SetLayerCollision(10, 0, true);
    rb.transform().SetPosition({0, 2, 0});
    rb.SetVelocity({0, 0, 0});
    f.Frames(100, kDt);
    EXPECT_NEAR(rb.Position().y, 0.5f, 0.02f);

    // Moving the object to a layer that does not collide takes effect on the next step.
    f.world().SetLayerCollision(10, 8, false);
    f.world().SetLayerCollision(8, 0, false);
    rb.gameObject().SetLayer(8);
    f.Frames(50, kDt);
    EXPECT_LT(rb.Position().y, -1.0f);

    // So does moving the floor (a static collider) to a layer the ball's collides with again,
    // or to one it does not.
    BoxCollider& shelf = f.Box("shelf", {0, -5, 0}, {40, 1, 40});
    rb.gameObject().SetLayer(10);
    rb.transform().SetPosition({0, -2, 0});
    rb.SetVelocity({0, 0, 0});
    f.Frames(100, kDt);
    EXPECT_NEAR(rb.Position().y, -4.0f, 0.02f);  // resting on the shelf
    shelf.gameObject().SetLayer(8);
    f.Frames(50, kDt);
    EXPECT_LT(rb.Position().y, -6.0f);
    shelf.gameObject().SetLayer(10);
    rb.transform().SetPosition({0, -2, 0});
    rb.SetVelocity({0, 0, 0});
    f.Frames(100, kDt);
    EXPECT_NEAR(rb.Position().y, -4.0f, 0.02f);
}

TEST(PhysicsBody, NoStepsWhileTimeScaleIsZero) {
    PhysicsFixture f;
    Rigidbody& rb = f.Ball({0, 10, 0});
    f.engine.GetTime().SetTimeScale(0.0f);
    f.Frames(30, kDt);
    EXPECT_EQ(rb.Position(), glm::vec3(0, 10, 0));
    EXPECT_EQ(rb.Velocity(), glm::vec3(0.0f));
    f.engine.GetTime().SetTimeScale(1.0f);
    f.Frames(1, kDt);
    EXPECT_NEAR(rb.Velocity().y, -9.81f * kDt, 1e-5f);
}

// ---------------------------------------------------------------------------------------
// Ray casts

TEST(PhysicsRaycast, ExactPointAndNormalOnEveryShape) {
    struct Case {
        const char* what;
        glm::vec3 origin, direction, point, normal;
    };
    PhysicsFixture f;
    // Each shape sits at its own place along x, 100 apart.
    f.Box("box", {0, 0, 0}, {2, 2, 2});
    f.Sphere("sphere", {100, 0, 0}, 1.0f);
    f.At("capsule", {200, 0, 0}).AddComponent<CapsuleCollider>(0.5f, 3.0f);
    f.At("lying", {300, 0, 0}).AddComponent<CapsuleCollider>(0.5f, 3.0f, Axis::X);
    GameObject& turned = f.At("turned", {400, 0, 0});
    turned.transform().SetEulerAngles({0, 0, 90});
    turned.AddComponent<BoxCollider>(glm::vec3(4, 1, 1));  // stands 4 high after the turn
    GameObject& scaled = f.At("scaled", {500, 0, 0});
    scaled.transform().SetLocalScale({2, 2, 2});
    scaled.AddComponent<SphereCollider>(0.5f);
    GameObject& offset = f.At("offset", {600, 0, 0});
    offset.transform().SetEulerAngles({0, 0, 90});
    offset.AddComponent<BoxCollider>(glm::vec3(1, 1, 1)).SetCenter({3, 0, 0});  // turned to (600, 3, 0)

    const float sphereY = std::sqrt(1.0f - 0.09f - 0.04f);
    const Case cases[] = {
        {"box face", {-5, 0.5f, 0.25f}, {1, 0, 0}, {-1, 0.5f, 0.25f}, {-1, 0, 0}},
        {"box top", {0.9f, 7, -0.9f}, {0, -2, 0}, {0.9f, 1, -0.9f}, {0, 1, 0}},
        {"sphere", {100.3f, 5, 0.2f}, {0, -1, 0}, {100.3f, sphereY, 0.2f}, {0.3f, sphereY, 0.2f}},
        {"capsule side", {195, 1, 0}, {1, 0, 0}, {199.5f, 1, 0}, {-1, 0, 0}},
        {"capsule cap", {200, 5, 0}, {0, -1, 0}, {200, 1.5f, 0}, {0, 1, 0}},
        {"lying capsule end", {305, 0, 0}, {-1, 0, 0}, {301.5f, 0, 0}, {1, 0, 0}},
        {"turned box", {395, 1.5f, 0}, {1, 0, 0}, {399.5f, 1.5f, 0}, {-1, 0, 0}},
        {"scaled sphere", {495, 0, 0}, {1, 0, 0}, {499, 0, 0}, {-1, 0, 0}},
        {"offset box", {600, 10, 0}, {0, -1, 0}, {600, 3.5f, 0}, {0, 1, 0}},
    };
    for (const Case& c : cases) {
        auto hit = f.world().Raycast(c.origin, c.direction, 20.0f);
        ASSERT_TRUE(hit) << c.what;
        ExpectNear(hit->point, c.point, 1e-5f);
        ExpectNear(hit->normal, c.normal, 1e-5f);
        EXPECT_NEAR(hit->distance, glm::length(c.point - c.origin), 1e-5f) << c.what;
    }
}

TEST(PhysicsRaycast, ClosestHitWithinMaxDistance) {
    PhysicsFixture f;
    // Created far to near, so creation order does not decide.
    f.Box("far", {0, 0, 9}, {1, 1, 1});
    BoxCollider& nearBox = f.Box("near", {0, 0, 5}, {1, 1, 1});
    auto hit = f.world().Raycast({0, 0, 0}, {0, 0, 1}, 100.0f);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, &nearBox);
    EXPECT_FLOAT_EQ(hit->distance, 4.5f);
    EXPECT_TRUE(f.world().Raycast({0, 0, 0}, {0, 0, 1}, 4.5f));  // a hit at exactly the distance counts
    EXPECT_FALSE(f.world().Raycast({0, 0, 0}, {0, 0, 1}, 4.49f));
    EXPECT_FALSE(f.world().Raycast({0, 0, 0}, {0, 0, -1}, 100.0f));
    // Degenerate input finds nothing.
    EXPECT_FALSE(f.world().Raycast({0, 0, 0}, {0, 0, 0}, 100.0f));
    EXPECT_FALSE(f.world().Raycast({0, 0, 0}, {0, 0, 1}, -1.0f));
    EXPECT_FALSE(f.world().Raycast({0, 0, NAN}, {0, 0, 1}, 100.0f));
    // No limit by default.
    EXPECT_TRUE(f.world().Raycast({0, 0, -5000}, {0, 0, 1}));
    // Equal distances go to the earlier created collider, whatever the broadphase order.
    BoxCollider& first = f.Box("first", {20, 0, 0}, {1, 1, 1});
    f.Box("second", {20, 0, 0}, {1, 1, 1});
    EXPECT_EQ(f.world().Raycast({20, 10, 0}, {0, -1, 0})->collider, &first);
}

TEST(PhysicsRaycast, RayStartingInsideAColliderDoesNotReportIt) {
    PhysicsFixture f;
    f.Box("room", {0, 0, 0}, {4, 4, 4});
    BoxCollider& wall = f.Box("wall", {0, 0, 10}, {4, 4, 1});
    auto hit = f.world().Raycast({0, 0, 0}, {0, 0, 1}, 100.0f);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, &wall);
    EXPECT_FALSE(f.world().Raycast({0, 0, 10}, {0, 0, 1}, 100.0f));  // inside the wall, nothing beyond
    // A ray starting on a surface and going in hits at distance 0.
    auto onSurface = f.world().Raycast({0, 0, 9.5f}, {0, 0, 1}, 100.0f);
    ASSERT_TRUE(onSurface);
    EXPECT_EQ(onSurface->distance, 0.0f);
}

TEST(PhysicsRaycast, LayerMaskAndIgnoreRaycastLayer) {
    PhysicsFixture f;
    BoxCollider& ignored = f.Box("ignored", {0, 3, 0}, {1, 1, 1}, kIgnoreRaycastLayer);
    BoxCollider& enemy = f.Box("enemy", {0, 2, 0}, {1, 1, 1}, 8);
    BoxCollider& floor = f.Box("floor", {0, 0, 0}, {1, 1, 1});
    EXPECT_EQ(f.RayDown({0, 10, 0}), &enemy);  // the default mask skips the ignore-raycast layer
    EXPECT_EQ(f.RayDown({0, 10, 0}, 100.0f, kAllLayers), &ignored);
    EXPECT_EQ(f.RayDown({0, 10, 0}, 100.0f, f.world().GetMask({"Default"})), &floor);
    EXPECT_EQ(f.RayDown({0, 10, 0}, 100.0f, 0), nullptr);
    // The layer is read at the time of the query.
    enemy.gameObject().SetLayer(9);
    EXPECT_EQ(f.RayDown({0, 10, 0}, 100.0f, f.world().GetMask({"Enemy", "Default"})), &floor);
}

TEST(PhysicsRaycast, GroundCheckOnSlopesAroundExactly45Degrees) {
    // The ground check: a short ray down, grounded when the normal is at most 45 degrees from up.
    // The normal is the slope's own up axis. In single precision a slope turned by exactly 45
    // degrees has a normal 45.0000038 degrees from up, so the check needs a tolerance of a few
    // millionths of a degree to accept it.
    constexpr float kTolerance = 1e-4f;
    struct Case {
        glm::vec3 euler;
        float tilt;
        bool grounded;
    };
    const Case cases[] = {{{45, 0, 0}, 45, true},  {{-45, 0, 0}, 45, true}, {{0, 0, 45}, 45, true},
                          {{0, 30, 45}, 45, true}, {{44, 0, 0}, 44, true},  {{45.01f, 0, 0}, 45.01f, false},
                          {{0, 0, -46}, 46, false}};
    for (const Case& c : cases) {
        PhysicsFixture f;
        GameObject& slope = f.At("slope", {0, 0, 0});
        slope.transform().SetEulerAngles(c.euler);
        slope.AddComponent<BoxCollider>(glm::vec3(10, 1, 10));
        // Feet 0.1 above the slope's surface at the centre, which lies 0.5 / cos(tilt) above it.
        const glm::vec3 up = slope.transform().Up();
        const glm::vec3 feet(0, 0.5f / up.y + 0.1f, 0);
        auto hit = f.world().Raycast(feet, {0, -1, 0}, 0.2f);
        ASSERT_TRUE(hit) << c.euler.x << " " << c.euler.z;
        ExpectNear(hit->normal, up, 1e-6f);
        const float angle = math::Angle(hit->normal, math::kUp);
        EXPECT_NEAR(angle, c.tilt, 1e-5f);
        EXPECT_EQ(angle <= 45.0f + kTolerance, c.grounded)
            << c.euler.x << " " << c.euler.y << " " << c.euler.z;
    }
}

// ---------------------------------------------------------------------------------------
// Overlap spheres

TEST(PhysicsOverlap, ByLayerMaskInCreationOrder) {
    PhysicsFixture f;
    // Created in an order unrelated to position or distance.
    f.Sphere("e3", {3, 0, 0}, 0.5f, 8);
    f.Sphere("p1", {1, 0, 0}, 0.5f, 9);
    f.Sphere("e1", {-1, 0, 0}, 0.5f, 8);
    f.Box("touching", {0, 0, 5.5f}, {1, 1, 1}, 8);  // its near face lies exactly at the radius
    f.Sphere("outside", {0, 0, 6.1f}, 0.5f, 8);
    f.At("capsule", {4, 0, 4}, 8).AddComponent<CapsuleCollider>(0.5f, 2.0f);
    f.Box("wall", {0, 0, 0}, {1, 1, 1});  // default layer, overlapping the centre
    // A body with two colliders lists both, each once.
    GameObject& pair = f.At("pair", {0, 2, 0}, 8);
    pair.AddComponent<SphereCollider>(0.5f);
    pair.AddComponent<BoxCollider>(glm::vec3(1, 1, 1)).SetCenter({0, 1, 0});
    pair.AddComponent<Rigidbody>().SetUseGravity(false);

    using Names = std::vector<std::string>;
    const LayerMask enemy = f.world().GetMask({"Enemy"});
    // The capsule's nearest point is at distance sqrt(32) - 0.5 = 5.16 from the centre.
    EXPECT_EQ(f.OverlapNames({0, 0, 0}, 5.0f, enemy), (Names{"e3", "e1", "touching", "pair", "pair"}));
    EXPECT_EQ(f.OverlapNames({0, 0, 0}, 5.2f, enemy),
              (Names{"e3", "e1", "touching", "capsule", "pair", "pair"}));
    EXPECT_EQ(f.OverlapNames({0, 0, 0}, 5.0f, f.world().GetMask({"Enemy", "Pickup"})),
              (Names{"e3", "p1", "e1", "touching", "pair", "pair"}));
    EXPECT_EQ(f.OverlapNames({0, 0, 0}, 0.1f), (Names{"wall"}));
    EXPECT_EQ(f.OverlapNames({0, 0, 0}, 5.0f, 0), Names{});
    EXPECT_EQ(f.OverlapNames({0, 0, 0}, -1.0f), Names{});

    // The second form reuses the caller's vector and clears it first.
    std::vector<Collider*> results{nullptr, nullptr};
    f.world().OverlapSphere({-1, 0, 0}, 0.2f, enemy, results);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0]->gameObject().GetName(), "e1");
}

// ---------------------------------------------------------------------------------------
// Taking part: active objects and enabled components only

// A frame's queries can be recorded and asked again by themselves: the record holds what was
// asked (queries refused for their input are not asked), the replay answers the same and is not
// recorded itself.
TEST(PhysicsOverlap, RecordedQueriesReplayWithTheSameAnswers) {
    PhysicsFixture f;
    f.Ground();
    f.Sphere("a", {0, 0.5f, 0}, 0.5f, 8);
    f.Sphere("b", {1, 0.5f, 0}, 0.5f, 9);
    std::vector<QueryRecord> record;
    f.world().RecordQueries(&record);
    EXPECT_NE(f.RayDown({0, 5, 0}, 10.0f, LayerBit(8)), nullptr);
    EXPECT_EQ(f.RayDown({5, 5, 5}, 1.0f), nullptr);
    EXPECT_EQ(f.world().OverlapSphere({0.5f, 0.5f, 0}, 0.6f, LayerBit(8) | LayerBit(9)).size(), 2u);
    f.world().Raycast({0, 5, 0}, {0, 0, 0});            // no direction: not asked
    f.world().OverlapSphere({0, 0, 0}, -1.0f, kAllLayers);  // no radius: not asked
    f.world().RecordQueries(nullptr);
    ASSERT_EQ(record.size(), 3u);
    EXPECT_EQ(record[0].kind, QueryRecord::Kind::Raycast);
    EXPECT_EQ(record[0].layerMask, LayerBit(8));
    EXPECT_EQ(record[2].kind, QueryRecord::Kind::OverlapSphere);
    EXPECT_FLOAT_EQ(record[2].distance, 0.6f);
    std::vector<QueryRecord> again;
    f.world().RecordQueries(&again);
    const std::vector<std::size_t> answers{f.world().Replay(record[0]), f.world().Replay(record[1]),
                                           f.world().Replay(record[2])};
    EXPECT_EQ(answers, (std::vector<std::size_t>{1, 0, 2}));
    EXPECT_TRUE(again.empty());
    f.world().RecordQueries(nullptr);
}

TEST(PhysicsPresence, InactiveObjectsAndDisabledCollidersAreInvisible) {
    PhysicsFixture f;
    GameObject& parent = f.At("parent", {0, 0, 0});
    GameObject& child = f.Make("child", &parent.transform());
    BoxCollider& box = child.AddComponent<BoxCollider>(glm::vec3(2, 2, 2));
    ASSERT_EQ(f.RayDown({0, 10, 0}), &box);

    auto visible = [&] {
        const bool ray = f.RayDown({0, 10, 0}) != nullptr;
        const bool overlap = !f.world().OverlapSphere({0, 0, 0}, 1.0f).empty();
        EXPECT_EQ(ray, overlap);
        return ray;
    };
    child.SetActive(false);
    EXPECT_FALSE(visible());
    child.SetActive(true);
    parent.SetActive(false);
    EXPECT_FALSE(visible());
    parent.SetActive(true);
    EXPECT_TRUE(visible());
    box.SetEnabled(false);
    EXPECT_FALSE(visible());
    EXPECT_EQ(f.world().ColliderCount(), 0u);
    box.SetEnabled(true);
    EXPECT_TRUE(visible());

    // An inactive floor is no floor for bodies either.
    f.Ground().gameObject().SetActive(false);
    Rigidbody& rb = f.Ball({20, 2, 0});
    f.Frames(50, kDt);
    EXPECT_LT(rb.Position().y, -1.0f);
}

TEST(PhysicsPresence, DisabledBodyLeavesAStaticCollider) {
    PhysicsFixture f;
    Rigidbody& rb = f.Ball({0, 10, 0});
    f.Frames(10, kDt);
    rb.SetEnabled(false);
    const glm::vec3 where = rb.transform().Position();
    f.Frames(10, kDt);
    EXPECT_EQ(rb.transform().Position(), where);
    Collider* c = f.RayDown({0, 20, 0});
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->AttachedRigidbody(), nullptr);
    EXPECT_NEAR(f.world().Raycast({0, 20, 0}, {0, -1, 0})->point.y, where.y + 0.5f, 1e-5f);
    rb.SetEnabled(true);  // falls on with the velocity it had
    EXPECT_LT(rb.Velocity().y, -1.0f);
    EXPECT_EQ(c->AttachedRigidbody(), &rb);
}

// ---------------------------------------------------------------------------------------
// Following placements

TEST(PhysicsPlacement, StaticColliderMovedByPlacementIsFoundAtItsNewPlace) {
    PhysicsFixture f;
    GameObject& holder = f.At("holder", {0, 0, 0});
    BoxCollider& box = f.Box("box", {0, 0, 0}, {1, 1, 1});
    GameObject& child = f.Make("child", &holder.transform());
    child.transform().SetLocalPosition({0, 0, 5});
    SphereCollider& ball = child.AddComponent<SphereCollider>(0.5f);

    // No step in between: queries catch up themselves.
    box.transform().SetPosition({30, 0, 0});
    EXPECT_EQ(f.RayDown({0, 10, 0}), nullptr);
    EXPECT_EQ(f.RayDown({30, 10, 0}), &box);
    EXPECT_EQ(f.world().OverlapSphere({30, 0, 0}, 0.1f), std::vector<Collider*>{&box});

    // Moving a parent moves its children's colliders.
    holder.transform().SetPosition({-30, 0, 0});
    holder.transform().SetEulerAngles({0, 90, 0});  // the child's local +z now points along +x
    EXPECT_EQ(f.RayDown({-25, 10, 0}), &ball);

    // Growing the object grows its collider.
    box.transform().SetLocalScale({10, 1, 1});
    EXPECT_EQ(f.RayDown({34, 10, 0}), &box);
    // A scale of 0 leaves a tiny collider and nothing breaks.
    box.transform().SetLocalScale({0, 0, 0});
    EXPECT_EQ(f.RayDown({30.01f, 10, 0}), nullptr);
    EXPECT_EQ(f.RayDown({30, 10, 0}), &box);
    EXPECT_EQ(f.world().OverlapSphere({30, 0, 0}, 0.01f), std::vector<Collider*>{&box});
}

// A parent with colliders of its own and more beneath it (one directly under it, one under a
// child without any): moving the parent moves them all, whichever of them are query-only.
TEST(PhysicsPlacement, ParentWithCollidersOfItsOwnMovesThoseBeneathIt) {
    struct Case {
        const char* name;
        bool parentQueryOnly;
        bool beneathQueryOnly;
        bool secondOnParent;  // the parent has two colliders, not one
    };
    const Case cases[] = {
        {"all stepped", false, false, false},
        {"all query-only", true, true, false},
        {"query-only parent", true, false, false},
        {"query-only beneath", false, true, true},
        {"two on a query-only parent", true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PhysicsFixture f;
        GameObject& parent = f.At("parent", {0, 0, 0});
        parent.AddComponent<SphereCollider>(0.5f).SetQueryOnly(c.parentQueryOnly);
        if (c.secondOnParent) parent.AddComponent<BoxCollider>(glm::vec3(0.2f)).SetQueryOnly(c.parentQueryOnly);
        GameObject& child = f.Make("child", &parent.transform());
        child.transform().SetLocalPosition({0, 0, 3});
        SphereCollider& near = child.AddComponent<SphereCollider>(0.5f);
        near.SetQueryOnly(c.beneathQueryOnly);
        GameObject& bare = f.Make("bare", &parent.transform());
        GameObject& grandchild = f.Make("grandchild", &bare.transform());
        grandchild.transform().SetLocalPosition({0, 0, 6});
        SphereCollider& far = grandchild.AddComponent<SphereCollider>(0.5f);
        far.SetQueryOnly(c.beneathQueryOnly);
        EXPECT_EQ(f.RayDown({0, 10, 3}), &near);

        parent.transform().SetPosition({20, 0, 0});
        EXPECT_EQ(f.RayDown({0, 10, 3}), nullptr);
        EXPECT_EQ(f.RayDown({20, 10, 3}), &near);
        EXPECT_EQ(f.RayDown({20, 10, 6}), &far);
        EXPECT_EQ(f.OverlapNames({20, 0, 0}, 0.1f).front(), "parent");
    }
}

TEST(PhysicsPlacement, ZeroScaleBodyStaysFinite) {
    PhysicsFixture f;
    f.Ground();
    Rigidbody& rb = f.Ball({0, 1, 0});
    rb.gameObject().AddComponent<BoxCollider>(glm::vec3(1, 2, 3));
    rb.transform().SetLocalScale({0, 0, 0});
    f.Frames(60, kDt);
    EXPECT_TRUE(Finite(rb.Position()));
    EXPECT_TRUE(Finite(rb.Velocity()));
    EXPECT_NEAR(rb.Position().y, 0.0f, 0.02f);  // a tiny body rests on the floor
    rb.transform().SetLocalScale({1, 1, 1});
    rb.transform().SetPosition({0, 3, 0});
    f.Frames(100, kDt);
    EXPECT_NEAR(rb.Position().y, 1.0f, 0.02f);  // the box of height 2 stands on it
}

// ---------------------------------------------------------------------------------------
// Triggers

TEST(PhysicsTrigger, QueriesHitTriggersFollowsTheGlobalSetting) {
    PhysicsFixture f;
    BoxCollider& trigger = f.Box("trigger", {0, 2, 0}, {1, 1, 1});
    trigger.SetTrigger(true);
    BoxCollider& floor = f.Box("floor", {0, 0, 0}, {1, 1, 1});
    EXPECT_TRUE(f.world().QueriesHitTriggers());
    EXPECT_EQ(f.RayDown({0, 10, 0}), &trigger);
    EXPECT_EQ(f.world().OverlapSphere({0, 2, 0}, 0.1f), std::vector<Collider*>{&trigger});

    f.world().SetQueriesHitTriggers(false);
    EXPECT_EQ(f.RayDown({0, 10, 0}), &floor);
    EXPECT_TRUE(f.world().OverlapSphere({0, 2, 0}, 0.1f).empty());

    // Bodies pass through triggers; a trigger on a body's object is not part of the body.
    f.world().SetQueriesHitTriggers(true);
    Rigidbody& rb = f.Ball({0, 10, 0});
    SphereCollider& sensor = rb.gameObject().AddComponent<SphereCollider>(3.0f);
    sensor.SetTrigger(true);
    EXPECT_EQ(sensor.AttachedRigidbody(), nullptr);
    trigger.transform().SetLocalScale({20, 1, 20});
    f.Frames(100, kDt);
    EXPECT_NEAR(rb.Position().y, 1.0f, 0.02f);  // through the trigger at y = 2, onto the floor box
    // The sensor moved with the body.
    ASSERT_EQ(f.world().OverlapSphere(rb.Position() + glm::vec3(2.9f, 0, 0), 0.01f),
              std::vector<Collider*>{&sensor});
}

// ---------------------------------------------------------------------------------------
// Destruction

TEST(PhysicsDestroy, DestroyingDuringPlayIsSafe) {
    PhysicsFixture f;
    f.Ground();
    Rigidbody& rb = f.Ball({0, 3, 0});
    GameObject& ballObject = rb.gameObject();
    GameObject& child = f.Make("child", &ballObject.transform());
    child.AddComponent<BoxCollider>(glm::vec3(0.2f, 0.2f, 0.2f)).SetTrigger(true);
    BoxCollider& crate = f.Box("crate", {5, 0.5f, 0}, {1, 1, 1});
    f.Frames(5, kDt);

    auto hit = f.world().Raycast({5, 10, 0}, {0, -1, 0});
    ASSERT_TRUE(hit);
    Ref<Collider> kept(hit->collider);
    f.engine.Destroy(crate.gameObject());
    // Until the end of the frame it still exists and may still be found.
    EXPECT_TRUE(kept);
    f.Frames(1, kDt);
    EXPECT_FALSE(kept);
    EXPECT_FALSE(f.world().Raycast({5, 10, 0}, {0, -1, 0}, 9.5f));

    // Destroying only the body leaves its collider as a static one.
    Collider* ballCollider = ballObject.GetComponent<Collider>();
    f.engine.Destroy(rb);
    f.Frames(1, kDt);
    EXPECT_EQ(ballCollider->AttachedRigidbody(), nullptr);
    EXPECT_EQ(f.RayDown({0, 10, 0}), ballCollider);

    // Destroying an object with children, and the collider of a live body.
    f.engine.Destroy(ballObject);
    GameObject& other = f.At("other", {10, 3, 0});
    other.AddComponent<SphereCollider>(0.5f);
    other.AddComponent<Rigidbody>();
    f.Frames(2, kDt);
    f.engine.Destroy(*other.GetComponent<Collider>());
    f.Frames(2, kDt);
    EXPECT_EQ(f.world().ColliderCount(), 1u);  // the ground
    EXPECT_EQ(f.world().BodyCount(), 1u);
    // The engine is torn down with a live body in the world.
}

// ---------------------------------------------------------------------------------------
// Query-only colliders

namespace {

enum class QueryOnlyMode { None, EveryOther, All };

// One scene, built with none, every other (in creation order) or all of its colliders
// query-only, and the answers of a fixed set of queries, one line per query.
struct MixedScene {
    explicit MixedScene(QueryOnlyMode mode) : _mode(mode) {
        Add(f.Box("floor", {0, -0.5f, 0}, {40, 1, 40}));
        Add(f.Sphere("e1", {3, 0.5f, 0}, 0.5f, 8));
        Add(f.Sphere("p1", {1, 0.25f, 0}, 0.25f, 9)).SetTrigger(true);
        Add(f.Sphere("e2", {-1, 0.5f, 0}, 0.5f, 8));
        // Three boxes in one place: a ray goes to the earliest created of them.
        for (const char* name : {"twinA", "twinB", "twinC"}) Add(f.Box(name, {10, 0.5f, 0}, {1, 1, 1}, 8));
        Add(f.At("capsule", {4, 0, 4}, 8).AddComponent<CapsuleCollider>(0.5f, 2.0f));
        holder = &f.At("holder", {-5, 0, 0});
        GameObject& child = f.Make("child", &holder->transform());
        child.SetLayer(9);
        child.transform().SetLocalPosition({0, 0.5f, 2});
        Add(child.AddComponent<SphereCollider>(0.5f));
        crate = &Add(f.Box("crate", {0, 0.5f, -3}, {1, 1, 1}));
        crate->SetCenter({0, 0.5f, 0});
    }

    template <class C>
    C& Add(C& collider) {
        const bool queryOnly = _mode == QueryOnlyMode::All || (_mode == QueryOnlyMode::EveryOther && _count % 2 == 1);
        ++_count;
        collider.SetQueryOnly(queryOnly);
        _objects[collider.gameObject().GetName()] = &collider.gameObject();
        return collider;
    }
    // Found also while inactive.
    GameObject& Object(const std::string& name) { return *_objects.at(name); }

    std::vector<std::string> Answers() {
        struct Overlap {
            glm::vec3 centre;
            float radius;
            LayerMask mask;
        };
        struct Ray {
            glm::vec3 origin, direction;
            LayerMask mask;
        };
        const LayerMask enemy = LayerBit(8);
        const LayerMask pickup = LayerBit(9);
        const Overlap overlaps[] = {{{0, 0, 0}, 5, kAllLayers},        {{0, 0, 0}, 5, enemy},
                                    {{10, 0.5f, 0}, 0.1f, kAllLayers}, {{-5, 0.5f, 2}, 0.6f, pickup},
                                    {{4, 1, 4}, 0.6f, kAllLayers},     {{5, 0.5f, -5}, 3, pickup | enemy}};
        const Ray rays[] = {{{10, 10, 0}, {0, -1, 0}, kDefaultRaycastLayers},
                            {{3, 10, 0}, {0, -1, 0}, kDefaultRaycastLayers},
                            {{1, 10, 0}, {0, -1, 0}, kDefaultRaycastLayers},
                            {{-20, 0.5f, 0}, {1, 0, 0}, kAllLayers},
                            {{-20, 0.5f, 0}, {1, 0, 0}, pickup},
                            {{-5, 10, 2}, {0, -1, 0}, kDefaultRaycastLayers},
                            {{0, 10, -3}, {0, -1, 0}, kDefaultRaycastLayers}};
        std::vector<std::string> lines;
        for (bool triggers : {true, false}) {
            f.world().SetQueriesHitTriggers(triggers);
            for (const Overlap& o : overlaps) {
                std::string line = "overlap";
                for (Collider* c : f.world().OverlapSphere(o.centre, o.radius, o.mask))
                    line += " " + c->gameObject().GetName();
                lines.push_back(line);
            }
            for (const Ray& r : rays) {
                auto hit = f.world().Raycast(r.origin, r.direction, 100.0f, r.mask);
                lines.push_back(hit ? "ray " + hit->collider->gameObject().GetName() + " " +
                                          std::to_string(hit->distance)
                                    : "ray none");
            }
        }
        f.world().SetQueriesHitTriggers(true);
        return lines;
    }

    PhysicsFixture f;
    GameObject* holder = nullptr;
    BoxCollider* crate = nullptr;

private:
    QueryOnlyMode _mode;
    int _count = 0;
    std::map<std::string, GameObject*> _objects;
};

}  // namespace

TEST(PhysicsQueryOnly, QueriesGiveTheSameAnswersWhateverIsQueryOnly) {
    MixedScene none(QueryOnlyMode::None);
    MixedScene mixed(QueryOnlyMode::EveryOther);
    MixedScene all(QueryOnlyMode::All);
    ASSERT_TRUE(mixed.Object("twinB").GetComponent<Collider>()->IsQueryOnly());
    ASSERT_FALSE(mixed.Object("twinC").GetComponent<Collider>()->IsQueryOnly());

    // The same changes to each scene, one stage after another.
    struct Stage {
        const char* what;
        void (*change)(MixedScene&);
        const char* overlapAtOrigin;  // the first answer, in creation order
        const char* rayAtTwins;       // the seventh, down onto the three boxes
    };
    const Stage stages[] = {
        {"as built", [](MixedScene&) {}, "overlap floor e1 p1 e2 child crate", "ray twinA 9.000000"},
        {"moved",
         [](MixedScene& s) {
             s.Object("e2").transform().SetPosition({0, 0.5f, 5.4f});
             s.Object("twinA").transform().SetPosition({10, 1.5f, 0});  // now above the others
             s.Object("capsule").transform().SetLocalScale({2, 2, 2});
             s.holder->transform().SetPosition({5, 0, -5});
             s.holder->transform().SetEulerAngles({0, 90, 0});  // the child at (7, 0.5, -5)
             s.Object("p1").SetLayer(8);                        // the layer is read at the query
             s.f.Frames(1, kDt);
         },
         "overlap floor e1 p1 e2 capsule crate", "ray twinA 8.000000"},
        {"deactivated",
         [](MixedScene& s) {
             s.Object("e1").SetActive(false);
             s.Object("twinA").SetActive(false);
             s.crate->SetEnabled(false);
             s.holder->SetActive(false);
         },
         "overlap floor p1 e2 capsule", "ray twinB 9.000000"},
        {"destroyed",
         [](MixedScene& s) {
             s.f.engine.Destroy(s.Object("twinB"));
             s.f.engine.Destroy(s.Object("e2"));
             s.Object("e1").SetActive(true);
             s.crate->SetEnabled(true);
             s.f.Frames(1, kDt);
         },
         "overlap floor e1 p1 capsule crate", "ray twinC 9.000000"},
    };
    for (const Stage& stage : stages) {
        for (MixedScene* s : {&none, &mixed, &all}) stage.change(*s);
        const std::vector<std::string> expected = none.Answers();
        EXPECT_EQ(expected[0], stage.overlapAtOrigin) << stage.what;
        EXPECT_EQ(expected[6], stage.rayAtTwins) << stage.what;
        EXPECT_EQ(mixed.Answers(), expected) << stage.what;
        EXPECT_EQ(all.Answers(), expected) << stage.what;
    }
    EXPECT_EQ(mixed.f.world().ColliderCount(), none.f.world().ColliderCount());
}

TEST(PhysicsQueryOnly, BodiesNeitherCollideWithNorOwnThem) {
    PhysicsFixture f;
    f.Ground();
    BoxCollider& shelf = f.Box("shelf", {0, 2, 0}, {4, 0.2f, 4});
    shelf.SetQueryOnly(true);
    // A query-only collider on a body's object is not part of the body, but goes with it.
    Rigidbody& rb = f.Ball({0, 5, 0});
    SphereCollider& sensor = rb.gameObject().AddComponent<SphereCollider>(2.0f);
    sensor.SetQueryOnly(true);
    EXPECT_EQ(sensor.AttachedRigidbody(), nullptr);
    EXPECT_TRUE(sensor.InWorld());
    f.Frames(100, kDt);
    EXPECT_NEAR(rb.Position().y, 0.5f, 0.02f);  // through the shelf, onto the ground
    EXPECT_EQ(f.world().OverlapSphere(rb.Position() + glm::vec3(1.9f, 0, 0), 0.01f),
              std::vector<Collider*>{&sensor});
    EXPECT_EQ(f.RayDown({1.95f, 10, 1.95f}), &shelf);

    // Turned off, the shelf is solid again and the sensor joins the body's shape.
    shelf.SetQueryOnly(false);
    sensor.SetQueryOnly(false);
    EXPECT_EQ(sensor.AttachedRigidbody(), &rb);
    rb.transform().SetPosition({0, 5, 0});
    rb.SetVelocity({0, 0, 0});
    f.Frames(100, kDt);
    EXPECT_NEAR(rb.Position().y, 2.1f + 2.0f, 0.02f);  // the sensor's radius 2 rests on the shelf
    // And a body's own collider made query-only leaves the body.
    sensor.SetQueryOnly(true);
    rb.gameObject().GetComponent<SphereCollider>()->SetQueryOnly(true);
    f.Frames(50, kDt);
    EXPECT_LT(rb.Position().y, 0.0f);  // a body without a shape falls through everything
}

namespace {

// A row of query-only pickups lying still (enough that a query looks only at what changed),
// one solid crate of the stepped world among them, and a runner that moves every frame.
struct LyingRow : PhysicsFixture {
    static constexpr int kPickups = 40;
    LyingRow() {
        for (int i = 0; i < kPickups; ++i) {
            const std::string name = "pickup" + std::to_string(i);
            const glm::vec3 at(2.0f * static_cast<float>(i), 0.5f, 0);
            SphereCollider& c = Sphere(name.c_str(), at, 0.5f, 9);
            c.SetQueryOnly(true);
            pickups.push_back(&c.gameObject());
        }
        Box("crate", {0, 0.5f, 6}, {1, 1, 1}, 9);
        runner = &At("runner", {0, 0, -10}, 8);
        runner->AddComponent<SphereCollider>(0.5f).SetQueryOnly(true);
    }
    // One frame: the runner steps on and asks what is near, as the game's character does.
    void Step() {
        runner->transform().SetPosition(runner->transform().Position() + glm::vec3(0.01f, 0, 0));
        world().OverlapSphere(runner->transform().Position(), 1.0f);
        Frames(1, kDt);
    }
    std::vector<GameObject*> pickups;
    GameObject* runner = nullptr;
};

}  // namespace

TEST(PhysicsQueryOnly, LayerChangeOfALyingColliderIsSeenByTheNextQuery) {
    LyingRow f;
    for (int i = 0; i < 40; ++i) f.Step();
    struct Case {
        const char* name;
        glm::vec3 at;
    };
    const Case cases[] = {{"pickup7", {14, 0.5f, 0}}, {"crate", {0, 0.5f, 6}}};
    for (const Case& c : cases) {
        GameObject* object = nullptr;
        for (Collider* found : f.world().OverlapSphere(c.at, 0.1f)) object = &found->gameObject();
        ASSERT_NE(object, nullptr) << c.name;
        EXPECT_EQ(object->GetName(), c.name);
        // Nothing else moves: the layer alone is what changed since the last query.
        object->SetLayer(8);
        EXPECT_EQ(f.OverlapNames(c.at, 0.1f, LayerBit(8)), std::vector<std::string>{c.name}) << c.name;
        EXPECT_TRUE(f.OverlapNames(c.at, 0.1f, LayerBit(9)).empty()) << c.name;
        Collider* hit = f.RayDown(c.at + glm::vec3(0, 10, 0), 100.0f, LayerBit(8));
        ASSERT_NE(hit, nullptr) << c.name;
        EXPECT_EQ(&hit->gameObject(), object);
        // And back, in a frame in which the runner moved too.
        f.Step();
        object->SetLayer(9);
        EXPECT_TRUE(f.OverlapNames(c.at, 0.1f, LayerBit(8)).empty()) << c.name;
        EXPECT_EQ(f.OverlapNames(c.at, 0.1f, LayerBit(9)), std::vector<std::string>{c.name}) << c.name;
    }
    // The runner, which moves every frame, changes its layer too.
    f.runner->SetLayer(9);
    const glm::vec3 at = f.runner->transform().Position();
    EXPECT_EQ(f.OverlapNames(at, 0.1f, LayerBit(9)), std::vector<std::string>{"runner"});
    EXPECT_TRUE(f.OverlapNames(at, 0.1f, LayerBit(8)).empty());
}

TEST(PhysicsQueryOnly, MovedOnesAnswerInOrderWhileMovingAndOnceStillAgain) {
    LyingRow f;
    for (int i = 0; i < 40; ++i) f.Step();
    // pickup3 (created before pickup5) walks onto pickup5, one step a frame; pickup8 lies on it.
    GameObject& walker = *f.pickups[3];
    const glm::vec3 onFive(10, 0.5f, 0);
    for (int i = 1; i <= 4; ++i) {
        walker.transform().SetPosition({6.0f + static_cast<float>(i), 0.5f, 0});
        f.Step();
    }
    f.pickups[8]->transform().SetPosition(onFive);
    const std::vector<std::string> both{"pickup3", "pickup5", "pickup8"};
    auto expectOnFive = [&](const std::vector<std::string>& names, const char* when) {
        EXPECT_EQ(f.OverlapNames(onFive, 0.1f), names) << when;
        Collider* hit = f.RayDown(onFive + glm::vec3(0, 10, 0));
        ASSERT_NE(hit, nullptr) << when;
        EXPECT_EQ(hit->gameObject().GetName(), names.front()) << when;  // the earliest created of equals
        EXPECT_TRUE(f.OverlapNames({6, 0.5f, 0}, 0.4f).empty()) << when;
    };
    expectOnFive(both, "just moved");
    for (int i = 0; i < 40; ++i) f.Step();
    expectOnFive(both, "lying still again");
    // Moving once more, then taken away while moving and while lying still.
    walker.transform().SetPosition(onFive + glm::vec3(0, 0.1f, 0));
    f.Step();
    expectOnFive(both, "moved again");
    f.engine.Destroy(walker);
    f.Frames(1, kDt);
    expectOnFive({"pickup5", "pickup8"}, "the walker destroyed");
    for (int i = 0; i < 40; ++i) f.Step();
    f.pickups[5]->GetComponent<Collider>()->SetEnabled(false);
    expectOnFive({"pickup8"}, "pickup5 disabled");
    // Two pickups gone; the crate and the runner.
    EXPECT_EQ(f.world().ColliderCount(), static_cast<std::size_t>(LyingRow::kPickups));
}

// A query brings up to date only what it can see: a query-only collider on a layer outside the
// masks of the queries asked since it moved is found where it is now, in creation order, by the
// first query that can see it, ray or sphere; one that also left its layer meanwhile is found on
// its new layer only.
TEST(PhysicsQueryOnly, AColliderMovedWhileOnlyOtherLayersWereAskedIsFoundWhereItIsNow) {
    struct Case {
        const char* what;
        bool ray;
        LayerMask mask;
    };
    const Case cases[] = {
        {"sphere on its layer", false, LayerBit(8)},
        {"sphere on every layer", false, kAllLayers},
        {"ray on its layer", true, LayerBit(8)},
        {"ray on both layers", true, LayerBit(8) | LayerBit(9)},
    };
    const glm::vec3 onTwo(4, 0.5f, 0);  // where pickup2 lies
    const glm::vec3 between(4, 0.5f, -3);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LyingRow f;
        for (int i = 0; i < 40; ++i) f.Step();
        // The runner (layer 8, made after the pickups) moves twice, a query on layer 9 after each.
        GameObject& runner = *f.runner;
        runner.transform().SetPosition(between);
        EXPECT_EQ(f.OverlapNames(onTwo, 0.1f, LayerBit(9)), std::vector<std::string>{"pickup2"});
        runner.transform().SetPosition(onTwo);
        Collider* below = f.RayDown(onTwo + glm::vec3(0, 10, 0), 100.0f, LayerBit(9));
        ASSERT_NE(below, nullptr);
        EXPECT_EQ(below->gameObject().GetName(), "pickup2");
        // The first query that can see it.
        if (c.ray) {
            Collider* hit = f.RayDown(onTwo + glm::vec3(0, 10, 0), 100.0f, c.mask);
            ASSERT_NE(hit, nullptr);
            // At the same height pickup2 would come first; the runner's sphere stands as high.
            EXPECT_EQ(hit->gameObject().GetName(), (c.mask & LayerBit(9)) ? "pickup2" : "runner");
        } else {
            const std::vector<std::string> expected = (c.mask & LayerBit(9))
                                                          ? std::vector<std::string>{"pickup2", "runner"}
                                                          : std::vector<std::string>{"runner"};
            EXPECT_EQ(f.OverlapNames(onTwo, 0.1f, c.mask), expected);
        }
        EXPECT_EQ(f.OverlapNames(onTwo, 0.1f, LayerBit(8)), std::vector<std::string>{"runner"});
        EXPECT_TRUE(f.OverlapNames(between, 0.1f, LayerBit(8)).empty());
        EXPECT_TRUE(f.OverlapNames({0, 0, -10}, 0.6f, LayerBit(8)).empty());

        // Moved again and put on layer 9 before any query on layer 8 looked.
        runner.transform().SetPosition(between);
        EXPECT_EQ(f.OverlapNames(onTwo, 0.1f, LayerBit(9)), std::vector<std::string>{"pickup2"});
        runner.SetLayer(9);
        EXPECT_TRUE(f.OverlapNames(between, 0.1f, LayerBit(8)).empty());
        EXPECT_EQ(f.OverlapNames(between, 0.1f, LayerBit(9)), std::vector<std::string>{"runner"});
        EXPECT_EQ(f.OverlapNames(onTwo, 0.1f), std::vector<std::string>{"pickup2"});
    }
}

// The same holds for what moved in the stepped world, and for a body: a query on other layers
// may leave them as they were, the next one that can see them finds them where they are.
TEST(PhysicsPlacement, WhatMovedOnAnotherLayerIsFoundWhereItIsByTheNextQueryOnItsOwn) {
    PhysicsFixture f;
    BoxCollider& crate = f.Box("crate", {0, 0.5f, 0}, {1, 1, 1}, 9);
    SphereCollider& pickup = f.Sphere("pickup", {5, 0.5f, 0}, 0.5f, 8);
    pickup.SetQueryOnly(true);
    Rigidbody& ball = f.Ball({10, 0.5f, 0});
    ball.SetUseGravity(false);
    ball.gameObject().SetLayer(9);
    f.Frames(2, kDt);
    crate.transform().SetPosition({0, 0.5f, 20});
    EXPECT_EQ(f.OverlapNames({5, 0.5f, 0}, 0.1f, LayerBit(8)), std::vector<std::string>{"pickup"});
    ball.transform().SetPosition({10, 0.5f, 20});
    EXPECT_EQ(f.RayDown({5, 5, 0}, 10.0f, LayerBit(8)), &pickup);
    EXPECT_TRUE(f.OverlapNames({0, 0.5f, 0}, 0.1f, LayerBit(9)).empty());
    EXPECT_EQ(f.OverlapNames({0, 0.5f, 20}, 0.1f, LayerBit(9)), std::vector<std::string>{"crate"});
    EXPECT_EQ(f.OverlapNames({10, 0.5f, 20}, 0.1f, LayerBit(9)), std::vector<std::string>{"ball"});
    EXPECT_TRUE(f.OverlapNames({10, 0.5f, 0}, 0.1f).empty());
}

// Whether a query-only collider lies still goes by frames: colliders that move every frame stay
// among the moving ones however many queries come between their moves, and go back to those
// lying still once they have lain still for 30 frames.
TEST(PhysicsQueryOnly, MoversStayMovingFrameAfterFrameWhateverTheQueriesBetween) {
    LyingRow f;
    for (int i = 0; i < 40; ++i) f.Step();
    const PhysicsWorld::QueryOnlyCounts before = f.world().QueryOnly();
    EXPECT_EQ(before.moving, 1u);  // the runner
    constexpr int kMovers = 10;
    for (int frame = 0; frame < 60; ++frame) {
        // Each one moves, then looks down on either layer, as an enemy checks the ground.
        for (int k = 0; k < kMovers; ++k) {
            GameObject& o = *f.pickups[static_cast<std::size_t>(k)];
            o.transform().SetPosition(o.transform().Position() + glm::vec3(0, 0, 0.01f));
            f.RayDown(o.transform().Position() + glm::vec3(0, 1, 0), 2.0f, LayerBit(8));
            f.RayDown(o.transform().Position() + glm::vec3(0, 1, 0), 2.0f, LayerBit(9));
        }
        f.Step();
        ASSERT_EQ(f.world().QueryOnly().moving, static_cast<std::size_t>(kMovers + 1)) << frame;
    }
    EXPECT_EQ(f.world().QueryOnly().changedTree - before.changedTree, static_cast<std::uint64_t>(kMovers));
    for (int i = 0; i < 40; ++i) f.Step();
    EXPECT_EQ(f.world().QueryOnly().moving, 1u);
    EXPECT_EQ(f.world().QueryOnly().changedTree - before.changedTree, static_cast<std::uint64_t>(2 * kMovers));
    EXPECT_EQ(f.OverlapNames({2, 0.5f, 0.6f}, 0.1f), std::vector<std::string>{"pickup1"});
}

// A collider follows whatever it hangs beneath, also after it has been given another parent:
// moving its new ancestors moves it, moving its old ones no longer does.
TEST(PhysicsPlacement, AReparentedColliderFollowsItsNewAncestorsOnly) {
    for (const bool queryOnly : {false, true}) {
        SCOPED_TRACE(queryOnly ? "query-only" : "stepped");
        PhysicsFixture f;
        GameObject& before = f.At("before", {0, 0, 0});
        GameObject& after = f.At("after", {10, 0, 0});
        GameObject& middle = f.Make("middle", &after.transform());
        GameObject& ball = f.Make("ball", &before.transform());
        ball.AddComponent<SphereCollider>(0.5f).SetQueryOnly(queryOnly);
        f.Frames(1, kDt);
        EXPECT_EQ(f.OverlapNames({0, 0, 0}, 0.1f), std::vector<std::string>{"ball"});
        ball.transform().SetParent(&middle.transform(), false);
        EXPECT_EQ(f.OverlapNames({10, 0, 0}, 0.1f), std::vector<std::string>{"ball"});
        f.Frames(1, kDt);
        after.transform().SetPosition({20, 0, 0});
        before.transform().SetPosition({-5, 0, 0});
        EXPECT_EQ(f.OverlapNames({20, 0, 0}, 0.1f), std::vector<std::string>{"ball"});
        EXPECT_TRUE(f.OverlapNames({10, 0, 0}, 0.1f).empty());
        EXPECT_TRUE(f.OverlapNames({-5, 0, 0}, 0.1f).empty());
        // Taken off the middle one, it stays where it is while the middle one moves.
        ball.transform().SetParent(nullptr, true);
        middle.transform().SetLocalPosition({0, 5, 0});
        EXPECT_EQ(f.OverlapNames({20, 0, 0}, 0.1f), std::vector<std::string>{"ball"});
    }
}

// A moving query-only collider is kept in its tree with room to move; queries still answer by
// its exact shape where it is: just beside it nothing is found, however far it moved.
TEST(PhysicsQueryOnly, AMovingColliderIsFoundByItsExactShapeWhereverItMoved) {
    LyingRow f;
    for (int i = 0; i < 40; ++i) f.Step();
    GameObject& ball = *f.pickups[20];  // radius 0.5, lying at (40, 0.5, 0)
    glm::vec3 at(40, 0.5f, 0);
    for (const float step : {0.05f, 0.1f, 0.3f, 0.39f, 0.41f, 0.8f, 2.0f, -0.2f}) {
        SCOPED_TRACE(step);
        const glm::vec3 before = at;
        at.z += step;
        ball.transform().SetPosition(at);
        f.Step();
        EXPECT_EQ(f.OverlapNames(at, 0.05f, LayerBit(9)), std::vector<std::string>{"pickup20"});
        // Just beyond its surface, ahead of it, behind it and where it was.
        const float gap = 0.52f;
        EXPECT_TRUE(f.OverlapNames(at + glm::vec3(0, 0, gap + 0.05f), 0.05f, LayerBit(9)).empty());
        EXPECT_TRUE(f.OverlapNames(at - glm::vec3(0, 0, gap + 0.05f), 0.05f, LayerBit(9)).empty());
        if (std::fabs(step) > 1.2f) {
            EXPECT_TRUE(f.OverlapNames(before, 0.05f, LayerBit(9)).empty());
        }
        EXPECT_EQ(f.RayDown(at + glm::vec3(0, 0, gap) + glm::vec3(0, 5, 0), 10.0f, LayerBit(9)), nullptr);
        Collider* hit = f.RayDown(at + glm::vec3(0, 5, 0), 10.0f, LayerBit(9));
        ASSERT_NE(hit, nullptr);
        EXPECT_EQ(&hit->gameObject(), &ball);
    }
}

// An object's colliders follow it as one: with its first one removed, the others move with it
// and answer in their creation order, whether query-only or not.
TEST(PhysicsPlacement, AnObjectsRemainingCollidersFollowItAfterItsFirstIsRemoved) {
    for (const bool queryOnly : {false, true}) {
        SCOPED_TRACE(queryOnly ? "query-only" : "stepped");
        PhysicsFixture f;
        GameObject& o = f.At("many", {0, 0, 0});
        std::vector<Collider*> made;
        for (int i = 0; i < 3; ++i) {
            SphereCollider& c = o.AddComponent<SphereCollider>(0.5f);
            c.SetQueryOnly(queryOnly);
            made.push_back(&c);
        }
        f.Frames(1, kDt);
        EXPECT_EQ(f.world().OverlapSphere({0, 0, 0}, 0.1f), made);
        f.engine.Destroy(*made.front());
        f.Frames(1, kDt);
        o.transform().SetPosition({5, 0, 0});
        EXPECT_TRUE(f.world().OverlapSphere({0, 0, 0}, 0.1f).empty());
        EXPECT_EQ(f.world().OverlapSphere({5, 0, 0}, 0.1f), std::vector<Collider*>(made.begin() + 1, made.end()));
        f.engine.Destroy(*made[2]);
        f.Frames(1, kDt);
        o.transform().SetPosition({-5, 0, 0});
        EXPECT_EQ(f.world().OverlapSphere({-5, 0, 0}, 0.1f), std::vector<Collider*>{made[1]});
    }
}
