#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

#include "engine/math/Math.h"

namespace engine::math {
namespace {

const glm::quat kIdentity(1.0f, 0.0f, 0.0f, 0.0f);

void ExpectVecNear(const glm::vec3& actual, const glm::vec3& expected, float tolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

void ExpectSameRotation(const glm::quat& actual, const glm::quat& expected, float toleranceDegrees) {
    EXPECT_LT(AngleBetween(actual, expected), toleranceDegrees);
}

bool IsFinite(const glm::quat& q) {
    return std::isfinite(q.w) && std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z);
}

// Distance between two angles in degrees, going round the circle.
float CircularDistance(float a, float b) {
    const float d = std::fmod(std::fabs(a - b), 360.0f);
    return d > 180.0f ? 360.0f - d : d;
}

// ---- Euler angles ----

TEST(MathEuler, WrapAngle360LandsInHalfOpenRange) {
    struct Case {
        float in;
        float out;
    };
    const Case cases[] = {{0.0f, 0.0f},     {360.0f, 0.0f},  {720.0f, 0.0f},
                          {-90.0f, 270.0f}, {450.0f, 90.0f}, {359.5f, 359.5f},
                          {-360.0f, 0.0f},  {-1e-6f, 0.0f}};  // 360 - 1e-6 rounds to 360, which must not come
                                                              // out
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        const float w = WrapAngle360(c.in);
        EXPECT_FLOAT_EQ(w, c.out);
        EXPECT_GE(w, 0.0f);
        EXPECT_LT(w, 360.0f);
    }
}

TEST(MathEuler, AxesFollowTheEngineConvention) {
    // +90 about Y turns forward to the right; +90 about X tilts forward down; +90 about Z
    // rolls right onto up.
    ExpectVecNear(EulerToQuat({0, 90, 0}) * kForward, kRight, 1e-6f);
    ExpectVecNear(EulerToQuat({90, 0, 0}) * kForward, {0, -1, 0}, 1e-6f);
    ExpectVecNear(EulerToQuat({0, 0, 90}) * kRight, kUp, 1e-6f);
    ExpectSameRotation(EulerToQuat({0, 90, 0}), AngleAxis(90, kUp), 1e-4f);
}

TEST(MathEuler, AppliesZThenXThenY) {
    // Each expectation here differs when the order is changed.
    ExpectVecNear(EulerToQuat({90, 90, 0}) * kRight, {0, 0, -1}, 1e-6f);
    ExpectVecNear(EulerToQuat({0, 90, 90}) * kRight, {0, 1, 0}, 1e-6f);
    ExpectVecNear(EulerToQuat({90, 0, 90}) * kRight, {0, 0, 1}, 1e-6f);

    const glm::vec3 triples[] = {{30, 45, 60}, {-20, 200, 10}, {75, -130, 300}};
    for (const glm::vec3& e : triples) {
        SCOPED_TRACE(testing::Message() << e.x << " " << e.y << " " << e.z);
        const glm::quat composed = AngleAxis(e.y, kUp) * AngleAxis(e.x, kRight) * AngleAxis(e.z, kForward);
        ExpectSameRotation(EulerToQuat(e), composed, 1e-3f);
    }
}

struct EulerCase {
    glm::vec3 in;
    glm::vec3 out;  // the angles read back
};

void ExpectEulerRoundTrip(const EulerCase& c) {
    SCOPED_TRACE(testing::Message() << c.in.x << " " << c.in.y << " " << c.in.z);
    const glm::quat q = EulerToQuat(c.in);
    const glm::vec3 back = QuatToEuler(q);
    for (int i = 0; i < 3; ++i) {
        EXPECT_GE(back[i], 0.0f);
        EXPECT_LT(back[i], 360.0f);
        EXPECT_LT(CircularDistance(back[i], c.out[i]), 2e-3f) << "axis " << i << " read " << back[i];
    }
    ExpectSameRotation(EulerToQuat(back), q, 2e-3f);
}

TEST(MathEuler, RoundTripsThroughQuaternion) {
    const EulerCase cases[] = {
        {{0, 0, 0}, {0, 0, 0}},
        {{30, 45, 60}, {30, 45, 60}},
        {{10, 350, 270}, {10, 350, 270}},
        {{0, 360, 0}, {0, 0, 0}},  // a full turn is the identity again
        {{360, 720, -360}, {0, 0, 0}},
        {{-30, -90, -45}, {330, 270, 315}},  // negative input reads back in [0, 360)
        {{120, 0, 0}, {60, 180, 180}},       // pitch past vertical reads back as the equivalent triple
        {{89, 30, 20}, {89, 30, 20}},
        {{271, 30, 20}, {271, 30, 20}},
        {{90, 30, 20}, {90, 10, 0}},    // straight down: the roll folds into the yaw
        {{270, 30, 20}, {270, 50, 0}},  // straight up: likewise, with the other sign
    };
    for (const EulerCase& c : cases) ExpectEulerRoundTrip(c);
}

TEST(MathEuler, RoundTripsCloseToStraightUpOrDown) {
    // Within a degree of vertical the pitch is still well defined in single precision and
    // must not be snapped to 90 or 270 (which turns the rotation by the difference).
    const EulerCase cases[] = {
        {{89.5f, 30, 20}, {89.5f, 30, 20}},
        {{89.9f, 30, 20}, {89.9f, 30, 20}},
        {{270.5f, 30, 20}, {270.5f, 30, 20}},
    };
    for (const EulerCase& c : cases) ExpectEulerRoundTrip(c);
}

// ---- Rotations ----

TEST(MathRotation, LookRotationPointsForwardAlongDirection) {
    struct Case {
        glm::vec3 dir;
        glm::vec3 up;
    };
    const Case cases[] = {
        {{0, 0, 1}, kUp},          {{3, 0, 0}, kUp},    {{1, -2, 5}, kUp},
        {{-4, 1, -1}, kUp},        {{0, 0, 2}, kRight}, {{1, 1, 1}, {0, 0.5f, 0.3f}},
        {{0.2f, 0.9f, 0.1f}, kUp},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dir.x << " " << c.dir.y << " " << c.dir.z);
        const glm::quat q = LookRotation(c.dir, c.up);
        EXPECT_NEAR(glm::length(q), 1.0f, 1e-5f);
        const glm::vec3 forward = glm::normalize(c.dir);
        ExpectVecNear(q * kForward, forward, 1e-5f);
        // The up axis is the given up made perpendicular to forward: it lies in the plane of
        // up and forward, on the side of up.
        const glm::vec3 newUp = q * kUp;
        EXPECT_NEAR(glm::dot(newUp, forward), 0.0f, 1e-5f);
        EXPECT_NEAR(glm::dot(newUp, glm::normalize(glm::cross(forward, c.up))), 0.0f, 1e-5f);
        EXPECT_GT(glm::dot(newUp, c.up), 0.0f);
    }
}

