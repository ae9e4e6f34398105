#pragma once
// A template is a stored scene object from which copies are made: a named builder that
// creates the copy's objects and components in a scene. Copies are always made through
// the container (Container::Instantiate), which fills their injected fields and runs their
// creation calls before handing them back.

#include <functional>
#include <string>
#include <utility>

namespace engine {

class GameObject;
class Scene;

class Template {
public:
    using Builder = std::function<GameObject&(Scene&)>;

    Template() = default;
    Template(std::string name, Builder build) : _name(std::move(name)), _build(std::move(build)) {}

    const std::string& Name() const { return _name; }
    bool IsSet() const { return static_cast<bool>(_build); }
    explicit operator bool() const { return IsSet(); }

    // Builds the objects of one copy; called by the container inside a scene build.
    GameObject& Build(Scene& scene) const { return _build(scene); }

    friend bool operator==(const Template& a, const Template& b) { return a._name == b._name; }

private:
    std::string _name;
    Builder _build;
};

}  // namespace engine
