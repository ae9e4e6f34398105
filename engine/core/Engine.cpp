#include "engine/core/Engine.h"

#include <algorithm>
#include <atomic>

#include "engine/container/Container.h"
#include "engine/core/Component.h"
#include "engine/core/KeepRoom.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Routines.h"
#include "engine/core/Scene.h"
#include "engine/core/SmallSnapshot.h"

namespace engine {

namespace {
// Every engine's serial is its own, however many come and go in one process.
std::uint64_t NextEngineSerial() {
    static std::atomic<std::uint64_t> engines{0};
    return ++engines;
}
}  // namespace

Engine::Engine(std::uint64_t seed, bool logToStderr)
    : _log(std::make_unique<Log>(logToStderr)),
      _random(std::make_unique<Random>(seed)),
      _routines(std::make_unique<Routines>(_time)),
      _serial(NextEngineSerial()) {
    _persistent = std::make_unique<Scene>(*this, "KeptAcrossLoads");
    AppContainer().Bind<Random>(_random.get());
    MakeActiveScene("");
}

Engine::~Engine() {
    DestroyAllScenes();
    _active.reset();
    _persistent.reset();
    for (auto& list : _stageLists) list.clear();
    _awaitingFirstFrame.clear();
    _dormant.clear();
    _serial = 0;  // a subsystem going may still look for those gone before it
    while (!_subsystems.empty()) _subsystems.pop_back();
}

void Engine::DestroyAllScenes() {
    if (_active) DestroySceneContents(*_active);
    if (_persistent) DestroySceneContents(*_persistent);
}

void Engine::SetRandom(std::unique_ptr<Random> random) {
    // Null keeps the present source, so GetRandom still has something to dereference.
    if (!random) return;
    _random = std::move(random);
    // The binding was given a raw pointer to the former source, so it has to be renewed with the
    // replacement.
    AppContainer().Bind<Random>(_random.get());
}

Container& Engine::AppContainer() { return _persistent->GetContainer(); }

void Engine::MakeActiveScene(const std::string& name) {
    // The assignment also deletes the former Scene, which is why SwitchScene empties it
    // beforehand.
    _active = std::make_unique<Scene>(*this, name);
    _active->GetContainer().SetParent(&AppContainer());
}

// ---------------------------------------------------------------------------------------
// Scenes

void Engine::RegisterScene(const std::string& name, SceneBuilder builder) { _sceneBuilders[name] = std::move(builder); }

void Engine::LoadScene(const std::string& name) {
    if (!HasScene(name)) {
        _log->Warning("Scene '" + name + "' is not registered");
        return;
    }
    // Only the last request counts: asking for A and then B in one frame loads B. An unregistered
    // name returns above and leaves an earlier request standing.
    _pendingScene = name;
    _hasPendingScene = true;
}

void Engine::LoadSceneNow(const std::string& name) {
    // Inside a frame a stage list may be in the middle of a walk, so the request is put off to
    // EndFrame.
    if (_inFrame) {
        LoadScene(name);
        return;
    }
    if (!HasScene(name)) {
        _log->Warning("Scene '" + name + "' is not registered");
        return;
    }
    SwitchScene(name);
}

// The name must be registered, which both loading methods check: operator[] would otherwise insert
// an empty builder, and calling that throws.
void Engine::SwitchScene(const std::string& name) {
    OnSceneUnloading.Invoke(*_active);
    DestroySceneContents(*_active);
    MakeActiveScene(name);
    Scene& scene = *_active;
    scene.BeginBuild();
    _sceneBuilders[name](scene);
    scene.EndBuild(/*runInstallers=*/true);
    _log->Info("Loaded scene '" + name + "'");
}

void Engine::KeepAcrossLoads(GameObject& root) {
    if (root.transform().Parent()) root.transform().SetParent(nullptr, true);
    Scene& from = root.GetScene();
    if (&from == _persistent.get()) return;
    if (InLayout(root)) TouchLayoutShape();  // canvases go in the order of their scenes
    _persistent->Adopt(from.Release(root));
}

void Engine::DestroySceneContents(Scene& scene) {
    for (Transform* root : std::vector<Transform*>(scene.Roots())) Destroy(root->gameObject());
    // Runs the queue at once instead of waiting for EndFrame, including anything queued earlier
    // from another scene.
    ProcessDestruction();
}

// ---------------------------------------------------------------------------------------
// Lifecycle

void Engine::Create(Component& c) {
    if (c._created || c._destroying || c._inBuild) return;
    // Set before OnCreate, so an activation raised from inside that call cannot create the
    // component a second time.
    c._created = true;
    c.OnCreate();
    // Checked after OnCreate, which may itself have destroyed or disabled the component or
    // deactivated its object.
    if (!c._destroying && c._enabled && c._object->ActiveInHierarchy()) SetLive(c, true);
}

void Engine::SetLive(Component& c, bool live) {
    if (c._live == live) return;
    if (live && c._destroying) return;
    c._live = live;
    MarkLiveInStageLists(c);
    if (InLayout(*c._object)) TouchLayoutShape();
    if (live) {
        JoinStageLists(c);
        // Nothing to wait for: no first-frame call and no stage call that must come after it
        // (pooled objects that only queries look at never sit in the waiting list).
        if ((c._stages & kEveryStage) == 0) c._started = true;
        if (!c._started && c._dormantSlot >= 0) {
            Awaken(c);
        } else if (!c._started && !c._awaitingFirstFrame) {
            c._awaitingFirstFrame = true;
            c._liveOrder = ++_liveOrders;
            _awaitingFirstFrame.push_back(&c);
        }
        c.OnEnabled();
    } else {
        c.OnDisabled();
    }
}

void Engine::JoinStageLists(Component& c) {
    for (std::size_t stage = 0; stage < kFrameStageCount; ++stage) {
        if ((c._stages & Component::StageBit(static_cast<FrameStage>(stage))) == 0 || c._stageSlots[stage] >= 0) continue;
        c._stageSlots[stage] = static_cast<long>(_stageLists[stage].size());
        _stageLists[stage].push_back(StageEntry{&c, c._live});
    }
}

void Engine::MarkLiveInStageLists(Component& c) {
    for (std::size_t stage = 0; stage < kFrameStageCount; ++stage)
        if (c._stageSlots[stage] >= 0) _stageLists[stage][static_cast<std::size_t>(c._stageSlots[stage])].live = c._live;
}

void Engine::LeaveStageLists(Component& c) {
    for (std::size_t stage = 0; stage < kFrameStageCount; ++stage) {
        if (c._stageSlots[stage] < 0) continue;
        _stageLists[stage][static_cast<std::size_t>(c._stageSlots[stage])] = StageEntry{nullptr, false};
        c._stageSlots[stage] = -1;
        _stageListHoles[stage] = true;
    }
}

bool Engine::StillHas(const GameObject& o, const Component* c, std::uint64_t freesBefore) const {
    // Nothing was freed since the snapshot: every component in it still exists. Otherwise one
    // freed on its own has left its (surviving) object's list.
    if (_frees == freesBefore) return true;
    return std::any_of(o._components.begin(), o._components.end(),
                       [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
}

void Engine::OnObjectActivated(GameObject& o) {
    const std::uint64_t frees = _frees;
    const SmallSnapshot<Component*> comps(o._components, [](const auto& p) { return p.get(); });
    for (Component* c : comps) {
        if (!StillHas(o, c, frees) || c->_destroying || c->_inBuild || !o.ActiveInHierarchy()) continue;
        if (!c->_created) {
            Create(*c);
        } else if (c->_enabled) {
            SetLive(*c, true);
        }
    }
}

void Engine::OnObjectDeactivated(GameObject& o) {
    const std::uint64_t frees = _frees;
    const SmallSnapshot<Component*> comps(o._components, [](const auto& p) { return p.get(); });
    for (Component* c : comps) {
        if (!StillHas(o, c, frees) || !c->_created) continue;
        SetLive(*c, false);
        _routines->StopAll(*c);
    }
}

// ---------------------------------------------------------------------------------------
// Destruction

void Engine::Destroy(GameObject& object, float delay) {
    if (object._destroying) return;
    // A delayed target is not marked yet, so it goes on as usual and can still be destroyed
    // sooner. A zero or negative delay queues it now.
    if (delay > 0.0f) {
        _delayedDestroys.push_back({Ref<GameObject>(&object), {}, delay});
        return;
    }
    // The whole subtree is marked at once and gets no further stage calls, but only the top object
    // is queued, since RunDestroyCalls walks down from it.
    MarkDestroying(object);
    _destroyObjects.push_back(&object);
}

void Engine::Destroy(Component& component, float delay) {
    if (component._destroying) return;
    if (delay > 0.0f) {
        _delayedDestroys.push_back({{}, Ref<Component>(&component), delay});
        return;
    }
    component._destroying = true;
    if (InLayout(component.gameObject())) TouchLayoutShape();
    _destroyComponents.push_back(&component);
}

void Engine::MarkDestroying(GameObject& o) {
    if (InLayout(o)) TouchLayoutShape();
    o._destroying = true;
    for (const auto& c : o._components) c->_destroying = true;
    for (Transform* child : o.transform().Children()) MarkDestroying(child->gameObject());
}

void Engine::RunDestroyCall(Component& c) {
    if (c._destroyCalled) return;
    c._destroyCalled = true;
    if (c._live) {
        c._live = false;
        MarkLiveInStageLists(c);
        c.OnDisabled();
    }
    _routines->StopAll(c);
    if (c._created) c.OnDestroyed();
}

void Engine::RunDestroyCalls(GameObject& o) {
    // Walked by index with the size read each time, because a destroy call may add components or
    // children and so move the vector's storage.
    for (std::size_t i = 0; i < o._components.size(); ++i) RunDestroyCall(*o._components[i]);
    for (std::size_t i = 0; i < o.transform().Children().size(); ++i)
        RunDestroyCalls(o.transform().Children()[i]->gameObject());
}

void Engine::ProcessDestruction() {
    // What was left to turn is turned while it is all still there.
    _turnsAfterFrameCalls.Apply();
    const bool outer = _freeingDestroyed;  // reached again from a destroy call, the outer one goes on after
    _freeingDestroyed = true;
    std::vector<GameObject*> objects;
    std::vector<Component*> components;
    // Phase 1: every destroy call, while everything still exists. Destroy calls may destroy more.
    while (!_destroyObjects.empty() || !_destroyComponents.empty()) {
        auto objs = std::move(_destroyObjects);
        auto comps = std::move(_destroyComponents);
        _destroyObjects.clear();
        _destroyComponents.clear();
        for (GameObject* o : objs) RunDestroyCalls(*o);
        for (Component* c : comps) RunDestroyCall(*c);
        Append(objects, objs);
        Append(components, comps);
    }
    if (!objects.empty() || !components.empty()) FreeDestroyed(objects, components);
    // The lists to destroy keep their room for the next frame's, unless others were made meanwhile.
    KeepRoom(_destroyObjects, objects);
    KeepRoom(_destroyComponents, components);
    _freeingDestroyed = outer;
}

// Phase 2 of destruction: the memory is freed. Every step costs what was destroyed (and the
// siblings of destroyed children), not what exists.
void Engine::FreeDestroyed(const std::vector<GameObject*>& objects, const std::vector<Component*>& components) {
    ++_frees;
    // Destroyed objects with their descendants, each once, parents before children.
    std::vector<GameObject*> dying = std::move(_spareDying);
    dying.clear();
    for (GameObject* o : objects) {
        if (o->_freeing) continue;
        o->Walk(true, [&](const GameObject& visited) {
            auto& g = const_cast<GameObject&>(visited);
            if (!g._freeing) {
                g._freeing = true;
                dying.push_back(&g);
            }
            return true;
        });
    }
    bool awaitingDropped = false;
    auto release = [&](Component& c) {
        c._freeing = true;
        awaitingDropped = awaitingDropped || c._awaitingFirstFrame;
        c._awaitingFirstFrame = false;
        if (c._dormantSlot >= 0) {
            const auto slot = static_cast<std::size_t>(c._dormantSlot);
            _dormant[slot] = _dormant.back();
            _dormant[slot]->_dormantSlot = c._dormantSlot;
            _dormant.pop_back();
            c._dormantSlot = -1;
        }
        LeaveStageLists(c);
    };
    // Components destroyed on their own (those of dying objects go with their objects).
    std::vector<Component*> alone;
    for (Component* c : components) {
        if (c->_object->_freeing) continue;
        release(*c);
        alone.push_back(c);
        if (InLayout(*c->_object)) TouchLayoutShape();
    }
    for (GameObject* g : dying) {
        if (InLayout(*g)) TouchLayoutShape();
        for (const auto& c : g->_components) release(*c);
        if (g->_touchedSlot >= 0) _touchedPlacements[static_cast<std::size_t>(g->_touchedSlot)] = nullptr;
    }
    if (awaitingDropped) std::erase_if(_awaitingFirstFrame, [](Component* c) { return c->_freeing; });
    for (Component* c : alone)
        std::erase_if(c->_object->_components, [&](const std::unique_ptr<Component>& p) { return p.get() == c; });

    // Out of the hierarchy: roots leave their scene's root list, children their surviving
    // parent's children (one pass per parent).
    std::vector<Transform*> parents;
    for (GameObject* g : dying) {
        Transform* parent = g->transform().Parent();
        if (!parent) {
            g->_scene->RemoveRoot(g->transform());
        } else if (!parent->gameObject()._freeing) {
            parents.push_back(parent);
        }
    }
    std::sort(parents.begin(), parents.end());
    parents.erase(std::unique(parents.begin(), parents.end()), parents.end());
    for (Transform* parent : parents)
        std::erase_if(parent->_children, [](Transform* child) { return child->gameObject()._freeing; });

    // The memory goes last, in the order the objects were destroyed.
    std::vector<std::unique_ptr<GameObject>> freed = std::move(_spareFreed);
    freed.clear();
    freed.reserve(dying.size());
    for (GameObject* g : dying)
        if (auto owned = g->_scene->Disown(*g)) freed.push_back(std::move(owned));
    freed.clear();
    KeepRoom(_spareFreed, freed);
    KeepRoom(_spareDying, dying);
    TouchPlacements();
}

namespace {
// A layout moved this often between two looks is worked out again as a whole.
constexpr std::size_t kMostLayoutMoves = 32;
}  // namespace

void Engine::TouchLayout(GameObject& o) {
    if (!LaidOut(o)) return;
    if (_layoutMoves.size() >= kMostLayoutMoves) {
        TouchLayoutShape();
        return;
    }
    _layoutMoves.push_back(&o);
}

void Engine::TouchPlacement(Transform& t) {
    ++_placementEpoch;
    TouchLayout(t.gameObject());
    // The physics world, the list's reader, has nothing to follow beneath it.
    if (t._touched || t.gameObject().PhysicsPartsBeneath() == 0) return;
    t._touched = true;
    // Its next query looks the object's parts up in their record: asked for now, the record is
    // at hand by then (a hint only; an object without a record of its own asks for nothing).
    __builtin_prefetch(t.gameObject().PhysicsRecord());
    t.gameObject()._touchedSlot = static_cast<long>(_touchedPlacements.size());
    _touchedPlacements.push_back(&t);
}

void Engine::TakeTouchedPlacements(std::vector<Transform*>& out) {
    out.clear();
    // The swap also gives the caller's emptied buffer to the next round, so its capacity is
    // reused.
    out.swap(_touchedPlacements);
    std::erase(out, nullptr);  // freed since they were touched
    for (Transform* t : out) {
        t->_touched = false;
        // A stale slot would make FreeDestroyed null another placement's entry in the new list.
        t->gameObject()._touchedSlot = -1;
    }
}

void Engine::CompactStageLists() {
    for (std::size_t stage = 0; stage < kFrameStageCount; ++stage) {
        if (!_stageListHoles[stage]) continue;
        auto& list = _stageLists[stage];
        std::erase_if(list, [](const StageEntry& e) { return e.component == nullptr; });
        for (std::size_t i = 0; i < list.size(); ++i) list[i].component->_stageSlots[stage] = static_cast<long>(i);
        _stageListHoles[stage] = false;
    }
}

// ---------------------------------------------------------------------------------------
// The frame

void Engine::RunFirstFrameCalls() {
    // Components waiting for their first frame, in the order they first went live. Those that
    // are not live at the moment keep waiting, aside until they are live again (a pool's
    // objects may wait a whole run).
    const std::size_t count = _awaitingFirstFrame.size();
    std::size_t kept = 0;
    _walkingFirstFrames = true;
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = _awaitingFirstFrame[i];
        if (c->_live && !c->_destroying && !c->_started) {
            c->_started = true;
            c->_awaitingFirstFrame = false;
            c->OnFirstFrame();  // may add components to the end of the list
        } else if (!c->_started && c->_live) {
            _awaitingFirstFrame[kept++] = c;  // destroying: it goes at the end of the frame
        } else if (!c->_started) {
            c->_awaitingFirstFrame = false;
            c->_dormantSlot = static_cast<long>(_dormant.size());
            _dormant.push_back(c);
        } else {
            c->_awaitingFirstFrame = false;
        }
    }
    _walkingFirstFrames = false;
    _awaitingFirstFrame.erase(_awaitingFirstFrame.begin() + static_cast<long>(kept),
                              _awaitingFirstFrame.begin() + static_cast<long>(count));
    if (_awaitingOutOfOrder) {
        _awaitingOutOfOrder = false;
        std::stable_sort(_awaitingFirstFrame.begin(), _awaitingFirstFrame.end(),
                         [](const Component* a, const Component* b) { return a->_liveOrder < b->_liveOrder; });
    }
}

// A component waiting aside is live again: it takes its place among those waiting, by the order
// in which it first went live.
void Engine::Awaken(Component& c) {
    const auto slot = static_cast<std::size_t>(c._dormantSlot);
    _dormant[slot] = _dormant.back();
    _dormant[slot]->_dormantSlot = c._dormantSlot;
    _dormant.pop_back();
    c._dormantSlot = -1;
    c._awaitingFirstFrame = true;
    if (_walkingFirstFrames) {
        // The walk goes on over the list as it was: put in order after it.
        _awaitingOutOfOrder = true;
        _awaitingFirstFrame.push_back(&c);
        return;
    }
    const auto at = std::upper_bound(_awaitingFirstFrame.begin(), _awaitingFirstFrame.end(), c._liveOrder,
                                     [](std::uint64_t order, const Component* x) { return order < x->_liveOrder; });
    _awaitingFirstFrame.insert(at, &c);
}

namespace {
// How far ahead of the call a stage walk asks for the components it comes to, and half as far,
// for their placements: each call is short and lands on its own cold memory, which the calls
// between then and its turn leave time to bring.
constexpr std::size_t kStageLookAhead = 4;
constexpr std::size_t kPlacementLookAhead = kStageLookAhead / 2;
}  // namespace

template <class F>
void Engine::ForLive(FrameStage stage, F&& call) {
    // Components that go live during the stage join its list and wait for the next one.
    auto& list = _stageLists[static_cast<std::size_t>(stage)];
    const std::size_t count = list.size();
    for (std::size_t i = 0; i < count; ++i) {
        // Hints only. Nothing is freed before the end of the frame (a hole reads as null and asks
        // for nothing), and a placement is asked for only through a component already asked for.
        if (i + kStageLookAhead < count && list[i + kStageLookAhead].live)
            __builtin_prefetch(list[i + kStageLookAhead].component);
        if (i + kPlacementLookAhead < count && list[i + kPlacementLookAhead].live)
            if (const Component* ahead = list[i + kPlacementLookAhead].component) __builtin_prefetch(ahead->_transform);
        if (!list[i].live) continue;
        Component* c = list[i].component;
        if (c && c->_started && !c->_destroying) call(*c);
    }
}

void Engine::BeginFrame() { _inFrame = true; }

void Engine::TakeTimes(float realDeltaTime) { _time.BeginFrame(realDeltaTime); }

bool Engine::BeginPhysicsStep() {
    if (!_time.TakePhysicsStep()) return false;
    // Stays set after this method returns, so it also covers the caller's stepping of the physics
    // world.
    _time.SetInPhysicsStep(true);
    RunFirstFrameCalls();
    ForLive(FrameStage::PhysicsStep, [](Component& c) { c.OnPhysicsStep(); });
    return true;
}

void Engine::EndPhysicsStep() { _time.SetInPhysicsStep(false); }

void Engine::RunFrameCalls() {
    RunFirstFrameCalls();
    ForLive(FrameStage::Frame, [](Component& c) { c.OnFrame(); });
    _turnsAfterFrameCalls.Apply();
}

void Engine::RunRoutines() { _routines->Update(); }

void Engine::RunLateFrameCalls() {
    ForLive(FrameStage::LateFrame, [](Component& c) { c.OnLateFrame(); });
}

void Engine::EndFrame() {
    // Delayed destroys fall due on scaled time.
    if (!_delayedDestroys.empty()) {
        const float dt = _time.DeltaTime();
        std::vector<DelayedDestroy>& due = _delayedDue;
        due.swap(_delayedDestroys);
        for (auto& d : due) {
            d.remaining -= dt;
            if (d.remaining > 0.0f) {
                _delayedDestroys.push_back(std::move(d));
                continue;
            }
            if (GameObject* o = d.object.Get()) Destroy(*o);
            if (Component* c = d.component.Get()) Destroy(*c);
        }
        due.clear();
    }
    ProcessDestruction();
    if (_hasPendingScene) {
        _hasPendingScene = false;
        SwitchScene(_pendingScene);
    }
    CompactStageLists();
    _inFrame = false;
}

}  // namespace engine
