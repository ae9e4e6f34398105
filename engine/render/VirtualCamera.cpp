/*
 * Registers a virtual camera with the engine's renderer while it is enabled, and works out on
 * request the placement it wants from its targets' current transforms.
 */
#include "engine/render/VirtualCamera.h"

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/math/Math.h"
#include "engine/render/Renderer.h"

namespace engine {

VirtualCamera::~VirtualCamera() {
    if (_renderer) _renderer->Remove(*this);
}

void VirtualCamera::DesiredPlacement(glm::vec3& position, glm::quat& rotation) const {
    const Transform& own = transform();
    rotation = own.Rotation();
    if (const Transform* follow = _follow.Get()) {
        // With offset (0, 2, -5) and a target turned 180 degrees about y, target space gives (0,
        // 2, 5).
        position = follow->Position() + (offsetInTargetSpace ? follow->Rotation() * followOffset : followOffset);
    } else {
        position = own.Position();
    }
    if (adjustPosition) adjustPosition(position);
    if (const Transform* target = _lookAt.Get()) {
        const glm::vec3 dir = target->Position() - position;
        // A target within 1e-5 units gives no usable direction, so the rotation set above stays.
        if (math::SqrMagnitude(dir) > 1e-10f) rotation = math::LookRotation(dir, math::kUp);
    }
}

void VirtualCamera::OnEnabled() { Renderer::Of(GetEngine()).Add(*this); }

void VirtualCamera::OnDisabled() {
    if (_renderer) _renderer->Remove(*this);
}

}  // namespace engine
