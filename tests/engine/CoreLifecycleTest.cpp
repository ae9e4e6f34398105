#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Routines.h"
#include "engine/physics/SphereCollider.h"

using namespace engine;
using enginetest::EngineFixture;

namespace {

// Records every lifecycle call into a shared journal.
struct Probe : Component {
    // The sink is not owned and must outlive the component. The tag goes in front of each entry,
    // so "a." gives "a.frame" and several probes can share one journal.
    explicit Probe(std::vector<std::string>* sink, std::string name = "")
        : journal(sink), tag(std::move(name)) {}
    void Log(const char* what) { journal->push_back(tag + what); }
    void Inject(Container&) override { Log("inject"); }
    void OnCreate() override { Log("create"); }
    void OnEnabled() override { Log("enable"); }
    void OnDisabled() override { Log("disable"); }
    void OnFirstFrame() override { Log("first"); }
    void OnFrame() override { Log("frame"); }
    void OnPhysicsStep() override { Log("physics"); }
    void OnLateFrame() override { Log("late"); }
    void OnDestroyed() override { Log("destroy"); }
    std::vector<std::string>* journal;
    std::string tag;
};

using Journal = std::vector<std::string>;

}  // namespace

TEST(CoreLifecycle, FrameCallsRunInTheDocumentedOrder) {
    Journal j;  // outlives the engine, whose teardown still reports
    EngineFixture f;
    f.Make("a").AddComponent<Probe>(&j);
    // Creation and enabling have run by the time AddComponent returns; the first-frame call waits
    // for the next frame.
    EXPECT_EQ(j, (Journal{"create", "enable"}));  // no injection for a plain runtime add
    j.clear();
    // A frame of 0.02 s covers exactly one fixed step, so "physics" appears once.
    f.Frames(1, 0.02f);
    EXPECT_EQ(j, (Journal{"first", "physics", "frame", "late"}));
    j.clear();
    f.Frames(1, 0.02f);
    EXPECT_EQ(j, (Journal{"physics", "frame", "late"}));
}

TEST(CoreLifecycle, SceneLoadInjectsEverythingBeforeAnyCreationCall) {
    Journal j;
    Runtime runtime(enginetest::HeadlessOptions());
    Engine& engine = runtime.GetEngine();
    engine.RegisterScene("S", [&](Scene& s) {
        s.CreateObject("a").AddComponent<Probe>(&j, "a.");
        GameObject& hidden = s.CreateObject("b");
        hidden.AddComponent<Probe>(&j, "b.");
        hidden.SetActive(false);
        s.CreateObject("c").AddComponent<Probe>(&j, "c.");
    });
    engine.LoadSceneNow("S");
    // Injection is a full pass over the scene, inactive objects included. Creation is a second
    // pass that handles each active object completely, create then enable, before moving to the
    // next, so b has only its injection so far.
    EXPECT_EQ(j, (Journal{"a.inject", "b.inject", "c.inject", "a.create", "a.enable", "c.create", "c.enable"}));
    j.clear();
    // The inactive one comes to life when it is first activated.
    engine.ActiveScene().Find("a");
    GameObject* b = nullptr;
    // Find sees active objects only, so the inactive b has to be picked out of the root list.
    for (Transform* r : engine.ActiveScene().Roots())
        if (r->gameObject().GetName() == "b") b = &r->gameObject();
    ASSERT_NE(b, nullptr);
    b->SetActive(true);
    // There is no second "b.inject": the injection done at load time still counts when the object
    // is activated later.
    EXPECT_EQ(j, (Journal{"b.create", "b.enable"}));
}

TEST(CoreLifecycle, InactiveObjectsAndDisabledComponentsGetNoFrameCalls) {
    Journal j;  // outlives the engine, whose teardown still reports
    EngineFixture f;
    GameObject& parent = f.Make("parent");
    GameObject& child = f.Make("child", &parent.transform());
    auto& probe = child.AddComponent<Probe>(&j);
    // Uses up the first-frame call, so that "first" cannot turn up in the comparisons below.
    f.Frames(1);
    j.clear();

    parent.SetActive(false);
    EXPECT_FALSE(child.ActiveInHierarchy());
    // Deactivating the parent disables the child's component at once, without a frame in between,
    // although the child's own active flag was not touched.
    EXPECT_EQ(j, (Journal{"disable"}));
    j.clear();
    f.Frames(2);
    EXPECT_TRUE(j.empty());

    parent.SetActive(true);
    probe.SetEnabled(false);
    // Drops the "enable" from reactivating the parent and the "disable" from switching the probe
    // off.
    j.clear();
    f.Frames(1);
    EXPECT_TRUE(j.empty());
    probe.SetEnabled(true);
    f.Frames(1);
    // "enable" comes from SetEnabled itself and the rest from the frame. "first" is missing
    // because that call already ran before the component was disabled.
    EXPECT_EQ(j, (Journal{"enable", "physics", "frame", "late"}));
}

namespace {
// A probe that, the first time it is disabled, adds another probe to its own object.
struct AddsOnDisable : Probe {
    using Probe::Probe;
    void OnDisabled() override {
        Probe::OnDisabled();
        if (!added) gameObject().AddComponent<Probe>(journal, std::string("added."));
        added = true;
    }
    bool added = false;
};
}  // namespace

