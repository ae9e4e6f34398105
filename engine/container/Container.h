#pragma once
// The dependency-injection container of a scene. Installers bind scene services as single
// instances; every component's Inject(Container&) then resolves its injected fields. What a
// scene's container has no binding for is resolved from its parent, the engine's container of
// app-wide services (Engine::AppContainer: the random source, the preference store, the
// analytics client...):
//
//   void Inject(engine::Container& c) override {
//       _player = c.Resolve<PlayerController>();
//       _container = &c;
//   }

#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Template.h"

namespace engine {

class Scene;

class Container {
public:
    explicit Container(Scene& scene) : _scene(&scene) {}
    Container(const Container&) = delete;
    Container& operator=(const Container&) = delete;

    Scene& GetScene() const { return *_scene; }

    // Binds T to one existing instance. A second binding of T replaces the first, with a warning
    // unless the first instance has been destroyed.
    template <class T>
    void Bind(T* instance) {
        BindRaw(typeid(T), static_cast<void*>(instance), detail::LifeOf(instance), TypeName<T>());
    }

    // The instance bound to T here, else in the parent; the container itself for T = Container.
    // Null (with a warning naming the type) when nothing is bound or the instance has been
    // destroyed.
    template <class T>
    T* Resolve() const {
        if constexpr (std::is_same_v<T, Container>) {
            return const_cast<Container*>(this);
        } else {
            return static_cast<T*>(ResolveRaw(typeid(T), typeid(T).name()));
        }
    }
    template <class T>
    bool IsBound() const {
        return Find(typeid(T)) != nullptr;
    }
    // Bindings made in this container (the parent's are not counted).
    std::size_t BindingCount() const { return _bindings.size(); }

    // The container that resolves what this one has no binding for (null: none).
    void SetParent(const Container* parent) { _parent = parent; }

    // Fills the injected fields of one component (once).
    void Inject(Component& c);

    // Makes a copy of a template: its objects are built, every component's injected fields
    // are filled, and the creation calls of components on active objects have run before
    // the copy's root is returned. The copy is placed at the template's own placement, or
    // under parent (local placement kept), or at a world position and rotation.
    GameObject& Instantiate(const Template& tpl, Transform* parent = nullptr);
    GameObject& Instantiate(const Template& tpl, const glm::vec3& position, const glm::quat& rotation,
                            Transform* parent = nullptr);
    // The same, handing back the component T on the copy's root (null if it has none).
    template <class T>
    T* InstantiateComponent(const Template& tpl, Transform* parent = nullptr) {
        return Instantiate(tpl, parent).template GetComponent<T>();
    }
    template <class T>
    T* InstantiateComponent(const Template& tpl, const glm::vec3& position, const glm::quat& rotation,
                            Transform* parent = nullptr) {
        return Instantiate(tpl, position, rotation, parent).template GetComponent<T>();
    }

    // Adds a component to an existing object, injected before its creation call.
    template <class T, class... A>
    T& AddComponent(GameObject& o, A&&... args);

private:
    struct Binding {
        void* instance;
        std::weak_ptr<const void> life;
        std::string typeName;
    };
    template <class T>
    static std::string TypeName() {
        return typeid(T).name();
    }
    void BindRaw(std::type_index type, void* instance, std::weak_ptr<const void> life, std::string name);
    // name: the type's, for the warning (a string is made only then: most components resolve
    // something when a copy is made).
    void* ResolveRaw(std::type_index type, const char* name) const;
    // The live binding of type here or in the parent, or null.
    const Binding* Find(std::type_index type) const;

    Scene* _scene;
    const Container* _parent = nullptr;
    std::unordered_map<std::type_index, Binding> _bindings;
};

template <class T>
class ServiceField;

// Base of a scene's installers: the container calls InstallBindings once when the scene
// loads, before it injects the scene's components.
class Installer : public Component {
public:
    virtual void InstallBindings(Container& container) = 0;

protected:
    // Binds the instance of every ServiceField of this installer under the field's type, in
    // the order in which the fields are declared.
    void BindServiceFields(Container& container) const {
        for (const auto& bind : _serviceFields) bind(container);
    }

private:
    template <class T>
    friend class ServiceField;
    std::vector<std::function<void(Container&)>> _serviceFields;
};

}  // namespace engine

#include "engine/core/Scene.h"

namespace engine {
template <class T, class... A>
T& Container::AddComponent(GameObject& o, A&&... args) {
    _scene->BeginBuild();
    T& c = o.AddComponent<T>(std::forward<A>(args)...);
    _scene->EndBuild();
    return c;
}
}  // namespace engine
