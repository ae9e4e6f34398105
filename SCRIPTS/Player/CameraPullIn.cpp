#include "Player/CameraPullIn.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/math/Math.h"

namespace {
// Closer than this to the pivot there is no line to pull the camera in along.
constexpr float kMinDistance = 1e-4f;
// A line that meets a surface more obliquely than this backs off as if at this angle's cosine,
// so that a grazing hit does not pull the camera all the way in.
constexpr float kMinFacing = 0.2f;
// The steps by which the camera comes in while something is within reach of its near plane.
constexpr float kStepIn = 0.1f;
// Halvings of the stretch in which the camera gets the subject back in sight: the reach found
// is within a 256th of the camera's distance (under 3 cm) of the farthest that sees it.
constexpr int kSightHalvings = 8;
}  // namespace

void CameraPullIn::OnCreate() {
    _camera = gameObject().GetComponent<engine::VirtualCamera>();
    if (engine::VirtualCamera* camera = _camera.Get()) {
        engine::Ref<CameraPullIn> self(this);
        camera->adjustPosition = [self](glm::vec3& position) {
            if (CameraPullIn* pull = self.Get()) position = pull->PulledIn(position);
        };
    }
}

void CameraPullIn::OnDestroyed() {
    if (engine::VirtualCamera* camera = _camera.Get()) camera->adjustPosition = nullptr;
}

glm::vec3 CameraPullIn::PulledIn(const glm::vec3& position) {
    const engine::Transform* pivotTransform = _Pivot.Get();
    if (!pivotTransform) return position;
    const glm::vec3 pivot = pivotTransform->Position();
    const glm::vec3 offset = position - pivot;
    const float distance = glm::length(offset);
    if (!(distance > kMinDistance)) return position;
    const glm::vec3 direction = offset / distance;

    float reach = distance;
    // Looked for a clearance beyond the camera too, so that it keeps clear of a surface just
    // behind it.
    if (const auto hit = engine::PhysicsWorld::Of(GetEngine()).Raycast(pivot, direction, distance + kClearance, _LayerMask)) {
        const float facing = std::max(glm::dot(-direction, hit->normal), kMinFacing);
        reach = std::clamp(hit->distance - kClearance / facing, 0.0f, distance);
    }
    return pivot + direction * FreeReach(pivot, direction, InSight(pivot, direction, reach));
}

float CameraPullIn::InSight(const glm::vec3& pivot, const glm::vec3& direction, float reach) {
    const engine::Transform* subject = _Subject.Get();
    if (!subject) return reach;
    const glm::vec3 from = subject->Position();
    engine::PhysicsWorld& physics = engine::PhysicsWorld::Of(GetEngine());
    auto seen = [&](float r) {
        const glm::vec3 line = pivot + direction * r - from;
        const float length = glm::length(line);
        return !(length > kMinDistance) || !physics.Raycast(from, line, length, _LayerMask);
    };
    if (seen(reach)) return reach;
    // Seen from near the pivot, not from reach: halve the stretch between, keeping a reach that
    // sees it. (At the pivot itself the camera is inside the character's head.)
    float near = 0.0f;
    float far = reach;
    for (int i = 0; i < kSightHalvings; ++i) {
        const float middle = 0.5f * (near + far);
        (seen(middle) ? near : far) = middle;
    }
    return near;
}

float CameraPullIn::FreeReach(const glm::vec3& pivot, const glm::vec3& direction, float reach) {
    engine::PhysicsWorld& physics = engine::PhysicsWorld::Of(GetEngine());
    std::vector<engine::Collider*> touching;
    while (reach > 0.0f) {
        physics.OverlapSphere(pivot + direction * reach, kNearReach, _LayerMask, touching);
        if (touching.empty()) break;
        reach = std::max(0.0f, reach - kStepIn);
    }
    return reach;
}
