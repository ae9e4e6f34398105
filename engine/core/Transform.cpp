/*
 * Keeps each object's local placement and derives its world placement from the chain of parents.
 * Setters, local and world alike, go through Touched, which marks kept matrices stale down the
 * tree and reports the change to the engine; world setters first convert their value into the
 * parent's space. WorldMatrix rebuilds on demand, climbing through the parents, while rotation and
 * lossy scale are worked out from the chain on every call. SetParent keeps the child and root
 * lists, scene membership, physics counts and active state in step with the new parent.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/math/Math.h"

namespace engine {

std::weak_ptr<const void> Transform::LifeToken() const { return _owner->LifeToken(); }

// Only this placement is reported to the engine; those beneath it are marked stale but not
// reported one by one.
void Transform::Touched() {
    WorldChanged();
    _owner->GetEngine().TouchPlacement(*this);
}

void Transform::WorldChanged() {
    if (_worldWatch) {
        *_worldWatch = true;
        _worldWatch = nullptr;
    }
    // Stopping here is sound because WorldMatrix refreshes every ancestor before it clears a flag,
    // so no fresh matrix can sit below a stale one. Repeated moves between two reads therefore
    // cost one walk of the subtree.
    if (_worldStale) return;  // and so is everything below (and nothing below is watched)
    _worldStale = true;
    _normalStale = true;
    for (Transform* child : _children) child->WorldChanged();
}

glm::vec3 Transform::LocalEulerAngles() const { return math::QuatToEuler(_localRotation); }

void Transform::SetLocalPosition(const glm::vec3& p) {
    _localPosition = p;
    Touched();
}
void Transform::SetLocalRotation(const glm::quat& q) {
    // mat4_cast gives a pure rotation only for a unit quaternion.
    _localRotation = glm::normalize(q);
    Touched();
}
void Transform::SetLocalScale(const glm::vec3& s) {
    _localScale = s;
    Touched();
}
void Transform::SetLocalEulerAngles(const glm::vec3& degrees) { SetLocalRotation(math::EulerToQuat(degrees)); }

const glm::mat4& Transform::WorldMatrix() const {
    if (_worldStale) {
        // Scale acts first, then rotation, then translation: with scale 2, no rotation and
        // position (5, 0, 0), the local point (1, 0, 0) lands at (7, 0, 0).
        const glm::mat4 local = glm::translate(glm::mat4(1.0f), _localPosition) * glm::mat4_cast(_localRotation) *
                                glm::scale(glm::mat4(1.0f), _localScale);
        _world = _parent ? _parent->WorldMatrix() * local : local;
        _worldStale = false;
    }
    return _world;
}

const glm::mat3& Transform::WorldNormalMatrix() const {
    // Both flags are needed: WorldMatrix clears only its own, so _normalStale still remembers a
    // change after someone else has had the world matrix rebuilt.
    if (_normalStale || _worldStale) {
        const glm::mat3 m(WorldMatrix());
        // A flattened matrix has no usable inverse. Otherwise a scale of (2, 1, 1) gives normals a
        // factor of (0.5, 1, 1).
        _worldNormal = std::fabs(glm::determinant(m)) > kFlatDeterminant ? glm::transpose(glm::inverse(m))
                                                                        : glm::mat3(0.0f);
        _normalStale = false;
    }
    return _worldNormal;
}

void Transform::WatchWorld(bool* changed) const {
    // Only a kept matrix hears of a change from above: keep this one (and those above) first.
    WorldMatrix();
    _worldWatch = changed;
}

glm::mat4 Transform::WorldToLocalMatrix() const { return glm::inverse(LocalToWorldMatrix()); }

glm::vec3 Transform::ParentedPosition() const {
    return glm::vec3(_parent->WorldMatrix() * glm::vec4(_localPosition, 1.0f));
}

// Multiplies rotations up to the root instead of taking them from the world matrix, where scale is
// mixed in.
glm::quat Transform::ParentedRotation() const { return glm::normalize(_parent->Rotation() * _localRotation); }

glm::vec3 Transform::EulerAngles() const { return math::QuatToEuler(Rotation()); }

// Multiplies axis by axis and ignores rotations in between, so it is exact only while the axes of
// parent and child line up.
glm::vec3 Transform::LossyScale() const { return _parent ? _parent->LossyScale() * _localScale : _localScale; }

void Transform::SetPosition(const glm::vec3& p) {
    if (!_parent) {
        SetLocalPosition(p);
        return;
    }
    SetLocalPosition(glm::vec3(_parent->WorldToLocalMatrix() * glm::vec4(p, 1.0f)));
}

void Transform::SetRotation(const glm::quat& q) {
    if (!_parent) {
        SetLocalRotation(q);
        return;
    }
    // World rotation is parent times local, so the parent's inverse goes on the left.
    SetLocalRotation(glm::inverse(_parent->Rotation()) * q);
}

void Transform::SetEulerAngles(const glm::vec3& degrees) { SetRotation(math::EulerToQuat(degrees)); }

void Transform::SetPositionAndRotation(const glm::vec3& p, const glm::quat& q) {
    if (!_parent) {
        // One change for both: the engine hears of it once.
        _localPosition = p;
        _localRotation = glm::normalize(q);
        Touched();
        return;
    }
    SetPosition(p);
    SetRotation(q);
}

void Transform::LookAt(const glm::vec3& worldPoint, const glm::vec3& worldUp) {
    const glm::vec3 dir = worldPoint - Position();
    // A point at this very position gives no direction, so the rotation stays as it is.
    if (math::SqrMagnitude(dir) <= 0.0f) return;
    SetRotation(math::LookRotation(dir, worldUp));
}

glm::vec3 Transform::Right() const { return Rotation() * glm::vec3(1, 0, 0); }
glm::vec3 Transform::Up() const { return Rotation() * glm::vec3(0, 1, 0); }
glm::vec3 Transform::Forward() const { return Rotation() * glm::vec3(0, 0, 1); }

glm::vec3 Transform::TransformPoint(const glm::vec3& local) const {
    return glm::vec3(LocalToWorldMatrix() * glm::vec4(local, 1.0f));
}
glm::vec3 Transform::InverseTransformPoint(const glm::vec3& world) const {
    return glm::vec3(WorldToLocalMatrix() * glm::vec4(world, 1.0f));
}
// Rotation only: scale and position play no part, so the length is kept.
glm::vec3 Transform::TransformDirection(const glm::vec3& local) const { return Rotation() * local; }

int Transform::SiblingIndex() const {
    const auto& list = _parent ? _parent->_children : _owner->GetScene().Roots();
    auto it = std::find(list.begin(), list.end(), this);
    return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

// The walk starts at this placement itself, so it counts as its own child; SetParent relies on
// that to refuse an object as its own parent.
bool Transform::IsChildOf(const Transform& other) const {
    for (const Transform* t = this; t; t = t->_parent)
        if (t == &other) return true;
    return false;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == _parent) return;
    if (parent && parent->IsChildOf(*this)) return;  // would make a cycle
    Scene& scene = _owner->GetScene();
    if (parent && &parent->gameObject().GetScene() != &scene) {
        // Moving between scenes (e.g. under an object kept across loads): the object follows its parent.
        parent->gameObject().GetScene().Adopt(scene.Release(*_owner));
    }
    // The world placement to keep, worked out only when it is kept.
    glm::vec3 worldPos(0.0f);
    glm::quat worldRot(1.0f, 0.0f, 0.0f, 0.0f);
    glm::vec3 worldScale(1.0f);
    if (worldPositionStays) {
        worldPos = Position();
        worldRot = Rotation();
        worldScale = LossyScale();
    }
    Engine& engine = _owner->GetEngine();
    // Asked while the old parent is still linked, so that leaving a layout counts as well as
    // entering one.
    if (engine.InLayout(*_owner) || (_parent && engine.InLayout(_parent->gameObject())) ||
        (parent && engine.InLayout(parent->gameObject())))
        engine.TouchLayoutShape();

    // The physics parts beneath it leave the old ancestors' counts and join the new ones'.
    const std::uint32_t parts = _owner->PhysicsPartsBeneath();
    if (parts > 0 && _parent) _parent->gameObject().CountPhysicsPart(-static_cast<int>(parts));
    if (_parent) {
        auto& siblings = _parent->_children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    } else {
        // The scene is asked for again, because the one taken above may be the one the object has
        // just left.
        _owner->GetScene().RemoveRoot(*this);
    }
    _parent = parent;
    if (parts > 0 && _parent) _parent->gameObject().CountPhysicsPart(static_cast<int>(parts));
    // A new object being put in place (nothing on it or under it yet) changes no one's ancestors.
    if (!_children.empty() || !_owner->Components().empty()) _owner->GetEngine().TouchHierarchy();
    // Marked stale before joining the new list, so a stale parent does not gain a child with a
    // fresh matrix.
    WorldChanged();
    if (_parent) {
        if (_parent->_children.capacity() == 0) _parent->_children.reserve(kFirstListRoom);
        _parent->_children.push_back(this);
    } else {
        _owner->GetScene().AddRoot(*this);
    }

    if (worldPositionStays) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        const glm::vec3 parentScale = _parent ? _parent->LossyScale() : glm::vec3(1.0f);
        glm::vec3 s = worldScale;
        // Divides the new parent's scale out: world scale 6 under a parent of 2 becomes local 3.
        // An axis the parent flattens to zero cannot be divided, so it takes the world scale as it
        // is.
        for (int i = 0; i < 3; ++i) s[i] = parentScale[i] != 0.0f ? worldScale[i] / parentScale[i] : worldScale[i];
        SetLocalScale(s);
    }
    // Without worldPositionStays no setter has run, so this is what tells the engine of the move.
    Touched();
    // A root has no parent to switch it off, so it counts as being under an active one.
    _owner->RefreshActiveInHierarchy(_parent ? _parent->gameObject().ActiveInHierarchy() : true);
}

}  // namespace engine
