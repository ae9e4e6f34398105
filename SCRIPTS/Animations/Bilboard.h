#pragma once
// Keeps a world-space label facing the viewer: every physics step its placement takes the main
// camera's axes (it looks where the camera looks, with the camera's up), so the label is seen
// square on and never mirrored. The camera is the main camera of its first frame; without one
// the label keeps its rotation.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

class Bilboard : public engine::Component {
public:
    void OnFirstFrame() override;
    void OnPhysicsStep() override;

private:
    engine::Ref<engine::Transform> _camTransform;
    engine::Ref<engine::Transform> _transform;
};
