#include "engine/physics/BoundsTree.h"

#include <algorithm>
#include <utility>

namespace engine {

namespace {

// A box with at least this share of the surface of all the boxes together lies beside the tree:
// the ground of a level has nearly all of it, a wall or a rock a few hundredths at most.
constexpr float kLargeShare = 0.25f;
// Up to this many items a node may be a leaf, when that costs a search less than going down
// once more (a step down costing as much as looking at an item's box).
constexpr std::uint32_t kLeafMost = 4;
constexpr float kStepDownCost = 1.0f;
// From this depth a node is split at its middle item: the tree stays shallow whatever the boxes.
constexpr int kSplitAtMiddleFrom = 32;

float Area(const BoundsTree::Box& b) {
    const glm::vec3 d = glm::max(b.max - b.min, glm::vec3(0.0f));
    return 2.0f * (d.x * d.y + d.y * d.z + d.z * d.x);
}

void Grow(BoundsTree::Box& into, const BoundsTree::Box& b) {
    into.min = glm::min(into.min, b.min);
    into.max = glm::max(into.max, b.max);
}

}  // namespace

bool BoundsTree::RayEnters(const glm::vec3& origin, const glm::vec3& direction, const glm::vec3& inverse,
                           float length, const Box& box, float& enter) {
    float tEnter = 0.0f;
    float tExit = length;
    for (int i = 0; i < 3; ++i) {
        if (direction[i] == 0.0f) {
            if (origin[i] < box.min[i] || origin[i] > box.max[i]) return false;
            continue;
        }
        float t1 = (box.min[i] - origin[i]) * inverse[i];
        float t2 = (box.max[i] - origin[i]) * inverse[i];
        if (t1 > t2) std::swap(t1, t2);
        // A product that is not a number (an infinite inverse at the box's face) narrows nothing.
        tEnter = std::max(tEnter, t1);
        tExit = std::min(tExit, t2);
    }
    enter = tEnter;
    return tEnter <= tExit;
}

void BoundsTree::Build(const std::vector<Box>& boxes) {
    _boxes = boxes;
    _nodes.clear();
    _leafItems.clear();
    _large.clear();
    if (boxes.empty()) return;
    Box all = boxes[0];
    for (const Box& b : boxes) Grow(all, b);
    const float whole = Area(all);
    for (std::uint32_t i = 0; i < boxes.size(); ++i) {
        const bool large = boxes.size() > 1 && Area(boxes[i]) >= kLargeShare * whole;
        (large ? _large : _leafItems).push_back(i);
    }
    if (_leafItems.empty()) return;
    // A tree of n leaves or fewer has at most 2n - 1 nodes: room for all, so none moves.
    _nodes.reserve(2 * _leafItems.size());
    _nodes.emplace_back();
    BuildNode(0, 0, static_cast<std::uint32_t>(_leafItems.size()), 0);
}

void BoundsTree::SortAlong(std::uint32_t begin, std::uint32_t end, int axis) {
    // By centre, then by item, so that equal centres always come in one order.
    std::sort(_leafItems.begin() + begin, _leafItems.begin() + end, [&](std::uint32_t a, std::uint32_t b) {
        const float ca = _boxes[a].min[axis] + _boxes[a].max[axis];
        const float cb = _boxes[b].min[axis] + _boxes[b].max[axis];
        return ca < cb || (ca == cb && a < b);
    });
}

std::uint32_t BoundsTree::Split(std::uint32_t begin, std::uint32_t end, const Box& bounds, int depth, int& axis) {
    const std::uint32_t count = end - begin;
    const std::uint32_t middle = begin + count / 2;
    const float area = Area(bounds);
    const glm::vec3 size = bounds.max - bounds.min;
    if (depth >= kSplitAtMiddleFrom || !(area > 0.0f)) {
        axis = size.x >= size.y && size.x >= size.z ? 0 : (size.y >= size.z ? 1 : 2);
        return middle;
    }
    float best = count <= kLeafMost ? static_cast<float>(count) : INFINITY;
    std::uint32_t split = end;
    _rightArea.resize(count);
    for (int a = 0; a < 3; ++a) {
        SortAlong(begin, end, a);
        Box right = _boxes[_leafItems[end - 1]];
        for (std::uint32_t i = count; i-- > 1;) {
            Grow(right, _boxes[_leafItems[begin + i]]);
            _rightArea[i] = Area(right);
        }
        Box left = _boxes[_leafItems[begin]];
        for (std::uint32_t i = 1; i < count; ++i) {
            Grow(left, _boxes[_leafItems[begin + i - 1]]);
            const float cost = kStepDownCost + (Area(left) * static_cast<float>(i) +
                                                _rightArea[i] * static_cast<float>(count - i)) / area;
            if (cost < best) {
                best = cost;
                split = begin + i;
                axis = a;
            }
        }
    }
    return split;
}

void BoundsTree::BuildNode(std::uint32_t at, std::uint32_t begin, std::uint32_t end, int depth) {
    Box bounds = _boxes[_leafItems[begin]];
    for (std::uint32_t i = begin + 1; i < end; ++i) Grow(bounds, _boxes[_leafItems[i]]);
    _nodes[at].box = bounds;
    int axis = 0;
    const std::uint32_t split = end - begin > 1 ? Split(begin, end, bounds, depth, axis) : end;
    if (split == end) {
        _nodes[at].first = begin;
        _nodes[at].count = end - begin;
        return;
    }
    SortAlong(begin, end, axis);
    const auto first = static_cast<std::uint32_t>(_nodes.size());
    _nodes.emplace_back();
    _nodes.emplace_back();
    _nodes[at].first = first;
    _nodes[at].count = 0;
    BuildNode(first, begin, split, depth + 1);
    BuildNode(first + 1, split, end, depth + 1);
}

}  // namespace engine
