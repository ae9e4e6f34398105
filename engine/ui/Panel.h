#pragma once
// The background of a screen or a group of widgets: an Image that takes presses on its area, so
// nothing beneath it there gets them. A modal panel blocks presses to every widget drawn
// beneath it anywhere on the screen (a menu or window open above the heads-up display); the
// widgets on it and its children are above it and work as usual.

#include "engine/ui/Image.h"

namespace engine {

class Panel : public Image {
public:
    Panel() : Image(true) {}

    bool Modal() const { return _modal; }
    void SetModal(bool modal) { _modal = modal; }
    bool IsModal() const override { return _modal; }

private:
    bool _modal = false;
};

}  // namespace engine
