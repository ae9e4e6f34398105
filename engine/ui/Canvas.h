#pragma once
// The root of a screen interface. Its rect is the whole screen, measured in canvas units: with
// ScaleWithScreen the canvas is laid out for a reference resolution and scaled to the screen
// (match 0 follows the width, 1 the height, between them a blend of the two on a log scale);
// with ExpandFromReference it is scaled by the smaller of the two ratios, so the whole reference
// screen always fits and the canvas grows past it along the other axis (elements anchored to
// the edges then never come closer together than on the reference screen); with
// ConstantPixelSize one unit is scaleFactor pixels.
//
// Canvases draw in order of sortOrder, then in hierarchy order (scene order of their roots; the
// active scene before objects kept across loads). A Canvas beneath another canvas's object is
// part of that canvas.

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace engine {

enum class CanvasScaleMode { ConstantPixelSize, ScaleWithScreen, ExpandFromReference };

class Canvas : public Component {
public:
    CanvasScaleMode ScaleMode() const { return _mode; }
    void SetScaleMode(CanvasScaleMode mode);
    const glm::vec2& ReferenceResolution() const { return _reference; }
    // Sizes below 1 are ignored.
    void SetReferenceResolution(glm::vec2 size);
    float Match() const { return _match; }
    // Clamped to [0, 1].
    void SetMatch(float match);
    float ScaleFactor() const { return _scaleFactor; }
    // Used by ConstantPixelSize; values that are not positive are ignored.
    void SetScaleFactor(float factor);
    int SortOrder() const { return _sortOrder; }
    void SetSortOrder(int order);

    // Pixels per canvas unit on a screen of this size.
    float ScaleFor(glm::vec2 screenSize) const;

    void OnEnabled() override;

private:
    // Its scale changed: the interface's kept layout works it out again.
    void Changed();

    CanvasScaleMode _mode = CanvasScaleMode::ScaleWithScreen;
    glm::vec2 _reference{1280.0f, 720.0f};
    float _match = 0.5f;
    float _scaleFactor = 1.0f;
    int _sortOrder = 0;
};

}  // namespace engine
