#include "engine/physics/BoundsGrid.h"

#include <cmath>
#include <utility>

namespace engine {

namespace {

// A box with at least this share of the ground covered by all the boxes together lies beside
// the grid: the ground of a level has all of it, a wall or a rock a few hundredths at most.
constexpr float kLargeShare = 0.25f;
// About this many cells for each box in the grid: most boxes then lie in a cell or two, and most
// cells hold none or one.
constexpr float kCellsPerBox = 4.0f;
// Cells along a side at most (the grid of a huge number of boxes stays a few megabytes).
constexpr int kMostCells = 512;

float GroundArea(const BoundsGrid::Box& b) {
    return std::max(b.max.x - b.min.x, 0.0f) * std::max(b.max.z - b.min.z, 0.0f);
}

int Cells(float wanted) {
    return static_cast<int>(std::clamp(std::round(wanted), 1.0f, static_cast<float>(kMostCells)));
}

}  // namespace

bool BoundsGrid::RayEnters(const glm::vec3& origin, const glm::vec3& direction, const glm::vec3& inverse,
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

int BoundsGrid::CellOf(float at, int axis) const {
    const float cell = std::floor((at - _origin[axis]) * _perCell[axis]);
    const int last = (axis == 0 ? _columns : _rows) - 1;
    if (!(cell > 0.0f)) return 0;
    return cell >= static_cast<float>(last) ? last : static_cast<int>(cell);
}

void BoundsGrid::NewSearch() const {
    if (++_search != 0) return;
    // After four thousand million searches the marks start again.
    std::fill(_looked.begin(), _looked.end(), 0u);
    _search = 1;
}

void BoundsGrid::Build(const std::vector<Box>& boxes) {
    _boxes = boxes;
    _large.clear();
    _cellStart.clear();
    _cellItems.clear();
    _looked.assign(boxes.size(), 0u);
    _search = 0;
    _columns = 0;
    _rows = 0;
    if (boxes.empty()) return;
    Box all = boxes[0];
    for (const Box& b : boxes) {
        all.min = glm::min(all.min, b.min);
        all.max = glm::max(all.max, b.max);
    }
    const float whole = GroundArea(all);
    std::vector<std::uint32_t> gridded;
    for (std::uint32_t i = 0; i < boxes.size(); ++i) {
        const bool large = boxes.size() > 1 && GroundArea(boxes[i]) >= kLargeShare * whole && whole > 0.0f;
        (large ? _large : gridded).push_back(i);
    }
    if (gridded.empty()) return;

    // The grid covers the gridded boxes, in cells about as long as they are wide.
    glm::vec2 low(INFINITY);
    glm::vec2 high(-INFINITY);
    for (const std::uint32_t i : gridded) {
        low = glm::min(low, glm::vec2(boxes[i].min.x, boxes[i].min.z));
        high = glm::max(high, glm::vec2(boxes[i].max.x, boxes[i].max.z));
    }
    const glm::vec2 size = glm::max(high - low, glm::vec2(0.0f));
    const float cells = kCellsPerBox * static_cast<float>(gridded.size());
    const float wide = size.x > 0.0f && size.y > 0.0f ? size.x / size.y : 1.0f;
    _columns = size.x > 0.0f ? Cells(std::sqrt(cells * wide)) : 1;
    _rows = size.y > 0.0f ? Cells(cells / static_cast<float>(_columns)) : 1;
    _origin = low;
    _cell = glm::vec2(size.x > 0.0f ? size.x / static_cast<float>(_columns) : 1.0f,
                      size.y > 0.0f ? size.y / static_cast<float>(_rows) : 1.0f);
    _perCell = 1.0f / _cell;

    // Each box in every cell it covers, counted first and then placed.
    const std::size_t cellCount = static_cast<std::size_t>(_columns) * static_cast<std::size_t>(_rows);
    _cellStart.assign(cellCount + 1, 0u);
    const auto forCells = [&](std::uint32_t i, auto&& f) {
        for (int row = CellOf(boxes[i].min.z, 1); row <= CellOf(boxes[i].max.z, 1); ++row)
            for (int column = CellOf(boxes[i].min.x, 0); column <= CellOf(boxes[i].max.x, 0); ++column)
                f(CellIndex(column, row));
    };
    for (const std::uint32_t i : gridded) forCells(i, [&](std::size_t c) { ++_cellStart[c + 1]; });
    for (std::size_t c = 0; c < cellCount; ++c) _cellStart[c + 1] += _cellStart[c];
    _cellItems.resize(_cellStart[cellCount]);
    std::vector<std::uint32_t> filled(_cellStart.begin(), _cellStart.end() - 1);
    for (const std::uint32_t i : gridded) forCells(i, [&](std::size_t c) { _cellItems[filled[c]++] = i; });
}

}  // namespace engine
