#pragma once
// A scene: the objects of one level or screen, its container, and its name.
// Objects are created with CreateObject; the scene owns them until they are destroyed.
// Every object knows its place in the scene's lists, so that adding or removing one costs the
// same among ten objects as among twenty thousand; a removed root leaves a hole in the root list
// that is closed the next time the list is read (or once holes outnumber roots).

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"

namespace engine {

class Container;
class Engine;

class Scene {
public:
    Scene(Engine& engine, std::string name);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& Name() const { return _name; }
    Engine& GetEngine() const { return *_engine; }
    Container& GetContainer() const { return *_container; }

    // Creates an active object at the origin, as a root or under parent.
    GameObject& CreateObject(std::string name, Transform* parent = nullptr);

    // Root objects in order.
    const std::vector<Transform*>& Roots() const;
    // A root's place in the order of the roots, for comparing with another's (not a count of
    // the roots before it; nothing is walked); -1 for an object that is not a root.
    long RootPlace(const Transform& root) const;
    // The first active object with this exact name, in hierarchy order; null if none.
    GameObject* Find(std::string_view name) const;
    std::size_t ObjectCount() const { return _objects.size(); }

    // A build groups object creation: components added while building are injected and
    // brought to life together when the outermost build ends.
    void BeginBuild() { ++_buildDepth; }
    void EndBuild(bool runInstallers = false);
    bool IsBuilding() const { return _buildDepth > 0; }

private:
    friend class Engine;
    friend class GameObject;
    friend class Transform;
    friend class Component;

    void AddRoot(Transform& t);
    void RemoveRoot(Transform& t);
    void CloseRootHoles() const;
    void Own(std::unique_ptr<GameObject> o);
    std::unique_ptr<GameObject> Disown(GameObject& o);
    std::unique_ptr<GameObject> Release(GameObject& o);
    // The one object of this scene beneath which every built component lies (the root of a
    // copy), whose walk reaches them in hierarchy order; null when there is none such and the
    // walk goes over every root.
    const GameObject* SingleTopOf(const std::vector<Component*>& built) const;
    void Adopt(std::unique_ptr<GameObject> o);

    Engine* _engine;
    std::string _name;
    std::unique_ptr<Container> _container;
    std::vector<std::unique_ptr<GameObject>> _objects;  // in no particular order
    // Roots in order; a removed root leaves null until the holes are closed.
    mutable std::vector<Transform*> _roots;
    mutable std::size_t _rootHoles = 0;
    std::vector<Component*> _pendingBuild;
    int _buildDepth = 0;
};

}  // namespace engine
