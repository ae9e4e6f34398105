#include "engine/core/Scene.h"

#include <algorithm>
#include <unordered_set>

#include "engine/container/Container.h"
#include "engine/core/Component.h"
#include "engine/core/Engine.h"

namespace engine {

Scene::Scene(Engine& engine, std::string name)
    : _engine(&engine), _name(std::move(name)), _container(std::make_unique<Container>(*this)) {}

Scene::~Scene() = default;

GameObject& Scene::CreateObject(std::string name, Transform* parent) {
    _objects.push_back(std::make_unique<GameObject>(*this, std::move(name)));
    GameObject& o = *_objects.back();
    _roots.push_back(&o.transform());
    if (parent) o.transform().SetParent(parent, false);
    return o;
}

GameObject* Scene::Find(std::string_view name) const {
    GameObject* found = nullptr;
    for (Transform* root : _roots) {
        root->gameObject().Walk(false, [&](const GameObject& o) {
            if (o.GetName() == name && !o.IsDestroying()) found = const_cast<GameObject*>(&o);
            return found == nullptr;
        });
        if (found) break;
    }
    return found;
}

void Scene::AddRoot(Transform& t) {
    if (std::find(_roots.begin(), _roots.end(), &t) == _roots.end()) _roots.push_back(&t);
}

void Scene::RemoveRoot(Transform& t) { _roots.erase(std::remove(_roots.begin(), _roots.end(), &t), _roots.end()); }

std::unique_ptr<GameObject> Scene::Release(GameObject& o) {
    RemoveRoot(o.transform());
    auto it = std::find_if(_objects.begin(), _objects.end(), [&](const auto& p) { return p.get() == &o; });
    if (it == _objects.end()) return nullptr;
    std::unique_ptr<GameObject> owned = std::move(*it);
    _objects.erase(it);
    return owned;
}

void Scene::Adopt(std::unique_ptr<GameObject> o) {
    if (!o) return;
    GameObject& ref = *o;
    // Children move along: they are owned by the same scene as their parent.
    std::vector<GameObject*> subtree;
    ref.Walk(true, [&](const GameObject& g) {
        subtree.push_back(const_cast<GameObject*>(&g));
        return true;
    });
    Scene* from = ref._scene;
    _objects.push_back(std::move(o));
    ref._scene = this;
    for (GameObject* g : subtree) {
        if (g == &ref) continue;
        if (auto child = from->Release(*g)) _objects.push_back(std::move(child));
        g->_scene = this;
    }
    if (!ref.transform().Parent()) AddRoot(ref.transform());
}

void Scene::EndBuild(bool runInstallers) {
    if (_buildDepth <= 0) return;
    if (--_buildDepth > 0) return;
    std::vector<Component*> built = std::move(_pendingBuild);
    _pendingBuild.clear();

    for (Component* c : built) c->_inBuild = false;
    if (runInstallers) {
        for (Component* c : built)
            if (auto* installer = dynamic_cast<Installer*>(c)) installer->InstallBindings(*_container);
    }
    // Every injected field is filled, active objects or not, before any creation call.
    for (Component* c : built) _container->Inject(*c);
    // Creation calls in hierarchy order for components on active objects; the others come to
    // life when their object is first activated.
    std::unordered_set<Component*> pending(built.begin(), built.end());
    std::vector<Component*> ordered;
    ordered.reserve(built.size());
    for (Transform* root : std::vector<Transform*>(_roots)) {
        root->gameObject().Walk(true, [&](const GameObject& o) {
            for (const auto& c : o.Components())
                if (pending.erase(c.get())) ordered.push_back(c.get());
            return true;
        });
    }
    // Components whose objects left this scene during the build keep their order at the end.
    for (Component* c : built)
        if (pending.erase(c)) ordered.push_back(c);

    std::vector<Ref<Component>> refs(ordered.begin(), ordered.end());
    for (auto& ref : refs) {
        Component* c = ref.Get();
        if (!c || c->IsCreated() || c->IsDestroying()) continue;
        if (c->gameObject().ActiveInHierarchy()) _engine->Create(*c);
    }
}

}  // namespace engine
