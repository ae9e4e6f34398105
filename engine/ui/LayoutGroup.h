#pragma once
// Arranges the active children of its object in child order, in place of their anchors:
// in a row (Horizontal, left to right), a column (Vertical, top to bottom) or a grid of equal
// cells (Grid, rows left to right, filled from the top). Each child keeps the size of its
// RectPlacement (grid cells use cellSize); children without one are 100 x 100. The block of
// children is aligned inside the group's rect less its padding; along the other axis each child
// is aligned in the row or column.

#include <glm/glm.hpp>
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/UiGeometry.h"

namespace engine {

enum class LayoutDirection { Horizontal, Vertical, Grid };
enum class LayoutAlign { Start, Center, End };  // Start: left, or top

struct LayoutPadding {
    float left = 0.0f;
    float right = 0.0f;
    float top = 0.0f;
    float bottom = 0.0f;
};

class LayoutGroup : public Component {
public:
    LayoutDirection Direction() const { return _direction; }
    void SetDirection(LayoutDirection d) {
        _direction = d;
        Changed();
    }
    // Gap between neighbours (x between columns, y between rows).
    const glm::vec2& Spacing() const { return _spacing; }
    void SetSpacing(glm::vec2 spacing) {
        _spacing = spacing;
        Changed();
    }
    const LayoutPadding& Padding() const { return _padding; }
    void SetPadding(const LayoutPadding& padding) {
        _padding = padding;
        Changed();
    }
    LayoutAlign AlignX() const { return _alignX; }
    LayoutAlign AlignY() const { return _alignY; }
    void SetAlignment(LayoutAlign x, LayoutAlign y) {
        _alignX = x;
        _alignY = y;
        Changed();
    }
    const glm::vec2& CellSize() const { return _cellSize; }
    void SetCellSize(glm::vec2 size) {
        _cellSize = size;
        Changed();
    }
    // Grid columns; 0: as many as fit the width.
    int Columns() const { return _columns; }
    void SetColumns(int columns) {
        _columns = columns < 0 ? 0 : columns;
        Changed();
    }

    // The children's rects (in the group's space, y up) for the group's rect and the children's
    // sizes, in child order.
    std::vector<UiRect> Arrange(const UiRect& rect, const std::vector<glm::vec2>& sizes) const;

private:
    // The children's places changed: the interface's kept layout works them out again.
    void Changed();

    LayoutDirection _direction = LayoutDirection::Horizontal;
    glm::vec2 _spacing{0.0f};
    LayoutPadding _padding;
    LayoutAlign _alignX = LayoutAlign::Start;
    LayoutAlign _alignY = LayoutAlign::Start;
    glm::vec2 _cellSize{100.0f};
    int _columns = 0;
};

}  // namespace engine