TEST(MathRotation, LookRotationMatchesKnownRotations) {
    ExpectSameRotation(LookRotation(kForward), kIdentity, 1e-3f);
    ExpectSameRotation(LookRotation(kRight), AngleAxis(90, kUp), 1e-3f);
    ExpectSameRotation(LookRotation({0, -1, 1}), EulerToQuat({45, 0, 0}), 1e-3f);         // pitched down
    ExpectSameRotation(LookRotation(kForward, kRight), AngleAxis(-90, kForward), 1e-3f);  // rolled
    ExpectSameRotation(LookRotation({0, 0, -1}), AngleAxis(180, kUp), 1e-3f);
}

// The look rotation as first written: glm's own matrix-to-rotation conversion of the basis.
// The engine's one must give the very same bits, since the game's movers and bullets turn by it.
glm::quat PlainLookRotation(const glm::vec3& dir, const glm::vec3& up) {
    const glm::vec3 forward = Normalized(dir);
    if (forward == glm::vec3(0.0f)) return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    const glm::vec3 right = Normalized(glm::cross(Normalized(up), forward));
    if (right == glm::vec3(0.0f)) return LookRotation(dir, up);  // the roll-free turn, not in question here
    const glm::vec3 trueUp = glm::cross(forward, right);
    return glm::normalize(glm::quat_cast(glm::mat3(right, trueUp, forward)));
}

