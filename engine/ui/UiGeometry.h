#pragma once
// Small 2D geometry of the interface: rectangles and affine maps.
//
// Layout works in canvas units with y up (the screen's convention). Widgets paint in their own
// local coordinates with y down, origin at the top-left of their rect (see UiPainter.h).

#include <glm/glm.hpp>

namespace engine {

struct UiRect {
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};

    float Width() const { return max.x - min.x; }
    float Height() const { return max.y - min.y; }
    glm::vec2 Size() const { return max - min; }
    glm::vec2 Center() const { return (min + max) * 0.5f; }
    // Edges included.
    bool Contains(glm::vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
    static UiRect FromMinSize(glm::vec2 min, glm::vec2 size) { return {min, min + size}; }
};

// p -> linear * p + offset.
struct UiAffine {
    glm::mat2 linear{1.0f};
    glm::vec2 offset{0.0f};

    glm::vec2 Apply(glm::vec2 p) const { return linear * p + offset; }
    glm::vec2 ApplyVector(glm::vec2 v) const { return linear * v; }
    // (a * b).Apply(p) == a.Apply(b.Apply(p)).
    friend UiAffine operator*(const UiAffine& a, const UiAffine& b) {
        return {a.linear * b.linear, a.linear * b.offset + a.offset};
    }
    // The inverse map; false (out untouched) when the map squashes the plane (a zero scale).
    bool Invert(UiAffine& out) const;
    // How much the map enlarges areas, as a length factor: sqrt(|det|).
    float LengthScale() const;

    static UiAffine Translation(glm::vec2 t) { return {glm::mat2(1.0f), t}; }
    static UiAffine Scale(glm::vec2 s) { return {glm::mat2(s.x, 0.0f, 0.0f, s.y), glm::vec2(0.0f)}; }
};

}  // namespace engine
