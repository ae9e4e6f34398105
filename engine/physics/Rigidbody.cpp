/*
 * Keeps a body's settings and passes live work on to the physics world. While _world is set, the
 * simulation holds the velocity of a dynamic body and the accessors go through to it; out of the
 * world, or while kinematic, the velocities sit in the fields here. OnEnabled asks the world to
 * add the body, while OnDisabled, OnDestroyed and the destructor each remove it if _world is still
 * set. Most setters store the value first and then notify the world, which is handed only the body
 * itself.
 */
#include "engine/physics/Rigidbody.h"

#include <fmt/format.h>

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {
namespace {

bool Finite(const glm::vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

}  // namespace

Rigidbody::~Rigidbody() {
    if (_world) _world->RemoveBody(*this);
}

void Rigidbody::SetMass(float mass) {
    // A stored mass is finite and above zero, which AddImpulse relies on when it divides by it.
    if (!std::isfinite(mass) || mass <= 0.0f) {
        GetEngine().GetLog().Warning(fmt::format("Rigidbody on '{}': mass {} refused, it must be positive",
                                                 gameObject().GetName(), mass));
        return;
    }
    _mass = mass;
    if (_world) _world->BodySettingsChanged(*this);
}

void Rigidbody::SetDrag(float drag) {
    if (!std::isfinite(drag) || drag < 0.0f) return;
    _drag = drag;
    if (_world) _world->BodySettingsChanged(*this);
}

void Rigidbody::SetAngularDrag(float drag) {
    if (!std::isfinite(drag) || drag < 0.0f) return;
    _angularDrag = drag;
    if (_world) _world->BodySettingsChanged(*this);
}

void Rigidbody::SetUseGravity(bool use) {
    if (_useGravity == use) return;
    _useGravity = use;
    if (_world) _world->BodySettingsChanged(*this);
}

void Rigidbody::SetKinematic(bool kinematic) {
    if (_kinematic == kinematic) return;
    if (_world) {
        // The flag still has its old value during this call, and this method does not write it on
        // this path, so the world sees which mode the body is leaving.
        _world->SetBodyKinematic(*this, kinematic);
    } else {
        _kinematic = kinematic;
    }
}

void Rigidbody::SetFreezeRotation(bool freeze) {
    if (_freezeRotation == freeze) return;
    _freezeRotation = freeze;
    // Clears the stored spin too, so a body that is out of the world or kinematic does not get an
    // old rotation back later.
    if (freeze) _angularVelocity = glm::vec3(0.0f);
    if (_world) _world->BodySettingsChanged(*this);
}

glm::vec3 Rigidbody::Velocity() const {
    return _world && !_kinematic ? _world->BodyVelocity(*this, false) : _velocity;
}

void Rigidbody::SetVelocity(const glm::vec3& velocity) {
    if (!Finite(velocity)) return;
    if (_world && !_kinematic) {
        _world->SetBodyVelocity(*this, velocity, false);
    } else {
        _velocity = velocity;
    }
}

glm::vec3 Rigidbody::AngularVelocity() const {
    return _world && !_kinematic ? _world->BodyVelocity(*this, true) : _angularVelocity;
}

void Rigidbody::SetAngularVelocity(const glm::vec3& velocity) {
    if (!Finite(velocity)) return;
    // A frozen body gets zero instead of an early return, so the call still overwrites whatever
    // spin was held.
    const glm::vec3 v = _freezeRotation ? glm::vec3(0.0f) : velocity;
    if (_world && !_kinematic) {
        _world->SetBodyVelocity(*this, v, true);
    } else {
        _angularVelocity = v;
    }
}

void Rigidbody::AddImpulse(const glm::vec3& impulse) {
    if (_kinematic || !Finite(impulse)) return;
    if (_world) {
        _world->ApplyBodyImpulse(*this, impulse);
    } else {
        // Same result as an impulse in the world: 6 on a mass of 2 adds 3 to the stored velocity.
        _velocity += impulse / _mass;
    }
}

void Rigidbody::AddForce(const glm::vec3& force) {
    if (_kinematic || !Finite(force)) return;
    // Out of the world the force is dropped, as there is no next step for it to act in.
    if (_world) _world->ApplyBodyForce(*this, force);
}

void Rigidbody::MovePosition(const glm::vec3& position) {
    if (!Finite(position)) return;
    if (_world) {
        // A null pointer marks the part of the pose that is not being set; MoveRotation passes
        // null for the position instead.
        _world->MoveBody(*this, &position, nullptr);
    } else {
        transform().SetPosition(position);
    }
}

void Rigidbody::MoveRotation(const glm::quat& rotation) {
    if (!std::isfinite(rotation.w) || !std::isfinite(rotation.x) || !std::isfinite(rotation.y) ||
        !std::isfinite(rotation.z))
        return;
    if (_world) {
        _world->MoveBody(*this, nullptr, &rotation);
    } else {
        transform().SetRotation(rotation);
    }
}

glm::vec3 Rigidbody::Position() const {
    return _world ? _world->BodyPosition(*this) : transform().Position();
}

glm::quat Rigidbody::Rotation() const {
    return _world ? _world->BodyRotation(*this) : transform().Rotation();
}

void Rigidbody::OnEnabled() {
    PhysicsWorld::Of(GetEngine()).AddBody(*this);
}

void Rigidbody::OnDisabled() {
    if (_world) _world->RemoveBody(*this);
}

void Rigidbody::OnDestroyed() {
    if (_world) _world->RemoveBody(*this);
}

}  // namespace engine