TEST(MathRotation, LookRotationGivesTheSameBitsAsTheMatrixConversion) {
    std::mt19937 random(20270103u);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    std::uniform_real_distribution<float> exponent(-4.0f, 4.0f);
    auto scaled = [&] { return std::pow(10.0f, exponent(random)); };
    std::vector<std::pair<glm::vec3, glm::vec3>> cases;
    // What the movers pass: level directions of every heading and length, world up.
    for (int i = 0; i < 200000; ++i) cases.push_back({glm::vec3(unit(random), 0.0f, unit(random)) * scaled(), kUp});
    // What the bullets pass: any direction, world up.
    for (int i = 0; i < 200000; ++i)
        cases.push_back({glm::vec3(unit(random), unit(random), unit(random)) * scaled(), kUp});
    // Any up, of any length.
    for (int i = 0; i < 100000; ++i)
        cases.push_back({glm::vec3(unit(random), unit(random), unit(random)),
                         glm::vec3(unit(random), unit(random), unit(random)) * scaled()});
    // Whole headings in steps of one degree, axes and their negative zeros, nearly straight up and down.
    for (int degrees = 0; degrees < 360; ++degrees) {
        const float a = static_cast<float>(degrees) * kDeg2Rad;
        cases.push_back({{std::sin(a), 0.0f, std::cos(a)}, kUp});
        cases.push_back({{std::sin(a), -0.0f, -std::cos(a)}, kUp});
        cases.push_back({{std::sin(a) * 1e-3f, 1.0f, std::cos(a) * 1e-3f}, kUp});
        cases.push_back({{std::sin(a) * 1e-3f, -1.0f, std::cos(a) * 1e-3f}, kUp});
    }
    for (const glm::vec3 axis : {kRight, kForward, -kRight, -kForward, glm::vec3(-0.0f, 0.0f, 1.0f),
                                 glm::vec3(1.0f, -0.0f, -0.0f), glm::vec3(-0.0f, -0.0f, -1.0f)})
        for (const glm::vec3 up : {kUp, kRight, kForward, -kUp}) cases.push_back({axis, up});

    int different = 0;
    for (const auto& [dir, up] : cases) {
        const glm::quat fast = LookRotation(dir, up);
        const glm::quat plain = PlainLookRotation(dir, up);
        if (std::memcmp(&fast, &plain, sizeof fast) != 0 && ++different <= 5)
            ADD_FAILURE() << "dir " << dir.x << " " << dir.y << " " << dir.z << " up " << up.x << " " << up.y << " "
                          << up.z;
    }
    EXPECT_EQ(different, 0) << "of " << cases.size();
}

TEST(MathRotation, LookRotationsAndBlendTowardsLooksGiveTheBitsOfOneCallEach) {
    std::mt19937 random(20270104u);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    std::uniform_real_distribution<float> exponent(-4.0f, 4.0f);
    auto scaled = [&] { return std::pow(10.0f, exponent(random)); };
    auto rotation = [&] {
        return glm::normalize(glm::quat(unit(random), unit(random), unit(random), unit(random)));
    };
    std::vector<glm::vec3> ways;
    std::vector<glm::quat> from;
    std::vector<float> t;
    const float kinds[] = {0.0f, 1.0f, 0.16f, -0.5f, 3.0f};
    // Level ways (the movers') and any ways, from any rotation, by every kind of blend.
    for (int i = 0; i < 100001; ++i) {
        const float y = i % 2 == 0 ? 0.0f : unit(random);
        ways.push_back(glm::vec3(unit(random), y, unit(random)) * scaled());
        from.push_back(i % 7 == 0 ? glm::quat(1.0f, 0.0f, 0.0f, 0.0f) : rotation());
        t.push_back(i % 3 == 0 ? kinds[i % 5] : std::abs(unit(random)));
    }
    // The rare turns, in groups of four and among ordinary lanes: no way, straight up or down, a
    // rotation of length 0, the opposite rotation, and what is not finite.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const glm::vec3 oddWays[] = {glm::vec3(0.0f), {1e-7f, 0.0f, 0.0f}, kUp, -kUp * 3.0f, {nan, 0.0f, 1.0f},
                                 {kInfinity, 0.0f, 0.0f}, kForward, -kForward, {-0.0f, 0.0f, -1.0f}};
    for (const glm::vec3& way : oddWays)
        for (const glm::quat q : {glm::quat(1.0f, 0.0f, 0.0f, 0.0f), glm::quat(0.0f, 0.0f, 0.0f, 0.0f),
                                  glm::quat(0.0f, 0.0f, 1.0f, 0.0f), glm::quat(nan, 0.0f, 0.0f, 0.0f)})
            for (const float blend : {0.5f, nan}) {
                ways.push_back(way);
                from.push_back(q);
                t.push_back(blend);
            }
    std::vector<glm::quat> looks(ways.size());
    std::vector<glm::quat> blends(ways.size());
    LookRotations(ways, looks);
    BlendTowardsLooks(ways, from, t, blends);

    int different = 0;
    for (std::size_t i = 0; i < ways.size(); ++i) {
        const glm::quat look = LookRotation(ways[i], kUp);
        const glm::quat blend = BlendRotation(from[i], look, t[i]);
        if ((std::memcmp(&look, &looks[i], sizeof look) != 0 || std::memcmp(&blend, &blends[i], sizeof blend) != 0) &&
            ++different <= 5)
            ADD_FAILURE() << "way " << ways[i].x << " " << ways[i].y << " " << ways[i].z << " t " << t[i];
    }
    EXPECT_EQ(different, 0) << "of " << ways.size();
}

