#pragma once
// A tree of boxes along the world axes, built at once from a list and searched by rays and by
// boxes: what the physics world's queries search for the colliders of the stepped world that do
// not move by themselves (the level), which seldom change. A box far larger than the others (the
// ground under everything) lies beside the tree rather than in it: inside, it would widen every
// branch above it, and every search would have to go down to it.
//
// The nodes lie in one array, children beside each other, so that a search walks a few cache
// lines; a change is made by building the tree again.

#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

namespace engine {

class BoundsTree {
public:
    struct Box {
        glm::vec3 min{0.0f};
        glm::vec3 max{0.0f};
    };

    // Builds the tree over boxes; a search names box i as item i.
    void Build(const std::vector<Box>& boxes);
    std::size_t Size() const { return _boxes.size(); }

    // Calls visit(item) for each item whose box the ray from origin along direction (inverse: 1 /
    // direction per axis, anything where it is 0) meets within reach(). reach() is asked before
    // each box is looked at, so a visit may shorten the rest of the search.
    template <class Reach, class Visit>
    void Ray(const glm::vec3& origin, const glm::vec3& direction, const glm::vec3& inverse, Reach&& reach,
             Visit&& visit) const;

    // Calls visit(item) for each item whose box meets box.
    template <class Visit>
    void Overlap(const Box& box, Visit&& visit) const;

    // Whether the ray meets the box within length, and where it enters it (0 at the origin inside).
    static bool RayEnters(const glm::vec3& origin, const glm::vec3& direction, const glm::vec3& inverse,
                          float length, const Box& box, float& enter);
    static bool Meet(const Box& a, const Box& b) {
        return a.min.x <= b.max.x && b.min.x <= a.max.x && a.min.y <= b.max.y && b.min.y <= a.max.y &&
               a.min.z <= b.max.z && b.min.z <= a.max.z;
    }

private:
    // An inner node's children are nodes first and first + 1; a leaf holds count items of
    // _leafItems from first.
    struct Node {
        Box box;
        std::uint32_t first = 0;
        std::uint32_t count = 0;
    };
    // Deeper than any tree built here (it halves at worst into a leaf of one).
    static constexpr int kMaxDepth = 64;

    // Makes node at hold _leafItems[begin, end): a leaf, or the parent of two nodes made for it.
    void BuildNode(std::uint32_t at, std::uint32_t begin, std::uint32_t end, int depth);
    // Where the items of [begin, end), ordered by their centres along an axis, are best split (by
    // the surface each side covers times its items); end when a leaf costs less.
    std::uint32_t Split(std::uint32_t begin, std::uint32_t end, const Box& bounds, int depth, int& axis);
    void SortAlong(std::uint32_t begin, std::uint32_t end, int axis);

    std::vector<Box> _boxes;
    std::vector<Node> _nodes;
    std::vector<std::uint32_t> _leafItems;
    std::vector<std::uint32_t> _large;  // the items beside the tree
    std::vector<float> _rightArea;       // reused while building
};

template <class Reach, class Visit>
void BoundsTree::Ray(const glm::vec3& origin, const glm::vec3& direction, const glm::vec3& inverse, Reach&& reach,
                     Visit&& visit) const {
    float enter = 0.0f;
    for (const std::uint32_t item : _large)
        if (RayEnters(origin, direction, inverse, reach(), _boxes[item], enter)) visit(item);
    if (_nodes.empty()) return;
    std::uint32_t stack[kMaxDepth + 1];
    int top = 0;
    if (RayEnters(origin, direction, inverse, reach(), _nodes[0].box, enter)) stack[top++] = 0;
    while (top > 0) {
        const Node& node = _nodes[stack[--top]];
        if (node.count > 0) {
            for (std::uint32_t i = node.first; i < node.first + node.count; ++i) {
                const std::uint32_t item = _leafItems[i];
                if (RayEnters(origin, direction, inverse, reach(), _boxes[item], enter)) visit(item);
            }
            continue;
        }
        // The nearer child is looked at first: a hit in it can spare the other.
        float nearEnter = 0.0f;
        float farEnter = 0.0f;
        const float length = reach();
        const bool a = RayEnters(origin, direction, inverse, length, _nodes[node.first].box, nearEnter);
        const bool b = RayEnters(origin, direction, inverse, length, _nodes[node.first + 1].box, farEnter);
        if (a && b) {
            const bool secondFirst = farEnter < nearEnter;
            stack[top++] = node.first + (secondFirst ? 0u : 1u);
            stack[top++] = node.first + (secondFirst ? 1u : 0u);
        } else if (a || b) {
            stack[top++] = node.first + (a ? 0u : 1u);
        }
    }
}

template <class Visit>
void BoundsTree::Overlap(const Box& box, Visit&& visit) const {
    for (const std::uint32_t item : _large)
        if (Meet(box, _boxes[item])) visit(item);
    if (_nodes.empty() || !Meet(box, _nodes[0].box)) return;
    std::uint32_t stack[kMaxDepth + 1];
    int top = 0;
    stack[top++] = 0;
    while (top > 0) {
        const Node& node = _nodes[stack[--top]];
        if (node.count > 0) {
            for (std::uint32_t i = node.first; i < node.first + node.count; ++i)
                if (Meet(box, _boxes[_leafItems[i]])) visit(_leafItems[i]);
            continue;
        }
        for (std::uint32_t child = node.first; child < node.first + 2; ++child)
            if (Meet(box, _nodes[child].box)) stack[top++] = child;
    }
}

}  // namespace engine