TEST(CoreLifecycle, ActivationCallsTheComponentsAndChildrenThereWereWhenItBegan) {
    // Few and many: the list a pass walks is kept beside the object or on the heap.
    for (const int count : {1, 8, 9, 20}) {
        SCOPED_TRACE(count);
        Journal j;
        EngineFixture f;
        GameObject& parent = f.Make("parent");
        Journal disabled;
        Journal enabled;
        parent.AddComponent<AddsOnDisable>(&j, "first.");
        for (int i = 1; i < count; ++i) parent.AddComponent<Probe>(&j, "c" + std::to_string(i) + ".");
        for (int i = 0; i < count; ++i)
            f.Make("child", &parent.transform()).AddComponent<Probe>(&j, "k" + std::to_string(i) + ".");
        disabled.push_back("first.disable");
        for (int i = 1; i < count; ++i) disabled.push_back("c" + std::to_string(i) + ".disable");
        for (int i = 0; i < count; ++i) disabled.push_back("k" + std::to_string(i) + ".disable");
        enabled.push_back("first.enable");
        for (int i = 1; i < count; ++i) enabled.push_back("c" + std::to_string(i) + ".enable");
        enabled.push_back("added.create");
        enabled.push_back("added.enable");
        for (int i = 0; i < count; ++i) enabled.push_back("k" + std::to_string(i) + ".enable");
        j.clear();

        // The probe added while the object goes out is not disabled by that pass: it never was live.
        parent.SetActive(false);
        EXPECT_EQ(j, disabled);
        j.clear();
        // Back in, it is created in its place, after those that were there before it.
        parent.SetActive(true);
        EXPECT_EQ(j, enabled);
    }
}

TEST(CoreLifecycle, PausedFramesRunFrameCallsButNoPhysicsSteps) {
    Journal j;  // outlives the engine, whose teardown still reports
    EngineFixture f;
    f.Make("a").AddComponent<Probe>(&j);
    f.Frames(1);
    j.clear();
    f.engine.GetTime().SetTimeScale(0.0f);
    f.Frames(3);
    // Scaled time stands still, so no fixed step falls due, while each of the three frames still
    // makes its frame and late calls.
    EXPECT_EQ(j, (Journal{"frame", "late", "frame", "late", "frame", "late"}));
    EXPECT_FLOAT_EQ(f.engine.GetTime().DeltaTime(), 0.0f);
    // A frame lasts 0.02 s when no length is given, and the unscaled clock keeps that value during
    // a pause.
    EXPECT_FLOAT_EQ(f.engine.GetTime().UnscaledDeltaTime(), 0.02f);
}

TEST(CoreTime, ClocksScaleAndPhysicsStepsFollowScaledTime) {
    EngineFixture f;
    Time& t = f.engine.GetTime();
    const float start = t.TimeSinceStart();
    int steps = 0;
    struct Counter : Component {
        int* n;
        explicit Counter(int* count) : n(count) {}
        void OnPhysicsStep() override { ++*n; }
    };
    f.Make("c").AddComponent<Counter>(&steps);
    f.Frames(10, 0.01f);  // 0.1 s of play: five fixed steps of 0.02 s
    EXPECT_EQ(steps, 5);
    EXPECT_NEAR(t.TimeSinceStart() - start, 0.1f, 1e-5f);

    t.SetTimeScale(0.5f);
    EXPECT_FLOAT_EQ(t.TimeScale(), 0.5f);
    // 0.04 s at half speed is 0.02 s of scaled time, which is one more fixed step: 5 becomes 6.
    f.Frames(1, 0.04f);
    EXPECT_FLOAT_EQ(t.DeltaTime(), 0.02f);
    EXPECT_EQ(steps, 6);

    // A change of the time scale inside a frame applies from the next frame on.
    struct Pauser : Component {
        void OnFrame() override { GetEngine().GetTime().SetTimeScale(0.0f); }
    };
    t.SetTimeScale(1.0f);
    f.Make("p").AddComponent<Pauser>();
    f.Frames(1, 0.02f);
    // The scale was already set to zero during this frame, but its delta was fixed before that;
    // the next frame is the first to read 0.
    EXPECT_FLOAT_EQ(t.DeltaTime(), 0.02f);
    f.Frames(1, 0.02f);
    EXPECT_FLOAT_EQ(t.DeltaTime(), 0.0f);
}

TEST(CoreTime, TimeScaleOutlivesSceneLoads) {
    EngineFixture f;
    f.engine.RegisterScene("Other", [](Scene&) {});
    f.engine.GetTime().SetTimeScale(0.0f);
    f.engine.LoadScene("Other");
    // LoadScene only asks for the load; the frame has to end before the active scene changes.
    f.Frames(1);
    EXPECT_EQ(f.engine.ActiveScene().Name(), "Other");
    EXPECT_FLOAT_EQ(f.engine.GetTime().TimeScale(), 0.0f);
}

TEST(CoreDestruction, DestroyCallsRunWhileEverythingStillExists) {
    Journal j;  // outlives the engine, whose teardown still reports
    EngineFixture f;
    // Reports through a weak handle whether its partner still exists when its own destroy call
    // runs.
    struct Watcher : Component {
        Ref<GameObject> other;
        Journal* j;
        explicit Watcher(Journal* sink) : j(sink) {}
        void OnDestroyed() override { j->push_back(other ? "other alive" : "other gone"); }
    };
    GameObject& a = f.Make("a");
    GameObject& b = f.Make("b");
    a.AddComponent<Watcher>(&j).other = &b;
    // The two watch each other, so if either were freed before both destroy calls had run, one
    // entry would read "other gone".
    b.AddComponent<Watcher>(&j).other = &a;
    Ref<GameObject> ra = &a;
    f.engine.Destroy(a);
    f.engine.Destroy(b);
    f.engine.Destroy(a);  // twice does nothing
    EXPECT_TRUE(ra) << "freed only at the end of the frame";
    f.Frames(1);
    // Exactly two entries also show that the repeated Destroy of a did not lead to a second
    // destroy call.
    EXPECT_EQ(j, (Journal{"other alive", "other alive"}));
    EXPECT_FALSE(ra);
    EXPECT_EQ(f.scene().ObjectCount(), 0u);
}

