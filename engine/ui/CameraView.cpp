/*
 * Keeps a camera's viewport matched to the widget's place on screen, recomputed each late frame.
 * An all-zero viewport is the hidden state, set when corners are unavailable or the widget is
 * disabled.
 */
#include "engine/ui/CameraView.h"

#include <algorithm>
#include <array>

#include "engine/render/Camera.h"
#include "engine/ui/InterfaceSystem.h"

namespace engine {

void CameraView::SetCamera(Camera* camera) {
    // Later frames update only the new camera, so the old one would keep its last viewport.
    if (Camera* previous = _camera.Get(); previous && previous != camera) previous->SetViewport(glm::vec4(0.0f));
    _camera = camera;
    if (camera) camera->SetOverlay(true);
}

void CameraView::OnLateFrame() {
    Camera* camera = _camera.Get();
    if (!camera) return;
    std::array<glm::vec2, 4> corners;
    if (!Interface(GetEngine()).ScreenCorners(*this, corners)) {
        Hide();
        return;
    }
    glm::vec2 low = corners[0];
    glm::vec2 high = corners[0];
    // Corners (0,10), (10,0), (20,10), (10,20) give the viewport (0, 0, 20, 20).
    for (const glm::vec2& c : corners) {
        low = glm::min(low, c);
        high = glm::max(high, c);
    }
    camera->SetViewport({low.x, low.y, high.x - low.x, high.y - low.y});
}

void CameraView::OnDisabled() { Hide(); }

void CameraView::Hide() {
    if (Camera* camera = _camera.Get()) camera->SetViewport(glm::vec4(0.0f));
}

}  // namespace engine
