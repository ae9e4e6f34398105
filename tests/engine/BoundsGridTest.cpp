#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <set>
#include <vector>

#include "engine/physics/BoundsGrid.h"

using engine::BoundsGrid;

namespace {

using Box = BoundsGrid::Box;

glm::vec3 Inverse(const glm::vec3& d) {
    return {d.x == 0.0f ? INFINITY : 1.0f / d.x, d.y == 0.0f ? INFINITY : 1.0f / d.y,
            d.z == 0.0f ? INFINITY : 1.0f / d.z};
}

std::multiset<std::uint32_t> RayItems(const BoundsGrid& grid, const glm::vec3& origin, const glm::vec3& direction,
                                      float length) {
    std::multiset<std::uint32_t> found;
    grid.Ray(origin, direction, Inverse(direction), [&] { return length; },
             [&](std::uint32_t item) { found.insert(item); });
    return found;
}

std::multiset<std::uint32_t> BruteRay(const std::vector<Box>& boxes, const glm::vec3& origin,
                                      const glm::vec3& direction, float length) {
    std::multiset<std::uint32_t> found;
    float enter = 0.0f;
    for (std::uint32_t i = 0; i < boxes.size(); ++i)
        if (BoundsGrid::RayEnters(origin, direction, Inverse(direction), length, boxes[i], enter)) found.insert(i);
    return found;
}

// A level-like set: a ground under everything, long walls, many small boxes, some of them flat
// and some the same as others.
std::vector<Box> Level(std::mt19937& random, int smalls) {
    std::uniform_real_distribution<float> at(-90.0f, 90.0f);
    std::uniform_real_distribution<float> size(0.0f, 3.0f);
    std::vector<Box> boxes{{{-110, -1, -110}, {110, 0, 110}},
                           {{-101, 0, 99}, {101, 3, 101}},
                           {{99, 0, -101}, {101, 3, 101}}};
    for (int i = 0; i < smalls; ++i) {
        glm::vec3 c;
        glm::vec3 h;
        for (int axis = 0; axis < 3; ++axis) c[axis] = axis == 1 ? size(random) : at(random);
        for (int axis = 0; axis < 3; ++axis) h[axis] = size(random);
        if (i % 7 == 0) h.y = 0.0f;  // flat
        boxes.push_back({c - h, c + h});
        if (i % 11 == 0) boxes.push_back(boxes.back());
    }
    return boxes;
}

}  // namespace

// Every item whose box the ray meets is visited once, and no other: the same as looking at each
// box in turn, for rays of every kind (along an axis, from inside a box, grazing a face, of zero
// length, longer than the level).
TEST(BoundsGrid, RaysVisitExactlyTheBoxesTheyMeet) {
    for (const int smalls : {0, 1, 5, 130, 1000}) {
        std::mt19937 random(7u + static_cast<unsigned>(smalls));
        const std::vector<Box> boxes = Level(random, smalls);
        BoundsGrid grid;
        grid.Build(boxes);
        ASSERT_EQ(grid.Size(), boxes.size());
        std::uniform_real_distribution<float> at(-100.0f, 100.0f);
        std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
        std::uniform_real_distribution<float> length(0.0f, 60.0f);
        for (int i = 0; i < 400; ++i) {
            glm::vec3 origin;
            glm::vec3 direction;
            for (int axis = 0; axis < 3; ++axis) origin[axis] = axis == 1 ? std::fabs(at(random)) * 0.05f : at(random);
            for (int axis = 0; axis < 3; ++axis) direction[axis] = unit(random);
            if (i % 4 == 0) direction = glm::vec3(0.0f, -1.0f, 0.0f);  // a ground check
            if (i % 4 == 1) direction = glm::vec3(unit(random), 0.0f, 0.0f);
            direction = glm::normalize(direction);
            const float reach = i % 50 == 0 ? 0.0f : (i % 50 == 1 ? 1e6f : length(random));
            ASSERT_EQ(RayItems(grid, origin, direction, reach), BruteRay(boxes, origin, direction, reach))
                << smalls << " boxes, ray " << i;
        }
        // Along a face of the ground: its top is met.
        EXPECT_EQ(RayItems(grid, {0, 0, 0}, {1, 0, 0}, 1.0f).count(0), 1u);
    }
}

TEST(BoundsGrid, BoxesVisitExactlyTheBoxesTheyMeet) {
    std::mt19937 random(11u);
    const std::vector<Box> boxes = Level(random, 300);
    BoundsGrid grid;
    grid.Build(boxes);
    std::uniform_real_distribution<float> at(-100.0f, 100.0f);
    std::uniform_real_distribution<float> size(0.0f, 8.0f);
    for (int i = 0; i < 300; ++i) {
        glm::vec3 c;
        for (int axis = 0; axis < 3; ++axis) c[axis] = at(random) * (axis == 1 ? 0.02f : 1.0f);
        const float below = size(random);
        const Box around{c - below, c + size(random)};
        std::multiset<std::uint32_t> found;
        grid.Overlap(around, [&](std::uint32_t item) { found.insert(item); });
        std::multiset<std::uint32_t> expected;
        for (std::uint32_t b = 0; b < boxes.size(); ++b)
            if (BoundsGrid::Meet(around, boxes[b])) expected.insert(b);
        ASSERT_EQ(found, expected) << i;
    }
}

// A search may shorten itself: what lies beyond the reach it was given after a visit is passed.
TEST(BoundsGrid, ARayThatFoundSomethingLooksNoFurther) {
    std::vector<Box> row;
    for (float x = 0.0f; x < 128.0f; x += 2.0f) row.push_back({{x, -0.5f, -0.5f}, {x + 1.0f, 0.5f, 0.5f}});
    BoundsGrid grid;
    grid.Build(row);
    float reach = 1000.0f;
    std::vector<std::uint32_t> visited;
    grid.Ray({-1, 0, 0}, {1, 0, 0}, {1, INFINITY, INFINITY}, [&] { return reach; }, [&](std::uint32_t item) {
        visited.push_back(item);
        reach = std::min(reach, row[item].min.x + 1.0f);  // the ray enters item at min.x + 1
    });
    EXPECT_EQ(visited, std::vector<std::uint32_t>{0});
}

TEST(BoundsGrid, EmptyAndRebuilt) {
    BoundsGrid grid;
    EXPECT_TRUE(RayItems(grid, {0, 0, 0}, {0, -1, 0}, 10.0f).empty());
    grid.Build({{{-1, -1, -1}, {1, 1, 1}}});
    EXPECT_EQ(RayItems(grid, {0, 5, 0}, {0, -1, 0}, 10.0f), std::multiset<std::uint32_t>{0});
    grid.Build({});
    EXPECT_EQ(grid.Size(), 0u);
    EXPECT_TRUE(RayItems(grid, {0, 5, 0}, {0, -1, 0}, 10.0f).empty());
}