TEST(CoreDestruction, WeakHandlesReadAsNoneAfterDestructionOfObjectChildOrComponent) {
    Journal j;  // outlives the engine, whose teardown still reports
    EngineFixture f;
    GameObject& parent = f.Make("parent");
    GameObject& child = f.Make("child", &parent.transform());
    Probe& onChild = child.AddComponent<Probe>(&j);
    Probe& onParent = parent.AddComponent<Probe>(&j, "p.");
    Ref<GameObject> rc = &child;
    Ref<Probe> rp = &onChild;
    // The handles cover an object, a component by its own class, a component by its base class and
    // a transform, since all of them must notice the destruction.
    Ref<Component> rpp = &onParent;
    Ref<Transform> rt = &child.transform();

    // Destroying a component on its own leaves its object, that object's child and the child's
    // component alive.
    f.engine.Destroy(onParent);
    f.Frames(1);
    EXPECT_FALSE(rpp);
    EXPECT_EQ(parent.GetComponent<Probe>(), nullptr);
    EXPECT_TRUE(rc && rp && rt);

    // Destroying an object takes its whole subtree along, so the handles to the child, its probe
    // and its transform all go empty.
    f.engine.Destroy(parent);
    f.Frames(1);
    EXPECT_FALSE(rc);
    EXPECT_FALSE(rp);
    EXPECT_FALSE(rt);
    EXPECT_EQ(rp.Get(), nullptr);
}

TEST(CoreDestruction, HandlesToOneTargetStayTheSameTargetWhenItIsGoneAndNoNewTargetIsIt) {
    EngineFixture f;
    Ref<GameObject> first = &f.Make("a");
    const Ref<GameObject> again = first.Get();
    const Ref<GameObject> none, noneEither;
    EXPECT_TRUE(first.SameTarget(again));
    EXPECT_TRUE(none.SameTarget(noneEither));
    EXPECT_FALSE(first.SameTarget(none));
    EXPECT_FALSE(none.SameTarget(first));

    f.engine.Destroy(*first.Get());
    f.Frames(1);
    ASSERT_FALSE(first);
    EXPECT_TRUE(first.SameTarget(again));
    EXPECT_FALSE(first.SameTarget(none));
    // Objects made since, some of them where the freed one lay, are other targets.
    for (int i = 0; i < 8; ++i) {
        const Ref<GameObject> fresh = &f.Make("b");
        EXPECT_FALSE(fresh.SameTarget(first)) << i;
        EXPECT_FALSE(fresh.SameTarget(none)) << i;
    }
}

TEST(CoreDestruction, DelayedDestroyWaitsOnScaledTime) {
    EngineFixture f;
    Ref<GameObject> r = &f.Make("a");
    f.engine.Destroy(*r, 0.1f);
    // Four frames of 0.02 s make 0.08 s, still short of the 0.1 s delay. The ten paused frames add
    // nothing, and one more frame at full speed reaches it.
    f.Frames(4);
    EXPECT_TRUE(r);
    f.engine.GetTime().SetTimeScale(0.0f);
    f.Frames(10);
    EXPECT_TRUE(r);
    f.engine.GetTime().SetTimeScale(1.0f);
    f.Frames(1);
    EXPECT_FALSE(r);
}

TEST(CoreScenes, LoadHappensAtTheEndOfTheFrameAndKeptObjectsSurvive) {
    Journal j;  // outlives the engine, whose teardown still reports
    EngineFixture f;
    f.engine.RegisterScene("Next", [&](Scene& s) { s.CreateObject("fresh").AddComponent<Probe>(&j, "n."); });
    GameObject& kept = f.Make("kept");
    kept.AddComponent<Probe>(&j, "k.");
    // Without this the load would destroy the object along with the rest of the old scene.
    f.engine.KeepAcrossLoads(kept);
    GameObject& gone = f.Make("gone");
    gone.AddComponent<Probe>(&j, "g.");
    Ref<GameObject> rk = &kept, rg = &gone;
    f.Frames(1);
    j.clear();

    // Asks for the load from inside a frame call, while the engine is still going through the old
    // scene's components.
    struct Loader : Component {
        void OnFrame() override { GetEngine().LoadScene("Next"); }
    };
    f.Make("loader").AddComponent<Loader>();
    f.Frames(1);
    EXPECT_EQ(f.engine.ActiveScene().Name(), "Next");
    EXPECT_TRUE(rk);
    EXPECT_FALSE(rg);
    EXPECT_NE(f.engine.ActiveScene().Find("fresh"), nullptr);
    EXPECT_EQ(f.engine.ActiveScene().Find("gone"), nullptr);
    // The old scene's frame calls ran, then it was destroyed, then the new one was built.
    auto pos = [&](const std::string& s) { return std::find(j.begin(), j.end(), s) - j.begin(); };
    EXPECT_LT(pos("g.frame"), pos("g.destroy"));
    EXPECT_LT(pos("g.destroy"), pos("n.create"));
    // Neither the load nor anything before it destroyed the kept probe; its destroy call comes
    // only at teardown, after this check.
    EXPECT_EQ(std::count(j.begin(), j.end(), "k.destroy"), 0);
}

TEST(CoreScenes, UnknownSceneLogsAWarningAndStays) {
    EngineFixture f;
    f.engine.LoadScene("Nowhere");
    f.Frames(1);
    // The failed request leaves the fixture's own scene, "Test", active.
    EXPECT_EQ(f.engine.ActiveScene().Name(), "Test");
    EXPECT_TRUE(f.engine.GetLog().HasLine(LogLevel::Warning, "Scene 'Nowhere' is not registered"));
}

