#pragma once
// This frame's input: touches, the primary pointer, keys and the screen size.
// Filled from platform events at the start of each frame, or scripted by tests.

#include <glm/glm.hpp>

namespace engine {

class Input {
public:
    Input() = default;

    int ScreenWidth() const { return _screenWidth; }
    int ScreenHeight() const { return _screenHeight; }
    void SetScreenSize(int width, int height) {
        _screenWidth = width;
        _screenHeight = height;
    }

private:
    int _screenWidth = 1280;
    int _screenHeight = 720;
};

}  // namespace engine
