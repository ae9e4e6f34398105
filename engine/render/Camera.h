#pragma once
// A camera: the view the renderer draws from. The main camera is the first enabled camera
// marked main, else the first enabled camera, overlay cameras aside. While a virtual camera is
// enabled, it places the main camera (see VirtualCamera.h); the main camera is moved in its
// late-frame call.
//
// An overlay camera is never the main camera: while enabled with a viewport of some size, the
// renderer draws what it sees after the frame and the interface (RenderOverlayCameras), into that
// rect of the drawable only, over what is there (only the depth is cleared), in the order the
// overlay cameras were enabled. A model shown in a panel of the interface is drawn this way,
// placed where the main camera cannot see it.
//
// Matrices are handed out in GL's conventions (the one place that converts the engine's
// left-handed axes is CameraMath.cpp).

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace engine {

class Renderer;

class Camera : public Component {
public:
    Camera() = default;
    ~Camera() override;

    // Vertical field of view in degrees, and the clip distances.
    float fieldOfView = 60.0f;
    float nearClip = 0.1f;
    float farClip = 500.0f;
    // The sky: the colour the frame is cleared to.
    glm::vec4 backgroundColor{0.53f, 0.72f, 0.90f, 1.0f};

    bool IsMarkedMain() const { return _markedMain; }
    void SetMarkedMain(bool main) { _markedMain = main; }
    // True if the renderer draws from this camera now.
    bool IsMain() const;

    bool IsOverlay() const { return _overlay; }
    void SetOverlay(bool overlay) { _overlay = overlay; }
    // The overlay's rect in drawable pixels, origin bottom-left: x, y, width, height. Nothing is
    // drawn while its width or height is below one pixel.
    const glm::vec4& Viewport() const { return _viewport; }
    void SetViewport(const glm::vec4& pixels) { _viewport = pixels; }

    glm::mat4 ViewMatrix() const;
    glm::mat4 ProjectionMatrix(float aspect) const;
    // World point to pixels (origin bottom-left, y up) on a screen of width x height.
    // False when the point is behind the camera.
    bool WorldToScreen(const glm::vec3& world, int width, int height, glm::vec2& pixels) const;
    // Projection times view for a screen of width x height (both above 0).
    glm::mat4 WorldToClip(int width, int height) const;

    void OnEnabled() override;
    void OnDisabled() override;
    void OnLateFrame() override;

private:
    friend class Renderer;
    Renderer* _renderer = nullptr;
    bool _markedMain = false;
    bool _overlay = false;
    glm::vec4 _viewport{0.0f};
};

}  // namespace engine