TEST(CoreLookups, ComponentsInHierarchyOrderWithOrWithoutInactive) {
    Journal j;  // outlives the engine, whose teardown still reports
    EngineFixture f;
    GameObject& root = f.Make("root");
    GameObject& a = f.Make("a", &root.transform());
    GameObject& a1 = f.Make("a1", &a.transform());
    GameObject& b = f.Make("b", &root.transform());
    auto& p0 = root.AddComponent<Probe>(&j, "root");
    auto& p1 = a.AddComponent<Probe>(&j, "a");
    auto& p2 = a1.AddComponent<Probe>(&j, "a1");
    auto& p3 = b.AddComponent<Probe>(&j, "b");
    auto& p4 = b.AddComponent<Probe>(&j, "b2");
    // Also hides a1, which is still active itself but sits below a.
    a.SetActive(false);

    // The order is depth first with parents ahead of their children: root, a, a1, then b. Two
    // components on one object come in the order they were added.
    EXPECT_EQ(root.GetComponentsInChildren<Probe>(true), (std::vector<Probe*>{&p0, &p1, &p2, &p3, &p4}));
    EXPECT_EQ(root.GetComponentsInChildren<Probe>(false), (std::vector<Probe*>{&p0, &p3, &p4}));
    EXPECT_EQ(b.GetComponent<Probe>(), &p3);
    // The object the search starts from gets no exception: a is inactive, so its own probe is
    // skipped as well.
    EXPECT_EQ(a.GetComponentInChildren<Probe>(false), nullptr);
    EXPECT_EQ(a.GetComponentInChildren<Probe>(true), &p1);
    EXPECT_EQ(f.scene().Find("a1"), nullptr) << "find sees active objects only";
    EXPECT_EQ(f.scene().Find("b"), &b);
}

TEST(CorePlacement, WorldAndLocalPlacementFollowTheParent) {
    EngineFixture f;
    GameObject& parent = f.Make("parent");
    GameObject& child = f.Make("child", &parent.transform());
    parent.transform().SetPosition({10, 0, 0});
    // A yaw of 90 degrees turns forward from +z to +x, so the child's local (0, 0, 1) lands at 10
    // + 1 = 11 on x and 0 on z.
    parent.transform().SetEulerAngles({0, 90, 0});
    child.transform().SetLocalPosition({0, 0, 1});  // one unit forward of the parent
    const glm::vec3 p = child.transform().Position();
    EXPECT_NEAR(p.x, 11.0f, 1e-5f);
    EXPECT_NEAR(p.z, 0.0f, 1e-5f);
    EXPECT_NEAR(child.transform().EulerAngles().y, 90.0f, 1e-3f);

    child.transform().SetParent(nullptr, true);  // keeps its world placement
    EXPECT_NEAR(child.transform().Position().x, 11.0f, 1e-5f);
    // With no parent, local and world rotation are the same, so the yaw inherited from the parent
    // must now be stored in the child itself.
    EXPECT_NEAR(child.transform().LocalEulerAngles().y, 90.0f, 1e-3f);

    child.transform().SetPosition({1, 2, 3});
    // Keeping the world placement means the local one is worked out again from the moved and
    // turned parent. The wider tolerance leaves room for rounding on the way there and back.
    child.transform().SetParent(&parent.transform(), true);
    const glm::vec3 back = child.transform().Position();
    EXPECT_NEAR(back.x, 1.0f, 1e-4f);
    EXPECT_NEAR(back.y, 2.0f, 1e-4f);
    EXPECT_NEAR(back.z, 3.0f, 1e-4f);
}

// ---------------------------------------------------------------------------------------
// Change events

TEST(CoreEvents, ListenersRunInOrderForEveryRaiseAndOwnedOnesNeverDangle) {
    std::vector<std::string> calls;
    ChangeEvent<int> ev;
    EngineFixture f;
    ev.AddListener([&](int v) { calls.push_back("a" + std::to_string(v)); });
    const ListenerId b = ev.AddListener([&](int v) { calls.push_back("b" + std::to_string(v)); });
    struct Owner : Component {};
    Owner& owner = f.Make("owner").AddComponent<Owner>();
    // Passing a component as owner ties the listener to its lifetime, so nobody has to remove it
    // by hand.
    ev.AddListener(owner, [&](int v) { calls.push_back("c" + std::to_string(v)); });

    ev.Invoke(1);
    ev.Invoke(1);  // same value: raised again
    EXPECT_EQ(calls, (std::vector<std::string>{"a1", "b1", "c1", "a1", "b1", "c1"}));

    calls.clear();
    ev.RemoveListener(b);
    f.engine.Destroy(owner.gameObject());
    f.Frames(1);
    ev.Invoke(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"a2"}));
    // Of three listeners, b was removed by its id and c went with its owner, which leaves only a.
    EXPECT_EQ(ev.ListenerCount(), 1u);

    ChangeEvent<> plain;
    int n = 0;
    // Captured by reference, because the id is known only after AddListener returns; the listener
    // reads it when it is raised.
    ListenerId self = 0;
    self = plain.AddListener([&] {
        ++n;
        plain.RemoveListener(self);  // removing itself while raised is safe
        plain.AddListener([&] { n += 10; });  // added during a raise: called from the next raise
    });
    plain.Invoke();
    // The first raise adds 1 and leaves the new listener for later. The second runs only that one,
    // giving 1 + 10 = 11; had the first stayed registered, n would be larger.
    EXPECT_EQ(n, 1);
    plain.Invoke();
    EXPECT_EQ(n, 11);
}

// The list's reader is the physics world: objects with no collider or body on or beneath them
// are left out of it.
TEST(CorePlacement, TouchedPlacementsAreHandedOverOnceAndNeverIncludeFreedObjects) {
    EngineFixture f;
    std::vector<Transform*> touched;
    GameObject& a = f.Make("a");
    GameObject& b = f.Make("b");
    GameObject& bare = f.Make("bare");
    GameObject& holder = f.Make("holder");
    a.AddComponent<SphereCollider>(0.5f);
    f.Make("held", &holder.transform()).AddComponent<SphereCollider>(0.5f);
    b.AddComponent<SphereCollider>(0.5f);
    f.engine.TakeTouchedPlacements(touched);  // whatever the set-up moved
    a.transform().SetPosition({1, 0, 0});
    bare.transform().SetPosition({1, 0, 0});
    a.transform().SetPosition({2, 0, 0});
    b.transform().SetLocalScale({2, 2, 2});
    holder.transform().SetPosition({0, 1, 0});
    f.engine.TakeTouchedPlacements(touched);
    EXPECT_EQ(touched, (std::vector<Transform*>{&a.transform(), &b.transform(), &holder.transform()}));
    // A holder that lets go of the object with the collider has nothing beneath it any more.
    holder.transform().Child(0).SetParent(nullptr);
    f.engine.TakeTouchedPlacements(touched);
    holder.transform().SetPosition({0, 2, 0});
    f.engine.TakeTouchedPlacements(touched);
    EXPECT_TRUE(touched.empty());
    f.engine.TakeTouchedPlacements(touched);
    EXPECT_TRUE(touched.empty());

    b.transform().SetPosition({3, 0, 0});
    f.engine.Destroy(b);
    f.Frames(1);
    f.engine.TakeTouchedPlacements(touched);
    EXPECT_TRUE(std::find(touched.begin(), touched.end(), nullptr) == touched.end());
    for (Transform* t : touched) EXPECT_EQ(t->gameObject().GetName(), "a");
}

