#pragma once
// Keeps the run camera out of everything solid and in sight of the character: whenever the
// camera's placement is asked for (each late frame, when the main camera follows it), the
// camera is pulled in along the line from the view pivot towards it, to a clearance in front of
// the first collider on that line; further in until the line from the subject (the middle of
// the character's body) to the camera passes nothing, so that no rock or crown below the pivot's
// line hides the character; and further in while anything still lies within reach of its near
// plane. With nothing in the way it stays where the view rig puts it.
//
// On the virtual camera's own object; the pivot, the subject and the layers that block the view
// are authored.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/VirtualCamera.h"

class CameraPullIn : public engine::Component {
public:
    // The point the camera turns about, the point of the character that must stay in sight
    // (none: only the pivot's line is kept clear), and the layers that block the view
    // (authored).
    engine::Ref<engine::Transform> _Pivot;
    engine::Ref<engine::Transform> _Subject;
    engine::LayerMask _LayerMask = 0;

    // How far in front of the surface it meets the camera stops: beyond the reach of the near
    // plane's corners (about 0.2 at a 60-degree view on the widest screens).
    static constexpr float kClearance = 0.3f;
    // The near plane's reach, kept free of colliders round the camera.
    static constexpr float kNearReach = 0.2f;

    // Takes over the placement of the virtual camera on this object.
    void OnCreate() override;
    void OnDestroyed() override;

    // Where a camera that the rig puts at position may stand.
    glm::vec3 PulledIn(const glm::vec3& position);

private:
    // How far along direction from the pivot, up to reach, the camera sees the subject.
    float InSight(const glm::vec3& pivot, const glm::vec3& direction, float reach);
    float FreeReach(const glm::vec3& pivot, const glm::vec3& direction, float reach);
    engine::Ref<engine::VirtualCamera> _camera;
};