TEST(MathRotation, LookRotationDegenerateInputsStayFinite) {
    EXPECT_EQ(LookRotation(glm::vec3(0.0f)), kIdentity);
    EXPECT_EQ(LookRotation(glm::vec3(1e-7f, 0, 0)), kIdentity);

    struct Case {
        glm::vec3 dir;
        glm::vec3 up;
    };
    // Looking along up (either way), or with no usable up: forward still lands on dir.
    const Case cases[] = {
        {{0, 1, 0}, kUp},       {{0, -5, 0}, kUp},       {{0, 0, -1}, {0, 0, 1}},
        {{0, 0, 1}, {0, 0, 3}}, {{2, 0, 0}, {-1, 0, 0}}, {{1, 0, 0}, glm::vec3(0.0f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dir.x << " " << c.dir.y << " " << c.dir.z);
        const glm::quat q = LookRotation(c.dir, c.up);
        ASSERT_TRUE(IsFinite(q));
        EXPECT_NEAR(glm::length(q), 1.0f, 1e-5f);
        ExpectVecNear(q * kForward, glm::normalize(c.dir), 1e-5f);
    }
    // Looking straight down keeps the top of the view towards world forward, as pitching
    // down from level would.
    ExpectVecNear(LookRotation({0, -1, 0}) * kUp, kForward, 1e-5f);
    // ... and matches the rotation for a direction just off vertical, towards forward.
    ExpectSameRotation(LookRotation(kUp), LookRotation({0, 1, 1e-3f}), 0.1f);
    ExpectSameRotation(LookRotation({0, -1, 0}), LookRotation({0, -1, 1e-3f}), 0.1f);
}

TEST(MathRotation, BlendRotationClampsAndTakesTheShortWay) {
    const glm::quat a = AngleAxis(20, kUp);
    const glm::quat b = AngleAxis(80, kUp);
    ExpectSameRotation(BlendRotation(a, b, -1.0f), a, 1e-3f);
    ExpectSameRotation(BlendRotation(a, b, 2.0f), b, 1e-3f);
    ExpectSameRotation(BlendRotation(a, b, 0.5f), AngleAxis(50, kUp), 1e-3f);
    EXPECT_NEAR(glm::length(BlendRotation(a, b, 0.5f)), 1.0f, 1e-6f);

    // 270 about up is -90 about up; half way is -45, not 135. The same holds when b is
    // given as its negated quaternion.
    const glm::quat wide = AngleAxis(270, kUp);
    ExpectSameRotation(BlendRotation(kIdentity, wide, 0.5f), AngleAxis(-45, kUp), 1e-3f);
    ExpectSameRotation(BlendRotation(kIdentity, -AngleAxis(90, kUp), 0.5f), AngleAxis(45, kUp), 1e-3f);
}

TEST(MathRotation, AngleBetweenRotations) {
    EXPECT_NEAR(AngleBetween(kIdentity, AngleAxis(30, kRight)), 30.0f, 1e-3f);
    EXPECT_NEAR(AngleBetween(AngleAxis(10, kUp), AngleAxis(-100, kUp)), 110.0f, 1e-3f);
    EXPECT_NEAR(AngleBetween(kIdentity, AngleAxis(180, kUp)), 180.0f, 1e-3f);
    const glm::quat q = EulerToQuat({12, 34, 56});
    EXPECT_EQ(AngleBetween(q, q), 0.0f);
    EXPECT_NEAR(AngleBetween(q, -q), 0.0f, 1e-4f);  // the same rotation
    // Small angles are measured, not lost in the rounding of a dot product near 1.
    EXPECT_NEAR(AngleBetween(kIdentity, AngleAxis(0.01f, kUp)), 0.01f, 1e-4f);
}

// ---- Vectors ----

TEST(MathVector, NormalizedAndLengths) {
    ExpectVecNear(Normalized({3, 0, 4}), {0.6f, 0, 0.8f}, 1e-6f);
    EXPECT_EQ(Normalized(glm::vec3(0.0f)), glm::vec3(0.0f));
    EXPECT_EQ(Normalized({1e-5f, 0, 0}), glm::vec3(0.0f));  // at the threshold: zero
    ExpectVecNear(Normalized({2e-5f, 0, 0}), kRight, 1e-6f);
    EXPECT_FLOAT_EQ(Magnitude({3, 4, 12}), 13.0f);
    EXPECT_FLOAT_EQ(SqrMagnitude({3, 4, 12}), 169.0f);
    EXPECT_FLOAT_EQ(Distance({1, 1, 1}, {4, 5, 13}), 13.0f);
}

TEST(MathVector, AngleBetweenVectors) {
    // A slope normal at 45 degrees reads exactly 45, normalised or not, so limits compare exactly.
    EXPECT_EQ(Angle(kUp, Normalized({0, 1, 1})), 45.0f);
    EXPECT_EQ(Angle(kUp, {0, 1, 1}), 45.0f);
    EXPECT_EQ(Angle({1, 1, 0}, kUp), 45.0f);

    EXPECT_FLOAT_EQ(Angle(kRight, kUp), 90.0f);
    EXPECT_FLOAT_EQ(Angle(kRight, {-2, 0, 0}), 180.0f);
    const glm::vec3 v(0.3f, 0.7f, 0.1f);
    EXPECT_EQ(Angle(v, v * 3.0f), 0.0f);
    EXPECT_FLOAT_EQ(Angle(v, -v), 180.0f);
    EXPECT_EQ(Angle(glm::vec3(0.0f), kUp), 0.0f);
    EXPECT_EQ(Angle({1e-8f, 0, 0}, {0, 1e-8f, 0}), 0.0f);  // lengths' product below 1e-15
    EXPECT_FLOAT_EQ(Angle({1e-7f, 0, 0}, {0, 1e-7f, 0}), 90.0f);
}

TEST(MathVector, MoveTowardsStepsAndSnaps) {
    ExpectVecNear(MoveTowards(glm::vec3(0.0f), {3, 4, 0}, 1.0f), {0.6f, 0.8f, 0}, 1e-6f);
    EXPECT_EQ(MoveTowards(glm::vec3(0.0f), {3, 4, 0}, 6.0f), glm::vec3(3, 4, 0));
    EXPECT_EQ(MoveTowards(glm::vec3(1, 2, 3), {1, 2, 3}, 0.0f), glm::vec3(1, 2, 3));
    // Exactly maxDelta away lands on the target itself, bit for bit (stepping along the
    // direction would miss it by a rounding error here).
    const glm::vec3 a(0.1f, 0.2f, 0.3f);
    const glm::vec3 b(1.7f, -0.4f, 2.2f);
    EXPECT_EQ(MoveTowards(a, b, Distance(a, b)), b);

    EXPECT_EQ(MoveTowards(0.0f, 10.0f, 3.0f), 3.0f);
    EXPECT_EQ(MoveTowards(0.0f, -10.0f, 3.0f), -3.0f);
    EXPECT_EQ(MoveTowards(9.5f, 10.0f, 0.5f), 10.0f);
    EXPECT_EQ(MoveTowards(9.9f, 10.0f, 0.5f), 10.0f);
    EXPECT_EQ(MoveTowards(10.0f, 10.0f, 0.0f), 10.0f);
}

// ---- Scalars ----

TEST(MathScalar, ClampAndLerp) {
    EXPECT_EQ(Clamp(5.0f, 0.0f, 3.0f), 3.0f);
    EXPECT_EQ(Clamp(-5.0f, 0.0f, 3.0f), 0.0f);
    EXPECT_EQ(Clamp(2.0f, 0.0f, 3.0f), 2.0f);
    EXPECT_EQ(Clamp(7, 1, 4), 4);
    EXPECT_EQ(Clamp(-7, 1, 4), 1);
    EXPECT_EQ(Clamp01(1.5f), 1.0f);
    EXPECT_EQ(Clamp01(-0.5f), 0.0f);

    EXPECT_EQ(Lerp(2.0f, 6.0f, 0.25f), 3.0f);
    EXPECT_EQ(Lerp(2.0f, 6.0f, -1.0f), 2.0f);
    EXPECT_EQ(Lerp(2.0f, 6.0f, 3.0f), 6.0f);
    EXPECT_EQ(Lerp(glm::vec3(0.0f), glm::vec3(4, 8, -4), 2.0f), glm::vec3(4, 8, -4));
    EXPECT_EQ(Lerp(glm::vec3(0.0f), glm::vec3(4, 8, -4), 0.5f), glm::vec3(2, 4, -2));
    EXPECT_EQ(LerpUnclamped(2.0f, 6.0f, 2.0f), 10.0f);
    EXPECT_EQ(LerpUnclamped(2.0f, 6.0f, -1.0f), -2.0f);
}

TEST(MathScalar, DeltaAngleIsShortestSignedDifference) {
    struct Case {
        float current, target, delta;
    };
    const Case cases[] = {
        {10, 350, -20}, {350, 10, 20}, {0, 190, -170}, {0, 170, 170}, {0, 180, 180},
        {0, -180, 180}, {0, 540, 180}, {720, 10, 10},  {-30, 30, 60}, {45, 45, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.current << " -> " << c.target);
        EXPECT_FLOAT_EQ(DeltaAngle(c.current, c.target), c.delta);
    }
}

TEST(MathScalar, RoundingToInt) {
    struct Case {
        float in;
        int round, floor, ceil;
    };
    const Case cases[] = {
        {0.5f, 0, 0, 1},     {1.5f, 2, 1, 2},       {2.5f, 2, 2, 3}, {-0.5f, 0, -1, 0},   {-1.5f, -2, -2, -1},
        {-2.5f, -2, -3, -2}, {2.4999998f, 2, 2, 3}, {3.7f, 4, 3, 4}, {-3.7f, -4, -4, -3}, {7.0f, 7, 7, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(RoundToInt(c.in), c.round);
        EXPECT_EQ(FloorToInt(c.in), c.floor);
        EXPECT_EQ(CeilToInt(c.in), c.ceil);
    }
}

TEST(MathScalar, RoundingSaturatesOutOfRange) {
    struct Case {
        float in;
        int out;
    };
    const float inf = std::numeric_limits<float>::infinity();
    const Case cases[] = {
        {1e10f, INT_MAX},
        {-1e10f, INT_MIN},
        {inf, INT_MAX},
        {-inf, INT_MIN},
        {std::nanf(""), 0},
        {2147483648.0f, INT_MAX},
        {-2147483648.0f, INT_MIN},
        {2147483520.0f, 2147483520},  // the largest float below 2^31
        {std::numeric_limits<float>::max(), INT_MAX},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(RoundToInt(c.in), c.out);
        EXPECT_EQ(FloorToInt(c.in), c.out);
        EXPECT_EQ(CeilToInt(c.in), c.out);
    }
}

// ---- Smoothing ----

TEST(MathSmoothDamp, OneStepMatchesTheSpring) {
    // omega = 2, x = 0.2, e = 1 / 1.22108; worked by hand.
    float velocity = 0.0f;
    EXPECT_NEAR(SmoothDamp(0.0f, 10.0f, velocity, 1.0f, kInfinity, 0.1f), 0.1726369f, 1e-5f);
    EXPECT_NEAR(velocity, 3.275789f, 1e-5f);

    // A speed limit of 5 over a smooth time of 1 clamps the distance seen to 5.
    velocity = 0.0f;
    EXPECT_NEAR(SmoothDamp(0.0f, 100.0f, velocity, 1.0f, 5.0f, 0.1f), 0.0863184f, 1e-5f);
    EXPECT_NEAR(velocity, 1.637894f, 1e-5f);
}

TEST(MathSmoothDamp, ConvergesWithoutPassingTheTarget) {
    float current = 0.0f;
    float velocity = 0.0f;
    for (int i = 0; i < 300; ++i) {
        const float next = SmoothDamp(current, 10.0f, velocity, 0.3f, kInfinity, 0.02f);
        ASSERT_GE(next, current);
        ASSERT_LE(next, 10.0f);
        current = next;
    }
    EXPECT_NEAR(current, 10.0f, 1e-3f);
    EXPECT_NEAR(velocity, 0.0f, 1e-2f);
}

TEST(MathSmoothDamp, SpeedLimitHoldsOverARun) {
    float current = 0.0f;
    float velocity = 0.0f;
    for (int i = 0; i < 100; ++i) {
        const float next = SmoothDamp(current, 1000.0f, velocity, 0.5f, 4.0f, 0.02f);
        EXPECT_LE((next - current) / 0.02f, 4.0f + 1e-3f);
        current = next;
    }
    EXPECT_GT(current, 5.0f);  // still moving at close to the limit
    EXPECT_LT(current, 8.0f);
}

TEST(MathSmoothDamp, OvershootLandsOnTargetAndStops) {
    float velocity = 100.0f;
    EXPECT_EQ(SmoothDamp(0.0f, 1.0f, velocity, 1.0f, kInfinity, 0.1f), 1.0f);
    EXPECT_EQ(velocity, 0.0f);

    velocity = -100.0f;
    EXPECT_EQ(SmoothDamp(5.0f, 4.0f, velocity, 1.0f, kInfinity, 0.1f), 4.0f);
    EXPECT_EQ(velocity, 0.0f);

    // Already on the target: stays there and stops, even with no time passing.
    velocity = 3.0f;
    EXPECT_EQ(SmoothDamp(2.0f, 2.0f, velocity, 1.0f, kInfinity, 0.0f), 2.0f);
    EXPECT_EQ(velocity, 0.0f);
}

TEST(MathSmoothDamp, DegenerateTimesStayFinite) {
    float velocity = 0.0f;
    const float out = SmoothDamp(0.0f, 10.0f, velocity, 0.0f, kInfinity, 0.02f);  // smooth time 0
    EXPECT_TRUE(std::isfinite(out));
    EXPECT_TRUE(std::isfinite(velocity));
    EXPECT_NEAR(out, 10.0f, 1e-3f);

    velocity = 5.0f;
    EXPECT_EQ(SmoothDamp(0.0f, 10.0f, velocity, 0.3f, kInfinity, 0.0f), 0.0f);  // no time: no move
    EXPECT_EQ(velocity, 5.0f);
}

TEST(MathSmoothDamp, AngleTakesTheShortWayAcrossZero) {
    float current = 350.0f;
    float velocity = 0.0f;
    current = SmoothDampAngle(current, 10.0f, velocity, 0.2f, kInfinity, 0.02f);
    EXPECT_GT(current, 350.0f);  // up through 360, not down through 180
    for (int i = 0; i < 200; ++i) {
        current = SmoothDampAngle(current, 10.0f, velocity, 0.2f, kInfinity, 0.02f);
        ASSERT_GT(current, 350.0f);
    }
    EXPECT_NEAR(current, 370.0f, 1e-2f);  // not wrapped

    current = 10.0f;
    velocity = 0.0f;
    for (int i = 0; i < 200; ++i)
        current = SmoothDampAngle(current, 350.0f + 720.0f, velocity, 0.2f, kInfinity, 0.02f);
    EXPECT_NEAR(current, -10.0f, 1e-2f);
}

TEST(MathSmoothDamp, PitchFollowsClampedTargetThroughEulerReadBack) {
    // A camera pitch held within [-40, 60] degrees, read back from its rotation each frame
    // (so in [0, 360)), chases a wanted pitch of 75 from 20 degrees up (340).
    const float wanted = Clamp(75.0f, -40.0f, 60.0f);
    float pitch = 340.0f;
    float velocity = 0.0f;
    for (int i = 0; i < 300; ++i) {
        const float next = SmoothDampAngle(pitch, wanted, velocity, 0.25f, kInfinity, 0.02f);
        pitch = QuatToEuler(EulerToQuat({next, 0, 0})).x;
        const float signedPitch = pitch > 180.0f ? pitch - 360.0f : pitch;
        ASSERT_GE(signedPitch, -20.0f - 1e-3f);
        ASSERT_LE(signedPitch, 60.0f + 1e-3f);
    }
    EXPECT_NEAR(pitch, 60.0f, 1e-2f);

    // Almost there and moving fast: lands on the limit and stops.
    velocity = 50.0f;
    EXPECT_EQ(SmoothDampAngle(59.9f, 60.0f, velocity, 0.25f, kInfinity, 0.02f), 60.0f);
    EXPECT_EQ(velocity, 0.0f);
}

// ---- Colours ----

TEST(MathColour, ParsesHtmlColours) {
    struct Case {
        const char* text;
        glm::vec4 colour;
    };
    const Case cases[] = {
        {"#16A5F7", {22 / 255.0f, 165 / 255.0f, 247 / 255.0f, 1.0f}},
        {"#DF16F7", {223 / 255.0f, 22 / 255.0f, 247 / 255.0f, 1.0f}},
        {"#F77116", {247 / 255.0f, 113 / 255.0f, 22 / 255.0f, 1.0f}},
        {"#df16f7", {223 / 255.0f, 22 / 255.0f, 247 / 255.0f, 1.0f}},
        {"#F77116CC", {247 / 255.0f, 113 / 255.0f, 22 / 255.0f, 204 / 255.0f}},
        {"#00000000", {0, 0, 0, 0}},
        {"#FFFFFF", {1, 1, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        glm::vec4 colour(9.0f);
        ASSERT_TRUE(ParseHtmlColor(c.text, colour));
        EXPECT_EQ(colour, c.colour);
    }
}

TEST(MathColour, RejectsMalformedColoursAndLeavesColourAlone) {
    const char* bad[] = {nullptr,      "",        "#",       "16A5F7",  "16A5F7#", "#16A5F",  "#16A5F7A",
                         "#16A5F7AAB", "#16A5G7", "# 6A5F7", "#+6A5F7", "#0x16A5", "#16A5F7 "};
    for (const char* text : bad) {
        SCOPED_TRACE(text == nullptr ? "null" : text);
        glm::vec4 colour(0.25f, 0.5f, 0.75f, 0.125f);
        EXPECT_FALSE(ParseHtmlColor(text, colour));
        EXPECT_EQ(colour, glm::vec4(0.25f, 0.5f, 0.75f, 0.125f));
    }
}

TEST(MathColour, HsvToRgb) {
    struct Case {
        float h, s, v;
        glm::vec3 rgb;
    };
    // The three game colours: value 247/255, saturation 225/247, hues worked out from the
    // channels.
    const float s = 225.0f / 247.0f;
    const float v = 247.0f / 255.0f;
    const Case cases[] = {
        {(4.0f - 143.0f / 225.0f) / 6.0f, s, v, {22 / 255.0f, 165 / 255.0f, 247 / 255.0f}},  // #16A5F7
        {(4.0f + 201.0f / 225.0f) / 6.0f, s, v, {223 / 255.0f, 22 / 255.0f, 247 / 255.0f}},  // #DF16F7
        {(91.0f / 225.0f) / 6.0f, s, v, {247 / 255.0f, 113 / 255.0f, 22 / 255.0f}},          // #F77116
        {0.0f, 1.0f, 1.0f, {1, 0, 0}},
        {1.0f, 1.0f, 1.0f, {1, 0, 0}},  // a full turn of hue is red again
        {1.0f / 3.0f, 1.0f, 1.0f, {0, 1, 0}},
        {2.0f / 3.0f, 1.0f, 1.0f, {0, 0, 1}},
        {0.5f, 1.0f, 0.5f, {0, 0.5f, 0.5f}},
        {0.7f, 0.0f, 0.4f, {0.4f, 0.4f, 0.4f}},  // no saturation: grey
        {0.3f, 1.0f, 0.0f, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.h << " " << c.s << " " << c.v);
        ExpectVecNear(HsvToRgb(c.h, c.s, c.v), c.rgb, 1e-5f);
    }
    const glm::vec3 nan = HsvToRgb(std::nanf(""), 1.0f, 1.0f);
    EXPECT_TRUE(std::isfinite(nan.x) && std::isfinite(nan.y) && std::isfinite(nan.z));
}

}  // namespace
}  // namespace engine::math
