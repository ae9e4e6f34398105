/*
 * Checks how a scene's container binds services and hands them to components. Each test builds a
 * headless runtime, loads a scene "S" and reads results from the active scene's container. On a
 * scene load, installers bind first, then consumers are injected, then active ones are created.
 * The other tests bind by hand after the load and look at instantiated templates and at instances
 * that are unbound or destroyed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineFixture.h"
#include "engine/container/ServiceField.h"
#include "engine/math/Math.h"

using namespace engine;

namespace {

struct ServiceA : Component {};
struct ServiceB : Component {};

struct Consumer : Component {
    Ref<ServiceA> a;
    ServiceB* b = nullptr;
    Container* container = nullptr;
    bool sawInjectionAtCreate = false;
    void Inject(Container& c) override {
        a = c.Resolve<ServiceA>();
        b = c.Resolve<ServiceB>();
        container = c.Resolve<Container>();
    }
    // Takes its snapshot at creation, so a value injected later could not turn the flag true.
    void OnCreate() override { sawInjectionAtCreate = a && b && container; }
};

struct SceneInstaller : Installer {
    ServiceA* _A = nullptr;
    ServiceB* _B = nullptr;
    std::vector<std::string>* journal = nullptr;
    // Both services and the journal must be set before this runs, as the journal pointer is used
    // unchecked.
    void InstallBindings(Container& c) override {
        journal->push_back("install");
        c.Bind<ServiceA>(_A);
        c.Bind<ServiceB>(_B);
    }
};

// Adds nothing to ServiceA; its separate type shows whether a binding follows the field's type or
// the instance's.
struct SpecialA : ServiceA {};

struct FieldInstaller : Installer {
    ServiceField<ServiceA> _A{this};
    ServiceField<ServiceB> _B{this};
    void InstallBindings(Container& c) override { BindServiceFields(c); }
};

}  // namespace

TEST(Container, ServiceFieldsBindTheirInstanceUnderTheFieldsOwnType) {
    Runtime runtime(enginetest::HeadlessOptions());
    Engine& engine = runtime.GetEngine();
    engine.GetLog().StartCapture();
    SpecialA* special = nullptr;
    Consumer* consumer = nullptr;
    engine.RegisterScene("S", [&](Scene& s) {
        special = &s.CreateObject("a").AddComponent<SpecialA>();
        consumer = &s.CreateObject("consumer").AddComponent<Consumer>();
        s.CreateObject("installer").AddComponent<FieldInstaller>()._A = special;  // _B stays empty
    });
    engine.LoadSceneNow("S");
    Container& c = engine.ActiveScene().GetContainer();
    // The field is declared for ServiceA, so the instance is found under that type and SpecialA
    // itself stays unbound.
    EXPECT_EQ(c.Resolve<ServiceA>(), special);
    EXPECT_FALSE(c.IsBound<SpecialA>());
    EXPECT_FALSE(c.IsBound<ServiceB>());
    EXPECT_EQ(consumer->a.Get(), special);
    // A service that is not bound leaves the consumer with null and does not stop the load.
    EXPECT_EQ(consumer->b, nullptr);
}

TEST(Container, SceneLoadBindsThenInjectsActiveAndInactiveBeforeCreation) {
    Runtime runtime(enginetest::HeadlessOptions());
    Engine& engine = runtime.GetEngine();
    std::vector<std::string> journal;
    Consumer* active = nullptr;
    Consumer* inactive = nullptr;
    engine.RegisterScene("S", [&](Scene& s) {
        // The consumer comes before the services and the installer in the hierarchy.
        active = &s.CreateObject("consumer").AddComponent<Consumer>();
        GameObject& hidden = s.CreateObject("hidden");
        inactive = &hidden.AddComponent<Consumer>();
        hidden.SetActive(false);
        auto& a = s.CreateObject("a").AddComponent<ServiceA>();
        auto& b = s.CreateObject("b").AddComponent<ServiceB>();
        auto& inst = s.CreateObject("installer").AddComponent<SceneInstaller>();
        // Setting these after AddComponent is early enough, because bindings are installed only
        // once the scene builder has returned.
        inst._A = &a;
        inst._B = &b;
        inst.journal = &journal;
    });
    engine.LoadSceneNow("S");
    EXPECT_EQ(journal, (std::vector<std::string>{"install"}));
    EXPECT_TRUE(active->sawInjectionAtCreate);
    EXPECT_TRUE(inactive->a) << "inactive objects are injected too";
    EXPECT_FALSE(inactive->IsCreated());
    // The container resolves to itself, although the installer never binds it.
    EXPECT_EQ(active->container, &engine.ActiveScene().GetContainer());
}

TEST(Container, InstantiateFillsInjectedFieldsAndRunsCreationBeforeReturning) {
    Runtime runtime(enginetest::HeadlessOptions());
    Engine& engine = runtime.GetEngine();
    engine.RegisterScene("S", [](Scene&) {});
    engine.LoadSceneNow("S");
    Scene& scene = engine.ActiveScene();
    Container& c = scene.GetContainer();
    auto& a = scene.CreateObject("a").AddComponent<ServiceA>();
    auto& b = scene.CreateObject("b").AddComponent<ServiceB>();
    // This scene has no installer, so the services must be bound before the template is
    // instantiated.
    c.Bind<ServiceA>(&a);
    c.Bind<ServiceB>(&b);

    Template tpl("Thing", [](Scene& s) -> GameObject& {
        GameObject& root = s.CreateObject("Thing");
        root.AddComponent<Consumer>();
        GameObject& child = s.CreateObject("Child", &root.transform());
        child.AddComponent<Consumer>();
        child.SetActive(false);
        return root;
    });
    GameObject& parent = scene.CreateObject("parent");
    parent.transform().SetPosition({5, 0, 0});
    Consumer* copy = c.InstantiateComponent<Consumer>(tpl, &parent.transform());
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->sawInjectionAtCreate);
    EXPECT_EQ(copy->a.Get(), &a);
    // The search starts at the object itself, so it returns the root's consumer; the inactive
    // child's is the second entry of the full list.
    Consumer* hiddenChild = copy->gameObject().GetComponentInChildren<Consumer>(true);
    auto all = copy->gameObject().GetComponentsInChildren<Consumer>(true);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_TRUE(all[1]->a);
    EXPECT_EQ(hiddenChild, copy);
    // The root sets no position of its own, so it takes x = 5 from its parent.
    EXPECT_NEAR(copy->transform().Position().x, 5.0f, 1e-6f);

    GameObject& placed = c.Instantiate(tpl, glm::vec3(1, 2, 3), math::EulerToQuat({0, 90, 0}));
    EXPECT_NEAR(placed.transform().Position().y, 2.0f, 1e-6f);
    EXPECT_NEAR(placed.transform().EulerAngles().y, 90.0f, 1e-3f);
}

TEST(Container, UnboundOrDestroyedInstancesResolveToNoneWithAWarning) {
    Runtime runtime(enginetest::HeadlessOptions());
    Engine& engine = runtime.GetEngine();
    engine.RegisterScene("S", [](Scene&) {});
    engine.LoadSceneNow("S");
    // Capture starts after the load, so only lines logged from here on are counted.
    engine.GetLog().StartCapture();
    Scene& scene = engine.ActiveScene();
    Container& c = scene.GetContainer();
    EXPECT_EQ(c.Resolve<ServiceA>(), nullptr);
    auto& a = scene.CreateObject("a").AddComponent<ServiceA>();
    c.Bind<ServiceA>(&a);
    EXPECT_EQ(c.Resolve<ServiceA>(), &a);
    engine.Destroy(a.gameObject());
    // Destruction is deferred; this step ends the frame and frees the object.
    runtime.Step(0.02f);
    EXPECT_EQ(c.Resolve<ServiceA>(), nullptr);
    // The unbound and the destroyed look-up account for the two lines.
    EXPECT_GE(engine.GetLog().Captured().size(), 2u);
}