TEST(CoreLifecycle, FirstFrameCallWaitsWhileDisabledAndNeverComesAfterDestruction) {
    Journal j;
    EngineFixture f;
    Probe& waits = f.Make("waits").AddComponent<Probe>(&j, "w.");
    // Disabled before any frame has run, so its first-frame call is still owed.
    waits.SetEnabled(false);
    Probe& gone = f.Make("gone").AddComponent<Probe>(&j, "g.");
    Probe& alone = f.Make("host").AddComponent<Probe>(&j, "c.");
    f.engine.Destroy(gone.gameObject());
    f.engine.Destroy(alone);  // a component destroyed on its own, its object staying
    j.clear();
    f.Frames(2);
    EXPECT_EQ(std::count(j.begin(), j.end(), "w.first"), 0);
    EXPECT_EQ(std::count(j.begin(), j.end(), "g.first"), 0);
    EXPECT_EQ(std::count(j.begin(), j.end(), "c.first"), 0);
    j.clear();
    waits.SetEnabled(true);
    f.Frames(1);
    // The owed call survived two frames of waiting and comes in the first frame after enabling,
    // ahead of that frame's other stages.
    EXPECT_EQ(j, (Journal{"w.enable", "w.first", "w.physics", "w.frame", "w.late"}));
}

// ---------------------------------------------------------------------------------------
// Stage lists: only components whose class overrides a stage's call take part in it, in the
// order they first went live.

namespace {

// Writes "<tag><stage>" for the stages its class overrides.
struct Tagged : Component {
    Tagged(Journal* sink, std::string name) : journal(sink), tag(std::move(name)) {}
    void Log(const char* what) { journal->push_back(tag + what); }
    Journal* journal;
    std::string tag;
};
struct FrameOnly : Tagged {
    using Tagged::Tagged;
    void OnFrame() override { Log("frame"); }
};
// Declares no override of its own; it must still get frame calls because it inherits one.
struct InheritsFrame : FrameOnly {
    using FrameOnly::FrameOnly;
};
struct LateOnly : Tagged {
    using Tagged::Tagged;
    void OnLateFrame() override { Log("late"); }
};
struct PhysicsOnly : Tagged {
    using Tagged::Tagged;
    void OnPhysicsStep() override { Log("physics"); }
};
class HiddenFrame : public Tagged {
public:
    using Tagged::Tagged;

private:
    void OnFrame() override { Log("frame"); }
};

// The journal without the lifecycle calls that are not per-frame stages.
Journal StageCalls(const Journal& j) {
    Journal out;
    // Entries start with a tag, so they are matched by their ending: "a.frame" is kept, while
    // "a.first" and "a.enable" are dropped.
    for (const std::string& line : j)
        if (line.ends_with("physics") || line.ends_with("frame") || line.ends_with("late")) out.push_back(line);
    return out;
}

}  // namespace

TEST(CoreStages, EachStageVisitsItsOverridersInFirstLiveOrder) {
    Journal j;
    EngineFixture f;
    struct Idle : Component {};
    f.Make("a").AddComponent<Probe>(&j, "a.");
    f.Make("idle").AddComponent<Idle>();
    f.Make("b").AddComponent<FrameOnly>(&j, "b.");
    f.Make("c").AddComponent<LateOnly>(&j, "c.");
    f.Make("d").AddComponent<InheritsFrame>(&j, "d.");
    f.Make("e").AddComponent<PhysicsOnly>(&j, "e.");
    f.Make("h").AddComponent<HiddenFrame>(&j, "h.");
    f.Make("z").AddComponent<Probe>(&j, "z.");
    j.clear();
    f.Frames(1, 0.02f);
    // Each stage runs through all its components before the next stage begins. Idle appears
    // nowhere, d takes part through its inherited override and h through its private one.
    EXPECT_EQ(StageCalls(j), (Journal{"a.physics", "e.physics", "z.physics",  //
                                      "a.frame", "b.frame", "d.frame", "h.frame", "z.frame",  //
                                      "a.late", "c.late", "z.late"}));
}

TEST(CoreStages, ClassesWithoutPerFrameCallsNeverWaitForAFirstFrame) {
    EngineFixture f;
    struct Idle : Component {};
    // Overrides only the first-frame call, which is enough to make it wait for a first frame.
    struct Starts : Component {
        void OnFirstFrame() override { started = true; }
        bool started = false;
    };
    // A pool: made live, then put away at once.
    for (int i = 0; i < 100; ++i) f.Make("pooled").AddComponent<Idle>().gameObject().SetActive(false);
    Starts& later = f.Make("later").AddComponent<Starts>();
    later.gameObject().SetActive(false);
    f.Frames(1);
    // The hundred idle components are not counted, as they have no call to wait for. Only the
    // inactive Starts component is still waiting.
    EXPECT_EQ(f.engine.AwaitingFirstFrameCount(), 1u);
    EXPECT_FALSE(later.started);

    later.gameObject().SetActive(true);
    f.Frames(1);
    EXPECT_TRUE(later.started);
    EXPECT_EQ(f.engine.AwaitingFirstFrameCount(), 0u);
}

