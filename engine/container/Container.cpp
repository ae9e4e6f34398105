/*
 * Keeps each binding as an untyped pointer keyed by type, with a weak handle on the instance's
 * lifetime. Every lookup tests that handle, so a destroyed instance counts as unbound and the
 * search goes on to the parent. Template copies are built between the scene's BeginBuild and
 * EndBuild.
 */
#include "engine/container/Container.h"

#include <cxxabi.h>

#include <cstdlib>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace engine {

namespace {
std::string Demangle(const std::string& name) {
    int status = 0;
    char* text = abi::__cxa_demangle(name.c_str(), nullptr, nullptr, &status);
    std::string out = (status == 0 && text) ? text : name;
    // __cxa_demangle allocates with malloc, so the text is freed once copied; on failure it is
    // null, which free accepts.
    std::free(text);
    return out;
}
}  // namespace

void Container::BindRaw(std::type_index type, void* instance, std::weak_ptr<const void> life, std::string name) {
    Log& log = _scene->GetEngine().GetLog();
    if (!instance) {
        log.Warning("Container: binding of " + Demangle(name) + " has no instance");
        return;
    }
    auto old = _bindings.find(type);
    if (old != _bindings.end() && !old->second.life.expired())
        log.Warning("Container: " + Demangle(name) + " was bound twice; the last binding holds");
    _bindings[type] = Binding{instance, std::move(life), std::move(name)};
}

const Container::Binding* Container::Find(std::type_index type) const {
    auto it = _bindings.find(type);
    if (it != _bindings.end() && !it->second.life.expired()) return &it->second;
    return _parent ? _parent->Find(type) : nullptr;
}

void* Container::ResolveRaw(std::type_index type, const char* name) const {
    const Binding* binding = Find(type);
    if (!binding) {
        _scene->GetEngine().GetLog().Warning("Container: nothing is bound for " + Demangle(name));
        return nullptr;
    }
    return binding->instance;
}

void Container::Inject(Component& c) {
    if (c._injected) return;
    // Set before the call, so an Inject that leads back here for the same component does not run
    // twice.
    c._injected = true;
    c.Inject(*this);
}

GameObject& Container::Instantiate(const Template& tpl, Transform* parent) {
    _scene->BeginBuild();
    GameObject& root = tpl.Build(*_scene);
    if (parent) root.transform().SetParent(parent, false);
    _scene->EndBuild();
    return root;
}

GameObject& Container::Instantiate(const Template& tpl, const glm::vec3& position, const glm::quat& rotation,
                                   Transform* parent) {
    _scene->BeginBuild();
    GameObject& root = tpl.Build(*_scene);
    if (parent) root.transform().SetParent(parent, false);
    // Set after parenting, so the values hold in world space under any parent, and before
    // EndBuild, so the creation calls already see the final placement.
    root.transform().SetPositionAndRotation(position, rotation);
    _scene->EndBuild();
    return root;
}

}  // namespace engine
