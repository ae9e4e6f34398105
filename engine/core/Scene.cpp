#include "engine/core/Scene.h"

#include <algorithm>

#include "engine/container/Container.h"
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/KeepRoom.h"

namespace engine {

Scene::Scene(Engine& engine, std::string name)
    : _engine(&engine), _name(std::move(name)), _container(std::make_unique<Container>(*this)) {}

Scene::~Scene() = default;

namespace {
// Holes in the root list are closed when they reach half of it (and at least this many): each
// removal then pays for a constant share of one pass, and the list stays at most twice the roots.
constexpr std::size_t kFewestRootHolesToClose = 64;
}  // namespace

GameObject& Scene::CreateObject(std::string name, Transform* parent) {
    auto owned = std::make_unique<GameObject>(*this, std::move(name));
    GameObject& o = *owned;
    Own(std::move(owned));
    // A child never joins the root list: going in and straight out again would leave a hole
    // there for every part of every copy made.
    if (parent) {
        o.transform().SetParent(parent, false);
    } else {
        AddRoot(o.transform());
    }
    return o;
}

const std::vector<Transform*>& Scene::Roots() const {
    CloseRootHoles();
    return _roots;
}

long Scene::RootPlace(const Transform& root) const {
    return root.gameObject()._rootSlot;
}

GameObject* Scene::Find(std::string_view name) const {
    // Holes are skipped rather than closed: a find that ends early costs only what it looked at.
    for (Transform* root : _roots) {
        if (!root) continue;
        if (GameObject* found = root->gameObject().FindBeneath(name)) return found;
    }
    return nullptr;
}

void Scene::AddRoot(Transform& t) {
    GameObject& o = t.gameObject();
    if (o._rootSlot >= 0) return;
    o._rootSlot = static_cast<long>(_roots.size());
    _roots.push_back(&t);
}

void Scene::RemoveRoot(Transform& t) {
    GameObject& o = t.gameObject();
    if (o._rootSlot < 0) return;
    _roots[static_cast<std::size_t>(o._rootSlot)] = nullptr;
    o._rootSlot = -1;
    ++_rootHoles;
    if (_rootHoles >= kFewestRootHolesToClose && _rootHoles * 2 >= _roots.size()) CloseRootHoles();
}

void Scene::CloseRootHoles() const {
    if (_rootHoles == 0) return;
    std::erase(_roots, nullptr);
    for (std::size_t i = 0; i < _roots.size(); ++i) _roots[i]->gameObject()._rootSlot = static_cast<long>(i);
    _rootHoles = 0;
}

void Scene::Own(std::unique_ptr<GameObject> o) {
    o->_objectSlot = static_cast<long>(_objects.size());
    _objects.push_back(std::move(o));
}

std::unique_ptr<GameObject> Scene::Disown(GameObject& o) {
    if (o._objectSlot < 0) return nullptr;
    const auto slot = static_cast<std::size_t>(o._objectSlot);
    if (slot >= _objects.size() || _objects[slot].get() != &o) return nullptr;
    // The last object takes the freed place: the order of this list means nothing.
    std::unique_ptr<GameObject> owned = std::move(_objects[slot]);
    if (slot + 1 < _objects.size()) {
        _objects[slot] = std::move(_objects.back());
        _objects[slot]->_objectSlot = static_cast<long>(slot);
    }
    _objects.pop_back();
    owned->_objectSlot = -1;
    return owned;
}

std::unique_ptr<GameObject> Scene::Release(GameObject& o) {
    RemoveRoot(o.transform());
    return Disown(o);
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
    Own(std::move(o));
    ref._scene = this;
    for (GameObject* g : subtree) {
        if (g == &ref) continue;
        if (auto child = from->Release(*g)) Own(std::move(child));
        g->_scene = this;
    }
    if (!ref.transform().Parent()) AddRoot(ref.transform());
}

const GameObject* Scene::SingleTopOf(const std::vector<Component*>& built) const {
    // A copy of a template is one object with its children: walking that object alone gives
    // the hierarchy order without walking the rest of the scene. The owners are marked for the
    // time of the look rather than kept in a set: a copy is built in the middle of a frame.
    for (Component* c : built) c->gameObject()._buildOwner = true;
    const GameObject* top = nullptr;
    bool single = true;
    for (const Component* c : built) {
        const GameObject* o = &c->gameObject();
        if (o == top) continue;
        bool nested = false;
        for (const Transform* t = o->transform().Parent(); t && !nested; t = t->Parent())
            nested = t->gameObject()._buildOwner;
        if (nested) continue;
        single = top == nullptr;
        top = o;
        if (!single) break;
    }
    for (Component* c : built) c->gameObject()._buildOwner = false;
    return single && top && &top->GetScene() == this ? top : nullptr;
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
    // life when their object is first activated. Each built component is marked until the walk
    // has placed it in the order.
    for (Component* c : built) c->_awaitingOrder = true;
    // The engine, unlike this scene, outlives every creation call.
    Engine& engine = *_engine;
    std::vector<Ref<Component>> refs;
    if (!engine._spareCreationOrders.empty()) {
        refs = std::move(engine._spareCreationOrders.back());
        engine._spareCreationOrders.pop_back();
    }
    refs.reserve(built.size());
    const auto place = [&refs](Component* c) {
        if (!c->_awaitingOrder) return;
        c->_awaitingOrder = false;
        refs.emplace_back(c);
    };
    const auto walk = [&place](const GameObject& top) {
        top.Walk(true, [&place](const GameObject& o) {
            for (const auto& c : o.Components()) place(c.get());
            return true;
        });
    };
    if (const GameObject* top = SingleTopOf(built)) {
        walk(*top);
    } else {
        // Otherwise every root, in order.
        for (Transform* root : Roots()) walk(root->gameObject());
    }
    // Components whose objects left this scene during the build keep their order at the end.
    for (Component* c : built) place(c);
    // The next build fills the same list again, unless one made meanwhile has left a list.
    KeepRoom(_pendingBuild, built);

    for (auto& ref : refs) {
        Component* c = ref.Get();
        if (!c || c->IsCreated() || c->IsDestroying()) continue;
        if (c->gameObject().ActiveInHierarchy()) engine.Create(*c);
    }
    refs.clear();
    engine._spareCreationOrders.push_back(std::move(refs));
}

}  // namespace engine
