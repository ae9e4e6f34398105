#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <deque>
#include <set>

#include "engine/core/Random.h"

namespace engine {
namespace {

// Exposes the raw generator.
class RawRandom : public Random {
public:
    using Random::NextU32;
    using Random::Random;
};

// Hands out scripted [0, 1] values; everything built on Value() follows them.
class ScriptedRandom : public Random {
public:
    std::deque<float> values;
    int draws = 0;

    float Value() override {
        ++draws;
        const float v = values.front();
        values.pop_front();
        return v;
    }
};

TEST(Random, MatchesTheSplitmixReference) {
    // The published first outputs of splitmix64 from state 0, upper halves: the sequence
    // is fixed, whatever the machine or compiler.
    RawRandom random(0);
    EXPECT_EQ(random.NextU32(), 0xE220A839u);
    EXPECT_EQ(random.NextU32(), 0x6E789E6Au);
    EXPECT_EQ(random.NextU32(), 0x06C45D18u);
}

TEST(Random, SameSeedGivesSameSequence) {
    Random a(42);
    Random b(42);
    Random other(43);
    bool differs = false;
    for (int i = 0; i < 200; ++i) {
        ASSERT_EQ(a.RangeInt(0, 1000), b.RangeInt(0, 1000));
        ASSERT_EQ(a.Value(), b.Value());
        ASSERT_EQ(a.RangeFloat(-5, 5), b.RangeFloat(-5, 5));
        ASSERT_EQ(a.InsideUnitSphere(), b.InsideUnitSphere());
        ASSERT_EQ(a.InsideUnitCircle(), b.InsideUnitCircle());
        if (a.RangeInt(0, 1 << 30) != other.RangeInt(0, 1 << 30)) differs = true;
        b.RangeInt(0, 1 << 30);
    }
    EXPECT_TRUE(differs);

    // Seeding again starts the sequence over.
    Random fresh(7);
    const int first = fresh.RangeInt(0, 1 << 30);
    const float second = fresh.Value();
    fresh.SetSeed(7);
    EXPECT_EQ(fresh.RangeInt(0, 1 << 30), first);
    EXPECT_EQ(fresh.Value(), second);
}

TEST(Random, RangeIntExcludesMaximumAndCoversSmallRange) {
    Random random(5);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        const int v = random.RangeInt(-2, 3);
        ASSERT_GE(v, -2);
        ASSERT_LT(v, 3);
        seen.insert(v);
    }
    EXPECT_EQ(seen, (std::set<int>{-2, -1, 0, 1, 2}));

    std::set<int> pair;
    for (int i = 0; i < 200; ++i) pair.insert(random.RangeInt(0, 2));
    EXPECT_EQ(pair, (std::set<int>{0, 1}));
}

TEST(Random, RangeIntEdges) {
    Random random(9);
    EXPECT_EQ(random.RangeInt(5, 5), 5);
    EXPECT_EQ(random.RangeInt(5, 4), 5);  // an empty range gives its minimum
    EXPECT_EQ(random.RangeInt(INT_MAX, INT_MIN), INT_MAX);
    EXPECT_EQ(random.RangeInt(7, 8), 7);

    // The widest range neither overflows nor reaches its maximum.
    bool negative = false, positive = false;
    for (int i = 0; i < 1000; ++i) {
        const int v = random.RangeInt(INT_MIN, INT_MAX);
        ASSERT_LT(v, INT_MAX);
        negative = negative || v < 0;
        positive = positive || v > 0;
    }
    EXPECT_TRUE(negative && positive);
}

TEST(Random, FloatsStayInsideTheirRange) {
    Random random(11);
    float lowest = 1.0f, highest = 0.0f;
    for (int i = 0; i < 10000; ++i) {
        const float v = random.Value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        lowest = v < lowest ? v : lowest;
        highest = v > highest ? v : highest;
        const float r = random.RangeFloat(0.8f, 1.2f);
        ASSERT_GE(r, 0.8f);
        ASSERT_LE(r, 1.2f);
    }
    EXPECT_LT(lowest, 0.01f);
    EXPECT_GT(highest, 0.99f);
    EXPECT_EQ(random.RangeFloat(3.0f, 3.0f), 3.0f);
}

TEST(Random, RangeFloatIncludesBothEndsAndNothingBeyond) {
    // min + (max - min) * 1 rounds to just above 0.7f; the top draw must still be max.
    ScriptedRandom random;
    random.values = {0.0f, 1.0f, 0.0f, 1.0f};
    EXPECT_EQ(random.RangeFloat(0.09f, 0.7f), 0.09f);
    EXPECT_EQ(random.RangeFloat(0.09f, 0.7f), 0.7f);
    // A reversed range runs from min to max all the same.
    EXPECT_EQ(random.RangeFloat(5.0f, 2.0f), 5.0f);
    EXPECT_EQ(random.RangeFloat(5.0f, 2.0f), 2.0f);
}

TEST(Random, PointsLieInsideTheUnitBallAndDisc) {
    Random random(13);
    float longestSphere = 0.0f, longestCircle = 0.0f;
    for (int i = 0; i < 2000; ++i) {
        const float s = glm::length(random.InsideUnitSphere());
        const float c = glm::length(random.InsideUnitCircle());
        ASSERT_LE(s, 1.0f);
        ASSERT_LE(c, 1.0f);
        longestSphere = s > longestSphere ? s : longestSphere;
        longestCircle = c > longestCircle ? c : longestCircle;
    }
    EXPECT_GT(longestSphere, 0.95f);
    EXPECT_GT(longestCircle, 0.95f);
}

TEST(Random, SubclassScriptsTheDraws) {
    ScriptedRandom scripted;
    Random& random = scripted;

    // A corner of the cube is rejected; the next point is kept, its coordinates drawn in
    // the order x, y, z (whatever order the compiler evaluates arguments in).
    scripted.values = {1.0f, 1.0f, 1.0f, 0.75f, 0.5f, 0.25f};
    EXPECT_EQ(random.InsideUnitSphere(), glm::vec3(0.5f, 0.0f, -0.5f));
    EXPECT_EQ(scripted.draws, 6);

    scripted.values = {0.0f, 0.0f, 0.75f, 0.5f};
    EXPECT_EQ(random.InsideUnitCircle(), glm::vec2(0.5f, 0.0f));

    scripted.values = {0.25f};
    EXPECT_EQ(random.RangeFloat(0.0f, 8.0f), 2.0f);

    // Integer draws can be scripted too.
    struct FixedInt : Random {
        int RangeInt(int min, int) override { return min + 1; }
    } fixed;
    Random& base = fixed;
    EXPECT_EQ(base.RangeInt(10, 20), 11);
}

}  // namespace
}  // namespace engine
