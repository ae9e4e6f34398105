#pragma once
// A rect of the interface in which an overlay camera draws (see Camera.h): once a frame, in
// its late-frame call, it puts the camera's viewport on the screen rect it covers now (the
// bounding box of its corners, after the scale and rotation of it and its parents), and empties
// the viewport while it is hidden, so the camera draws exactly where the rect is shown and
// nowhere once it is not. It draws nothing itself and takes no presses.

#include "engine/core/Ref.h"
#include "engine/ui/Widget.h"

namespace engine {

class Camera;

class CameraView : public Widget {
public:
    CameraView() : Widget(false) {}

    Camera* GetCamera() const { return _camera.Get(); }
    // The camera to place; it is made an overlay camera.
    void SetCamera(Camera* camera);

    void OnLateFrame() override;
    void OnDisabled() override;

private:
    void Hide();

    Ref<Camera> _camera;
};

}  // namespace engine
