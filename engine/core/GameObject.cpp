#include "engine/core/GameObject.h"

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SmallSnapshot.h"

namespace engine {

GameObject::GameObject(Scene& scene, std::string name)
    : _scene(&scene), _name(std::move(name)), _engine(&scene.GetEngine()), _transform(*this) {}

GameObject::~GameObject() = default;

void GameObject::SetLayer(int layer) {
    if (layer < 0 || layer > 31) return;
    _layer = layer;
    GetEngine().TouchPlacement(transform());  // the physics world reads layers where it reads placements
}

void GameObject::Attach(std::unique_ptr<Component> c, std::uint8_t stages) {
    Component& ref = *c;
    ref._object = this;
    ref._transform = &_transform;
    ref._engine = _engine;
    ref._stages = stages;
    if (_components.capacity() == 0) _components.reserve(kFirstListRoom);
    _components.push_back(std::move(c));
    if (GetEngine().InLayout(*this)) GetEngine().TouchLayoutShape();
    if (_destroying) {
        ref._destroying = true;
        return;
    }
    if (_scene->IsBuilding()) {
        ref._inBuild = true;
        _scene->_pendingBuild.push_back(&ref);
        return;
    }
    if (_activeInHierarchy) GetEngine().Create(ref);
}

void GameObject::CountPhysicsPart(int change) {
    // An object whose memory goes with the destruction under way is freed after its parents:
    // they may be gone already, and the whole line is going, so nothing is counted.
    if (_freeing) return;
    for (GameObject* o = this; o; o = o->_transform.Parent() ? &o->_transform.Parent()->gameObject() : nullptr)
        o->_physicsBeneath = static_cast<std::uint32_t>(static_cast<long>(o->_physicsBeneath) + change);
}

GameObject* GameObject::FindBeneath(std::string_view name) const {
    GameObject* found = nullptr;
    Walk(false, [&](const GameObject& o) {
        if (o.GetName() == name && !o.IsDestroying()) found = const_cast<GameObject*>(&o);
        return found == nullptr;
    });
    return found;
}

void GameObject::SetActive(bool active) {
    if (_activeSelf == active) return;
    _activeSelf = active;
    Transform* parent = _transform.Parent();
    RefreshActiveInHierarchy(parent ? parent->gameObject().ActiveInHierarchy() : true);
}

void GameObject::RefreshActiveInHierarchy(bool parentActive) {
    const bool now = parentActive && _activeSelf;
    if (now == _activeInHierarchy) return;
    _activeInHierarchy = now;
    Engine& engine = GetEngine();
    engine.TouchPlacements();
    // What the interface shows changes when a laid-out object, or one beneath it, comes or goes.
    const Transform* parent = _transform.Parent();
    if (engine.InLayout(*this) || (parent && engine.LaidOut(parent->gameObject()))) engine.TouchLayoutShape();
    // Parents before children on activation; the same order on deactivation keeps it simple.
    if (now) {
        GetEngine().OnObjectActivated(*this);
    } else {
        GetEngine().OnObjectDeactivated(*this);
    }
    // A callback above may have changed this object's state again; children follow what holds now.
    const SmallSnapshot<Transform*> children(_transform.Children());
    for (Transform* child : children) child->gameObject().RefreshActiveInHierarchy(_activeInHierarchy);
}

}  // namespace engine
