#pragma once
// A virtual camera: a placement for the main camera. Of the enabled virtual cameras, the one
// with the highest priority drives the main camera; among equal priorities the one enabled
// last. When the driving camera changes, the main camera blends from where it is to the new
// placement over Renderer::cameraBlendTime seconds of real time (the first one cuts).
//
// Placement: with a follow target, the position is the target's plus followOffset (in world
// axes, or in the target's axes when offsetInTargetSpace); otherwise the camera's own
// position. With a look-at target, the rotation faces it; otherwise it is the camera's own
// rotation.
//
// A component may adjust the position before the rotation is worked out (to keep the camera out
// of the ground or a wall, say) through adjustPosition; it is called whenever the placement is
// asked for, so it acts on the frame being drawn. Hold the component there through a weak
// handle.

#include <functional>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {

class Renderer;
class Transform;

class VirtualCamera : public Component {
public:
    VirtualCamera() = default;
    ~VirtualCamera() override;

    int priority = 10;
    float fieldOfView = 60.0f;
    glm::vec3 followOffset{0.0f, 0.0f, 0.0f};
    bool offsetInTargetSpace = false;
    std::function<void(glm::vec3& position)> adjustPosition;

    Transform* Follow() const { return _follow.Get(); }
    void SetFollow(Transform* target) { _follow = target; }
    Transform* LookAt() const { return _lookAt.Get(); }
    void SetLookAt(Transform* target) { _lookAt = target; }

    // Where this camera wants the main camera now.
    void DesiredPlacement(glm::vec3& position, glm::quat& rotation) const;

    // Grows every time a virtual camera is enabled; ties in priority go to the larger one.
    unsigned long EnableOrder() const { return _enableOrder; }

    void OnEnabled() override;
    void OnDisabled() override;

private:
    friend class Renderer;
    Renderer* _renderer = nullptr;
    Ref<Transform> _follow;
    Ref<Transform> _lookAt;
    unsigned long _enableOrder = 0;
};

}  // namespace engine
