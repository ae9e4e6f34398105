#pragma once
// A node of a scene: name, layer, active flag, placement, parent and ordered children,
// and the components attached to it.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/KnownCast.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace engine {

class Engine;
class Scene;

class GameObject : public Lifetime {
public:
    GameObject(Scene& scene, std::string name);
    ~GameObject() override;

    const std::string& GetName() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    int GetLayer() const { return _layer; }
    void SetLayer(int layer);

    bool ActiveSelf() const { return _activeSelf; }
    bool ActiveInHierarchy() const { return _activeInHierarchy; }
    void SetActive(bool active);

    Transform& transform() { return _transform; }
    const Transform& transform() const { return _transform; }
    Scene& GetScene() const { return *_scene; }
    Engine& GetEngine() const { return *_engine; }

    // True from Destroy until the end of the frame, when the object is freed.
    bool IsDestroying() const { return _destroying; }

    // The physics world's record of this object's colliders and bodies, null without any; only
    // the world sets it (a moved object is looked up on itself, not in a table).
    void* PhysicsRecord() const { return _physicsRecord; }
    void SetPhysicsRecord(void* record) { _physicsRecord = record; }
    // How many colliders and bodies the physics world keeps for this object and all beneath it:
    // the world counts them in and out (the count follows the object to another parent), so
    // that moving what has none beneath it costs the world nothing.
    std::uint32_t PhysicsPartsBeneath() const { return _physicsBeneath; }
    void CountPhysicsPart(int change);

    // Adds a component. Outside a scene build, it comes to life at once if the object is active.
    template <class T, class... A>
    T& AddComponent(A&&... args) {
        auto c = std::make_unique<T>(std::forward<A>(args)...);
        T& ref = *c;
        Attach(std::move(c), Component::StagesOf<T>());
        return ref;
    }

    // The first component of type T (or implementing T) on this object only. A destroyed
    // component stays visible to look-ups until it is freed at the end of the frame.
    template <class T>
    T* GetComponent() const {
        for (const auto& c : _components)
            if (auto* t = As<T>(c.get()); t) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : _components)
            if (auto* t = As<T>(c.get()); t) out.push_back(t);
        return out;
    }

    // The component as a T (its class or one implementing T), or null: what dynamic_cast
    // answers, faster. What each class is found to be is remembered (KnownCast), so that the
    // walk through a class's bases is made once for each class rather than for each look-up; a
    // component of class T itself needs no walk.
    template <class T>
    static T* As(Component* c) {
        if constexpr (std::is_base_of_v<Component, T>)
            if (&typeid(*c) == &typeid(T)) return static_cast<T*>(c);
        return detail::KnownCast<T>(c);
    }
    // Look-ups over this object and its descendants in hierarchy order (each object before
    // its children, children in order). Inactive objects are skipped unless asked for.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        T* found = nullptr;
        Walk(includeInactive, [&](const GameObject& o) {
            if (!found) found = o.GetComponent<T>();
            return found == nullptr;
        });
        return found;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        Walk(includeInactive, [&](const GameObject& o) {
            for (T* t : o.GetComponents<T>()) out.push_back(t);
            return true;
        });
        return out;
    }

    const std::vector<std::unique_ptr<Component>>& Components() const { return _components; }

    // The first active object with this exact name, this one or one beneath it, in hierarchy
    // order, that is not being destroyed; null if none.
    GameObject* FindBeneath(std::string_view name) const;

    // Visits this object and its descendants in hierarchy order while visit returns true.
    template <class F>
    bool Walk(bool includeInactive, F&& visit) const {
        if (!includeInactive && !_activeInHierarchy) return true;
        if (!visit(*this)) return false;
        for (Transform* child : _transform.Children())
            if (!child->gameObject().Walk(includeInactive, visit)) return false;
        return true;
    }

private:
    friend class Scene;
    friend class Transform;
    friend class Engine;
    friend class Component;

    void Attach(std::unique_ptr<Component> c, std::uint8_t stages);
    void RefreshActiveInHierarchy(bool parentActive);

    Scene* _scene;
    std::string _name;
    int _layer = 0;
    bool _activeSelf = true;
    bool _activeInHierarchy = true;
    bool _destroying = false;
    bool _freeing = false;  // its memory is freed by the destruction under way
    bool _buildOwner = false;  // owns a component of the build that is ending (Scene::SingleTopOf)
    long _rootSlot = -1;    // index in its scene's root list while it is a root
    long _objectSlot = -1;  // index in its scene's list of owned objects
    // The interface's latest layout that it lies above a canvas of, and its node in the layout
    // that laid it out (Engine::StampLaidOut).
    std::uint64_t _layoutAboveStamp = 0;
    std::size_t _layoutNode = 0;
    // What every change of the placement reads, from here to the placement's own fields, lies
    // together: the hundreds of objects moved a frame each wait for as few lines of memory as
    // can be.
    long _touchedSlot = -1;  // index in the engine's list of touched placements while in it
    std::uint64_t _layoutStamp = 0;  // the interface's latest layout that laid it out
    void* _physicsRecord = nullptr;
    std::uint32_t _physicsBeneath = 0;
    // Its scene's, kept beside the placement, whose every change tells the engine. An object
    // only ever moves between scenes of one engine.
    Engine* _engine;
    Transform _transform;
    std::vector<std::unique_ptr<Component>> _components;
};

}  // namespace engine