// Components put away before their first frame wait aside, and the stages walk only those that
// are live; one that is live again gets its first-frame call in the order in which it first went
// live, also when a first-frame call wakes it.
TEST(CoreStages, PutAwayComponentsWaitAsideAndKeepTheirOrderWhenLiveAgain) {
    Journal j;
    EngineFixture f;
    struct Starts : Component {
        Starts(Journal* sink, std::string called) : journal(sink), name(std::move(called)) {}
        void OnFirstFrame() override {
            journal->push_back(name);
            if (wakes) wakes->SetActive(true);
        }
        void OnFrame() override {}
        Journal* journal;
        std::string name;
        GameObject* wakes = nullptr;
    };
    std::vector<Starts*> made;
    for (const char* name : {"a", "b", "c", "d"}) {
        made.push_back(&f.Make(name).AddComponent<Starts>(&j, name));
        made.back()->gameObject().SetActive(false);  // a pool's objects, put away at once
    }
    f.Frames(1);
    EXPECT_EQ(f.engine.AwaitingFirstFrameCount(), 4u);
    EXPECT_EQ(f.engine.WalkedForFirstFrames(), 0u);
    // d and b come back together: b first went live first.
    made[3]->gameObject().SetActive(true);
    made[1]->gameObject().SetActive(true);
    f.Frames(1);
    EXPECT_EQ(j, (Journal{"b", "d"}));
    // c's first-frame call wakes a; a goes after c in that walk or the next, never before it.
    Starts& e = f.Make("e").AddComponent<Starts>(&j, "e");
    e.wakes = &made[0]->gameObject();
    made[2]->gameObject().SetActive(true);
    j.clear();
    f.Frames(2);
    EXPECT_EQ(j, (Journal{"c", "e", "a"}));
    EXPECT_EQ(f.engine.AwaitingFirstFrameCount(), 0u);
    // One destroyed while it waits aside is forgotten.
    Starts& gone = f.Make("gone").AddComponent<Starts>(&j, "gone");
    gone.gameObject().SetActive(false);
    f.Frames(1);
    f.engine.Destroy(gone.gameObject());
    f.Frames(1);
    EXPECT_EQ(f.engine.AwaitingFirstFrameCount(), 0u);
}

TEST(CoreStages, ReEnabledAndReActivatedComponentsKeepTheirPlace) {
    Journal j;
    EngineFixture f;
    auto& a = f.Make("a").AddComponent<FrameOnly>(&j, "a.");
    GameObject& hostB = f.Make("b");
    hostB.AddComponent<FrameOnly>(&j, "b.");
    f.Make("c").AddComponent<FrameOnly>(&j, "c.");
    f.Frames(1);

    // One goes quiet through its own enabled flag, the other through its object, so both ways back
    // are covered.
    a.SetEnabled(false);
    hostB.SetActive(false);
    j.clear();
    f.Frames(1);
    EXPECT_EQ(j, (Journal{"c.frame"}));

    f.Make("d").AddComponent<FrameOnly>(&j, "d.");
    // They return in reverse order and after d was added, so a list that appended on return would
    // give c, d, b, a.
    hostB.SetActive(true);
    a.SetEnabled(true);
    j.clear();
    f.Frames(1);
    EXPECT_EQ(j, (Journal{"a.frame", "b.frame", "c.frame", "d.frame"}));
}

TEST(CoreStages, DestructionInTheMiddleOfAFrame) {
    Journal j;
    EngineFixture f;
    // Destroys a component further down the list, an object behind it, and adds a component.
    struct Killer : Component {
        Ref<Component> victim;
        Ref<GameObject> victimObject;
        Journal* journal = nullptr;
        bool armed = false;
        void OnFrame() override {
            if (!armed) return;
            // Disarmed first, so the destruction and the new object happen in one frame only.
            armed = false;
            if (Component* v = victim.Get()) GetEngine().Destroy(*v);
            if (GameObject* o = victimObject.Get()) GetEngine().Destroy(*o);
            gameObject().GetScene().CreateObject("late").AddComponent<Probe>(journal, "n.");
        }
    };
    f.Make("a").AddComponent<Probe>(&j, "a.");
    Killer& killer = f.Make("k").AddComponent<Killer>();
    killer.journal = &j;
    auto& b = f.Make("b").AddComponent<Probe>(&j, "b.");
    GameObject& c = f.Make("c");
    c.AddComponent<LateOnly>(&j, "c.");
    f.Make("d").AddComponent<Probe>(&j, "d.");
    killer.victim = &b;
    killer.victimObject = &c;
    Ref<Component> rb = &b;
    Ref<GameObject> rc = &c;
    // The killer is still unarmed here, so everyone gets past the first frame before the journal
    // is cleared.
    f.Frames(1, 0.02f);
    killer.armed = true;
    j.clear();

    // Physics runs ahead of the frame stage, so b still gets its step before the killer acts. c
    // has only a late call, which comes after its destruction, so it leaves no stage entry.
    f.Frames(1, 0.02f);
    // b and c get no more stage calls once destroyed; the new component waits for the next frame.
    EXPECT_EQ(StageCalls(j), (Journal{"a.physics", "b.physics", "d.physics", "a.frame", "d.frame", "a.late", "d.late"}));
    EXPECT_EQ(std::count(j.begin(), j.end(), "b.destroy"), 1);
    EXPECT_FALSE(rb);
    EXPECT_FALSE(rc);

    j.clear();
    f.Frames(1, 0.02f);
    // The component added in the middle of the last frame now takes part in every stage, at the
    // end of each list.
    EXPECT_EQ(StageCalls(j), (Journal{"a.physics", "d.physics", "n.physics", "a.frame", "d.frame", "n.frame",
                                      "a.late", "d.late", "n.late"}));
}

