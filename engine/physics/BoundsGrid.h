#pragma once
// Boxes along the world axes, sorted at once into a grid of cells over the ground plane (x and
// z) and searched by rays and by boxes: what the physics world's queries search for the
// colliders of the stepped world that do not move by themselves (the level), which seldom
// change. A short ray, as a ground check or a look ahead, reads one or two cells and the few
// boxes in them. A box far larger than the others (the ground under everything) lies beside the
// grid rather than in every cell of it.
//
// A change is made by sorting them again. A search marks the boxes it has looked at, so one in
// several cells is visited once; searches must not run inside one another.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

namespace engine {

class BoundsGrid {
public:
    struct Box {
        glm::vec3 min{0.0f};
        glm::vec3 max{0.0f};
    };

    // Sorts boxes into the grid; a search names box i as item i.
    void Build(const std::vector<Box>& boxes);
    std::size_t Size() const { return _boxes.size(); }

    // Calls visit(item) once for each item whose box the ray from origin along direction
    // (inverse: 1 / direction per axis, a huge or infinite value where it is 0) meets within
    // reach(). reach() is asked before each box is looked at, so a visit may shorten the rest
    // of the search.
    template <class Reach, class Visit>
    void Ray(const glm::vec3& origin, const glm::vec3& direction, const glm::vec3& inverse, Reach&& reach,
             Visit&& visit) const;

    // Calls visit(item) once for each item whose box meets box.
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
    // The cell along x (axis 0) or z (axis 1) that a coordinate lies in, the nearest for one
    // outside the grid.
    int CellOf(float at, int axis) const;
    std::size_t CellIndex(int column, int row) const {
        return static_cast<std::size_t>(row) * static_cast<std::size_t>(_columns) + static_cast<std::size_t>(column);
    }
    // A new search: no item is marked as looked at.
    void NewSearch() const;
    // True the first time an item is met in this search.
    bool FirstLook(std::uint32_t item) const {
        if (_looked[item] == _search) return false;
        _looked[item] = _search;
        return true;
    }
    template <class Visit>
    void VisitCell(int column, int row, Visit&& visit) const {
        const std::size_t cell = CellIndex(column, row);
        for (std::uint32_t i = _cellStart[cell]; i < _cellStart[cell + 1]; ++i)
            if (FirstLook(_cellItems[i])) visit(_cellItems[i]);
    }

    std::vector<Box> _boxes;
    std::vector<std::uint32_t> _large;  // the items beside the grid
    glm::vec2 _origin{0.0f};            // the grid's corner on the ground plane (x, z)
    glm::vec2 _cell{1.0f};              // a cell's size along x and z
    glm::vec2 _perCell{1.0f};           // 1 / _cell
    int _columns = 0;                   // cells along x
    int _rows = 0;                      // cells along z
    std::vector<std::uint32_t> _cellStart;  // cell c holds _cellItems[_cellStart[c], _cellStart[c + 1])
    std::vector<std::uint32_t> _cellItems;
    mutable std::vector<std::uint32_t> _looked;  // the search that last looked at each item
    mutable std::uint32_t _search = 0;
};

template <class Reach, class Visit>
void BoundsGrid::Ray(const glm::vec3& origin, const glm::vec3& direction, const glm::vec3& inverse, Reach&& reach,
                     Visit&& visit) const {
    float enter = 0.0f;
    const auto look = [&](std::uint32_t item) {
        if (RayEnters(origin, direction, inverse, reach(), _boxes[item], enter)) visit(item);
    };
    for (const std::uint32_t item : _large) look(item);
    if (_cellItems.empty()) return;
    NewSearch();
    // Where the ray is over the grid.
    const Box ground{{_origin.x, -INFINITY, _origin.y},
                     {_origin.x + _cell.x * static_cast<float>(_columns), INFINITY,
                      _origin.y + _cell.y * static_cast<float>(_rows)}};
    if (!RayEnters(origin, direction, inverse, reach(), ground, enter)) return;
    const glm::vec3 start = origin + direction * enter;
    // Cell by cell along the ray: the distances at which it next crosses a line between cells
    // along x and along z, and how far apart those lines are along the ray.
    int cell[2] = {CellOf(start.x, 0), CellOf(start.z, 1)};
    const int count[2] = {_columns, _rows};
    int step[2];
    float next[2];
    float apart[2];
    for (int a = 0; a < 2; ++a) {
        const int axis = a == 0 ? 0 : 2;
        step[a] = direction[axis] > 0.0f ? 1 : (direction[axis] < 0.0f ? -1 : 0);
        if (step[a] == 0) {
            next[a] = INFINITY;
            apart[a] = INFINITY;
            continue;
        }
        const float line = _origin[a] + _cell[a] * static_cast<float>(cell[a] + (step[a] > 0 ? 1 : 0));
        next[a] = (line - origin[axis]) * inverse[axis];
        apart[a] = _cell[a] * std::abs(inverse[axis]);
    }
    for (;;) {
        VisitCell(cell[0], cell[1], look);
        const int a = next[0] < next[1] ? 0 : 1;
        if (!(next[a] <= reach())) return;
        cell[a] += step[a];
        if (cell[a] < 0 || cell[a] >= count[a]) return;
        next[a] += apart[a];
    }
}

template <class Visit>
void BoundsGrid::Overlap(const Box& box, Visit&& visit) const {
    const auto meets = [&](std::uint32_t item) {
        if (Meet(box, _boxes[item])) visit(item);
    };
    for (const std::uint32_t item : _large) meets(item);
    if (_cellItems.empty()) return;
    const int x0 = CellOf(box.min.x, 0);
    const int x1 = CellOf(box.max.x, 0);
    const int z0 = CellOf(box.min.z, 1);
    const int z1 = CellOf(box.max.z, 1);
    // A box over more cells than there are items reads the items instead.
    const auto cells = static_cast<std::size_t>(x1 - x0 + 1) * static_cast<std::size_t>(z1 - z0 + 1);
    if (cells > _boxes.size()) {
        for (std::uint32_t item = 0; item < _boxes.size(); ++item)
            if (!std::binary_search(_large.begin(), _large.end(), item)) meets(item);
        return;
    }
    NewSearch();
    for (int row = z0; row <= z1; ++row)
        for (int column = x0; column <= x1; ++column) VisitCell(column, row, meets);
}

}  // namespace engine
