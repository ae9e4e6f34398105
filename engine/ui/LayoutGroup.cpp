/*
 * Turns a group's rect and its children's sizes into one rect per child. Arrange works in
 * distances from the padded top-left corner, and its place helper turns them into y-up rects for
 * all three directions. It reads the settings and moves nothing itself. Changed asks the engine
 * for a new layout once the group is attached.
 */
#include "engine/ui/LayoutGroup.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"

namespace engine {

namespace {
// Offset of a length inside room for an alignment.
float AlignIn(float room, float length, LayoutAlign align) {
    // A length greater than the room gives a negative offset for Center and End: room 100 and
    // length 140 give -20 and -40, so the content starts before the edge.
    switch (align) {
        case LayoutAlign::Start:
            return 0.0f;
        case LayoutAlign::Center:
            return (room - length) * 0.5f;
        case LayoutAlign::End:
            return room - length;
    }
    return 0.0f;
}
}  // namespace

void LayoutGroup::Changed() {
    if (Attached()) GetEngine().TouchLayout(gameObject());
}

std::vector<UiRect> LayoutGroup::Arrange(const UiRect& rect, const std::vector<glm::vec2>& sizes) const {
    std::vector<UiRect> out;
    out.reserve(sizes.size());
    const float left = rect.min.x + _padding.left;
    const float top = rect.max.y - _padding.top;
    const float roomX = rect.Width() - _padding.left - _padding.right;
    const float roomY = rect.Height() - _padding.top - _padding.bottom;
    const std::size_t n = sizes.size();
    // The gap counts below use n - 1, which is unsigned and would wrap to a huge number for an
    // empty group.
    if (n == 0) return out;

    // x grows to the right, "down" grows downwards from the top edge.
    auto place = [&](float x, float down, glm::vec2 size) {
        out.push_back(UiRect{{left + x, top - down - size.y}, {left + x + size.x, top - down}});
    };

    if (_direction == LayoutDirection::Horizontal) {
        float total = _spacing.x * static_cast<float>(n - 1);
        for (const glm::vec2& s : sizes) total += s.x;
        float x = AlignIn(roomX, total, _alignX);
        for (const glm::vec2& s : sizes) {
            place(x, AlignIn(roomY, s.y, _alignY), s);
            x += s.x + _spacing.x;
        }
    } else if (_direction == LayoutDirection::Vertical) {
        float total = _spacing.y * static_cast<float>(n - 1);
        for (const glm::vec2& s : sizes) total += s.y;
        float down = AlignIn(roomY, total, _alignY);
        for (const glm::vec2& s : sizes) {
            place(AlignIn(roomX, s.x, _alignX), down, s);
            down += s.y + _spacing.y;
        }
    } else {
        const float stepX = _cellSize.x + _spacing.x;
        int columns = _columns;
        if (columns <= 0) {
            // A row has one gap fewer than it has columns, so one gap is added to the room: 320
            // with cells of 100 and gaps of 10 gives 330 / 110 = 3 columns, where 320 / 110 would
            // give 2.
            columns = stepX > 0.0f ? static_cast<int>(std::floor((roomX + _spacing.x) / stepX)) : 1;
            columns = std::max(columns, 1);
        }
        const std::size_t cols = static_cast<std::size_t>(columns);
        // Only filled columns count towards the block: 2 children in 5 columns are aligned as 2
        // cells.
        const std::size_t usedCols = std::min(cols, n);
        // Rounds up: 7 children in 3 columns take 3 rows.
        const std::size_t rows = (n + cols - 1) / cols;
        const float blockX =
            _cellSize.x * static_cast<float>(usedCols) + _spacing.x * static_cast<float>(usedCols - 1);
        const float blockY =
            _cellSize.y * static_cast<float>(rows) + _spacing.y * static_cast<float>(rows - 1);
        const float x0 = AlignIn(roomX, blockX, _alignX);
        const float y0 = AlignIn(roomY, blockY, _alignY);
        for (std::size_t i = 0; i < n; ++i) {
            const float cx = static_cast<float>(i % cols) * stepX;
            const float cy = static_cast<float>(i / cols) * (_cellSize.y + _spacing.y);
            place(x0 + cx, y0 + cy, _cellSize);
        }
    }
    return out;
}

}  // namespace engine