TEST(CoreScenes, RootsKeepTheirOrderThroughRemovals) {
    // Enough roots that removals close the holes in the middle of a destruction as well as on reads.
    constexpr int kRoots = 300;
    EngineFixture f;
    std::vector<GameObject*> made;
    // Every tenth root shares the name "dup", which the look-ups at the end rely on.
    for (int i = 0; i < kRoots; ++i) made.push_back(&f.Make(i % 10 == 0 ? "dup" : ("r" + std::to_string(i)).c_str()));
    std::vector<GameObject*> expected = made;
    auto rootsNow = [&] {
        std::vector<GameObject*> out;
        for (Transform* t : f.scene().Roots()) out.push_back(&t->gameObject());
        return out;
    };
    // The expected list has to be told of each root that leaves, in step with the engine.
    auto forget = [&](GameObject* o) { std::erase(expected, o); };

    // Destroyed over two frames, scattered and in runs: two thirds of the roots in the first.
    auto destroyWhere = [&](auto pick) {
        for (int i = 0; i < kRoots; ++i) {
            if (!pick(i)) continue;
            f.engine.Destroy(*made[static_cast<std::size_t>(i)]);
            forget(made[static_cast<std::size_t>(i)]);
        }
    };
    // Removes 100 roots with remainder 0 and 60 with remainder 1, so 160 of 300. Below 180 the
    // holes are pairs, above it single ones. The second pass takes the other 40 and leaves the 100
    // with remainder 2.
    destroyWhere([](int i) { return i % 3 == 0 || (i % 3 == 1 && i < 180); });
    f.Frames(1);
    EXPECT_EQ(rootsNow(), expected);
    destroyWhere([](int i) { return i % 3 == 1 && i >= 180; });
    f.Frames(1);
    EXPECT_EQ(rootsNow(), expected);

    // A root made a child leaves the list; made a root again it goes to the end.
    GameObject* moved = made[152];
    // 152, 155 and the 200 used further down all have remainder 2 when divided by 3, so they
    // survived both passes.
    moved->transform().SetParent(&made[155]->transform());
    forget(moved);
    EXPECT_EQ(rootsNow(), expected);
    moved->transform().SetParent(nullptr);
    expected.push_back(moved);
    EXPECT_EQ(rootsNow(), expected);
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(expected[i]->transform().SiblingIndex(), static_cast<int>(i));
    // A root kept across loads leaves this scene's list.
    f.engine.KeepAcrossLoads(*made[200]);
    forget(made[200]);
    EXPECT_EQ(rootsNow(), expected);
    // Every remaining object is a root again, so the object count equals the length of the list,
    // and the kept object no longer counts here.
    EXPECT_EQ(f.scene().ObjectCount(), expected.size());

    // Find gives the first surviving root of that name in order.
    auto firstDup = std::find_if(expected.begin(), expected.end(), [](GameObject* o) { return o->GetName() == "dup"; });
    ASSERT_NE(firstDup, expected.end());
    EXPECT_EQ(f.scene().Find("dup"), *firstDup);
    f.engine.Destroy(**firstDup);
    // Must be looked up before forget erases from the vector, since that invalidates firstDup.
    GameObject* nextDup = *std::find_if(firstDup + 1, expected.end(), [](GameObject* o) { return o->GetName() == "dup"; });
    forget(*firstDup);
    EXPECT_EQ(f.scene().Find("dup"), nextDup) << "an object being destroyed is not found";
    f.Frames(1);
    EXPECT_EQ(f.scene().Find("dup"), nextDup);
    EXPECT_EQ(rootsNow(), expected);
}

TEST(CoreScenes, DestroyedChildrenLeaveTheirSiblingsInOrder) {
    EngineFixture f;
    GameObject& parent = f.Make("parent");
    std::vector<GameObject*> kids;
    for (const char* name : {"k0", "k1", "k2", "k3", "k4"}) kids.push_back(&f.Make(name, &parent.transform()));
    GameObject& grandchild = f.Make("g", &kids[3]->transform());
    Ref<GameObject> rg = &grandchild;
    // A child destroyed before its own parent, and a grandchild that goes with its parent.
    f.engine.Destroy(*kids[1]);
    // Destroyed by its own call and again as part of k3's subtree; it must be freed just once.
    f.engine.Destroy(grandchild);
    f.engine.Destroy(*kids[3]);
    f.Frames(1);
    EXPECT_FALSE(rg);
    std::vector<std::string> names;
    for (Transform* t : parent.transform().Children()) names.push_back(t->gameObject().GetName());
    EXPECT_EQ(names, (std::vector<std::string>{"k0", "k2", "k4"}));
    // The parent and its three remaining children.
    EXPECT_EQ(f.scene().ObjectCount(), 4u);
    EXPECT_EQ(f.scene().Find("k4"), kids[4]);
}

TEST(CoreDestruction, DestructionIsPendingFromTheDestroyCallUntilTheMemoryIsFreed) {
    EngineFixture f;
    struct Reporter : Component {
        bool* pendingInDestroyCall;
        explicit Reporter(bool* sink) : pendingInDestroyCall(sink) {}
        // Reads the flag from inside the destroy call, when the component is marked but its memory
        // is not yet freed.
        void OnDestroyed() override { *pendingInDestroyCall = GetEngine().DestructionPending(); }
    };
    bool pendingInDestroyCall = false;
    GameObject& a = f.Make("a");
    a.AddComponent<Reporter>(&pendingInDestroyCall);
    Component& alone = f.Make("b").AddComponent<Reporter>(&pendingInDestroyCall);
    f.Frames(1);
    EXPECT_FALSE(f.engine.DestructionPending());
    f.engine.Destroy(a, 0.5f);
    EXPECT_FALSE(f.engine.DestructionPending()) << "a delayed destroy marks nothing yet";
    f.engine.Destroy(alone);
    EXPECT_TRUE(f.engine.DestructionPending());
    f.Frames(1);
    EXPECT_TRUE(pendingInDestroyCall);
    EXPECT_FALSE(f.engine.DestructionPending());
    // Reset so that the next true can only come from a's own destroy call.
    pendingInDestroyCall = false;
    // 30 frames of 0.02 s make 0.6 s, which is past the 0.5 s delay.
    f.Frames(30);  // the delay runs out: a goes
    EXPECT_TRUE(pendingInDestroyCall);
    EXPECT_FALSE(f.engine.DestructionPending());
    // Only the component was destroyed on b, so its object is the one left.
    EXPECT_EQ(f.scene().ObjectCount(), 1u);
}

