#pragma once
// The ground the scatterer's rays find, laid over the level's ground: query-only boxes on the
// layer "ScatterGround", their tops at the ground's height (0), covering the level except where
// jugs and chests must not stand. Those places are given as rectangles, each grown by a radius
// (a point grown by a radius is a disc): the character's start points grown by the start's
// clearance, and every solid thing standing on the ground (rocks, boulders, trunks, ramps,
// walls) grown by the reach of a placed chest or jug. A ray falling there finds no scatter
// ground and places nothing.
//
// The cover is made on a grid of kScatterCell squares: a square stays only if no point of it
// comes closer to a kept-clear rectangle than its radius; neighbouring squares that stay are
// joined into as few boxes as a greedy cover gives (one box per run of rows), so a few hundred
// colliders cover the level. The boxes are invisible: they only answer rays on their layer.

#include <glm/glm.hpp>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace content {

// The grid's square: small against a rock, large enough that the level needs no more than a
// few hundred boxes.
inline constexpr float kScatterCell = 1.0f;

// A place kept free of jugs and chests: every point closer than radius to the rectangle of
// half extents halfSize about centre, along the axes axisX and axisZ (unit, in the ground's x, z).
struct KeptClear {
    glm::vec2 centre{0.0f};
    glm::vec2 halfSize{0.0f};
    float radius = 0.0f;
    glm::vec2 axisX{1.0f, 0.0f};
    glm::vec2 axisZ{0.0f, 1.0f};

    // A disc.
    static KeptClear Disc(const glm::vec2& centre, float radius);
    // A rectangle turned yawDegrees about the vertical (as the engine turns a placement), grown
    // by radius.
    static KeptClear Rectangle(const glm::vec2& centre, const glm::vec2& halfSize, float yawDegrees, float radius);

    // How far p lies from the rectangle (0 inside it); p is kept clear when that is below radius.
    float DistanceToRectangle(const glm::vec2& p) const;
};

// The cover of the square of half extent `half` about the level's centre, less the kept-clear
// places, as boxes on the scatter ground's layer under one object "ScatterGround" below
// parent. Returns that object.
engine::GameObject& BuildScatterGround(engine::Scene& scene, engine::GameObject& parent, float half,
                                       const std::vector<KeptClear>& keptClear);

}  // namespace content