namespace {
struct Marked {
    virtual ~Marked() = default;
};
struct Plain : Component {};
struct WithMark : Component, Marked {};
struct Base : Component {};
struct Derived : Base {};
// The interface behind another base, and twice in one class (by two ways), so that it sits at
// another place of the object each time.
struct Padding {
    virtual ~Padding() = default;
    long pad = 0;
};
struct MarkedLater : Component, Padding, Marked {};
struct LeftMark : Marked {};
struct RightMark : Padding, Marked {};
struct TwiceMarked : Component, LeftMark, RightMark {};
}  // namespace

// A look-up by class or by interface answers the same the first time a class is seen and every
// time after (the classes that are not one are remembered).
TEST(CoreLookup, ComponentsByClassAndByInterfaceAnswerTheSameEveryTime) {
    EngineFixture f;
    GameObject& plain = f.Make("plain");
    plain.AddComponent<Plain>();
    GameObject& marked = f.Make("marked");
    // Comes before the marked component, so the look-up has to pass over one that does not match.
    marked.AddComponent<Plain>();
    WithMark& mark = marked.AddComponent<WithMark>();
    GameObject& derived = f.Make("derived");
    Derived& probe = derived.AddComponent<Derived>();
    // The first round meets each class fresh; later rounds must give the same answers from what
    // was remembered.
    for (int round = 0; round < 3; ++round) {
        EXPECT_EQ(plain.GetComponent<Marked>(), nullptr) << round;
        // The Marked part lies inside WithMark, possibly at another address, so the cast gives the
        // pointer the look-up should return.
        EXPECT_EQ(marked.GetComponent<Marked>(), static_cast<Marked*>(&mark)) << round;
        EXPECT_EQ(marked.GetComponent<WithMark>(), &mark) << round;
        EXPECT_EQ(marked.GetComponents<Marked>().size(), 1u) << round;
        EXPECT_EQ(derived.GetComponent<Base>(), &probe) << round;
        EXPECT_EQ(derived.GetComponent<const Derived>(), &probe) << round;
        EXPECT_EQ(derived.GetComponent<Plain>(), nullptr) << round;
        // Every component is a Component, so the first in the object's list is the answer.
        EXPECT_EQ(plain.GetComponent<Component>(), plain.Components().front().get()) << round;
    }
}

// A pointer to an interface finds its whole component, and so its weak handle, wherever the
// interface sits in the class, and the same again once the class is known.
TEST(CoreLookup, InterfacesFindTheirComponentWhereverTheySit) {
    EngineFixture f;
    MarkedLater& later = f.Make("later").AddComponent<MarkedLater>();
    TwiceMarked& twice = f.Make("twice").AddComponent<TwiceMarked>();
    Plain& plain = f.Make("plain").AddComponent<Plain>();
    struct Case {
        const char* name;
        Marked* mark;
        Component* whole;
    };
    const Case cases[] = {
        {"behind another base", &later, &later},
        {"first of two", static_cast<LeftMark*>(&twice), &twice},
        {"second of two", static_cast<RightMark*>(&twice), &twice},
    };
    for (int round = 0; round < 2; ++round) {
        for (const Case& c : cases) {
            EXPECT_EQ(detail::KnownCast<Component>(c.mark), c.whole) << c.name << " " << round;
            EXPECT_EQ(detail::KnownCast<const Lifetime>(c.mark), static_cast<const Lifetime*>(c.whole))
                << c.name << " " << round;
            EXPECT_EQ(Ref<Marked>(c.mark).Get(), c.mark) << c.name << " " << round;
        }
        EXPECT_EQ(detail::KnownCast<Marked>(static_cast<Component*>(&plain)), nullptr) << round;
        EXPECT_EQ(detail::KnownCast<Marked>(static_cast<Component*>(&later)), static_cast<Marked*>(&later)) << round;
    }
    const Ref<Marked> kept(static_cast<Marked*>(static_cast<RightMark*>(&twice)));
    f.engine.Destroy(twice.gameObject());
    f.Frames(1);
    EXPECT_EQ(kept.Get(), nullptr);
}

namespace {

// A subsystem that, as it goes, looks for the engine's other subsystem.
struct Looker {
    Engine* engine;
    bool* sawWhenGoing;
    ~Looker();
};
struct Looked {
    int id;
};
Looker::~Looker() { *sawWhenGoing = engine->Find<Looked>() != nullptr; }

}  // namespace

TEST(CoreSubsystems, EachEngineFindsItsOwnNoneBeforeOneIsProvidedAndNoneOnceGone) {
    std::optional<Engine> first(std::in_place, 1, false);
    Engine second(2, false);
    EXPECT_EQ(first->Find<Looked>(), nullptr);
    Looked& mine = first->Provide(std::make_unique<Looked>(Looked{1}));
    EXPECT_EQ(first->Find<Looked>(), &mine);
    EXPECT_EQ(second.Find<Looked>(), nullptr) << "found on another engine";
    Looked& theirs = second.Provide(std::make_unique<Looked>(Looked{2}));
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(first->Find<Looked>(), &mine) << round;
        EXPECT_EQ(second.Find<Looked>(), &theirs) << round;
    }
    // Provided first, the looker goes last, after what it looks for.
    bool sawWhenGoing = true;
    first.reset();
    first.emplace(3, false);  // very likely where the last one stood
    first->Provide(std::make_unique<Looker>(Looker{&*first, &sawWhenGoing}));
    EXPECT_EQ(first->Find<Looked>(), nullptr) << "found what a gone engine had";
    Looked* again = &first->Provide(std::make_unique<Looked>(Looked{3}));
    EXPECT_EQ(first->Find<Looked>(), again);
    first.reset();
    EXPECT_FALSE(sawWhenGoing);
    EXPECT_EQ(second.Find<Looked>(), &theirs);
}
