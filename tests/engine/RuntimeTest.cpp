// The frame loop: its stages in order, the app-wide services in every scene's container, and a
// teardown whose destroy calls still find every subsystem.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineFixture.h"
#include "engine/core/Component.h"
#include "engine/core/Random.h"
#include "engine/core/Routines.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Renderer.h"
#include "engine/services/AnalyticsClient.h"
#include "engine/services/PreferenceStore.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/InterfaceSystem.h"

using namespace engine;
using enginetest::EngineFixture;

namespace {

using Journal = std::vector<std::string>;

// Writes each of its frame calls, its routine's resumes and its tween's writes to a journal.
struct StageProbe : Component {
    explicit StageProbe(Journal* into) : journal(into) {}
    void OnFirstFrame() override {
        StartRoutine(Resumes());
        TweenSystem::Of(GetEngine())
            .Float([] { return 0.0f; }, [this](float) { journal->push_back("tween"); }, 1.0f, 10.0f);
    }
    void OnPhysicsStep() override { journal->push_back("physics"); }
    void OnFrame() override { journal->push_back("frame"); }
    void OnLateFrame() override { journal->push_back("late"); }
    Routine Resumes() {
        for (;;) {
            co_await NextFrame();
            journal->push_back("routine");
        }
    }
    Journal* journal;
};

// The app-wide services as its Inject receives them.
struct ServiceUser : Component {
    void Inject(Container& c) override {
        random = c.Resolve<Random>();
        prefs = c.Resolve<PreferenceStore>();
        analytics = c.Resolve<AnalyticsClient>();
    }
    Ref<Random> random;
    Ref<PreferenceStore> prefs;
    Ref<AnalyticsClient> analytics;
};

struct RandomInstaller : Installer {
    void InstallBindings(Container& c) override { c.Bind<Random>(&own); }
    Random own{7};
};

// Notes, in its destroy call, which subsystems are still there.
struct TeardownProbe : Component {
    explicit TeardownProbe(Journal* into) : journal(into) {}
    void OnDestroyed() override {
        Engine& e = GetEngine();
        const bool all = e.Find<TweenSystem>() && e.Find<PhysicsWorld>() && e.Find<Input>() &&
                         e.Find<Renderer>() && e.Find<InterfaceSystem>() && e.Find<PreferenceStore>() &&
                         e.Find<AnalyticsClient>();
        journal->push_back(all ? "destroyed with every subsystem" : "destroyed after a subsystem went");
        // Still usable, not just registered.
        (void)PhysicsWorld::Of(e).Raycast(glm::vec3(0.0f), glm::vec3(0.0f, -1.0f, 0.0f), 1.0f,
                                          kDefaultRaycastLayers);
        TweenSystem::Of(e).KillAll(false);
    }
    Journal* journal;
};

}  // namespace

TEST(Runtime, EachStageOfTheFrameRunsInItsPlace) {
    Journal j;  // outlives the runtime, whose teardown still runs the probe's calls
    EngineFixture f;
    f.runtime.AddHook(Runtime::Hook::Input, [&] { j.push_back("input"); });
    f.runtime.AddHook(Runtime::Hook::Interface, [&] { j.push_back("interface"); });
    f.runtime.AddHook(Runtime::Hook::Render, [&] { j.push_back("render"); });
    f.Make("probe").AddComponent<StageProbe>(&j);
    f.Frames(1, 0.02f);  // the first frame starts the routine and the tween
    j.clear();
    f.Frames(1, 0.02f);
    EXPECT_EQ(j, (Journal{"input", "physics", "interface", "frame", "routine", "tween", "late", "render"}));
    j.clear();
    f.engine.GetTime().SetTimeScale(0.0f);  // paused: no physics step, tweens on scaled time stand still
    f.Frames(1, 0.02f);
    EXPECT_EQ(j, (Journal{"input", "interface", "frame", "routine", "late", "render"}));
}

TEST(Runtime, AppWideServicesReachEverySceneThroughInjectionAndASceneBindingComesFirst) {
    EngineFixture f;
    Engine& engine = f.engine;
    engine.RegisterScene("Plain", [](Scene& s) { s.CreateObject("user").AddComponent<ServiceUser>(); });
    engine.RegisterScene("Own", [](Scene& s) {
        s.CreateObject("installer").AddComponent<RandomInstaller>();
        s.CreateObject("user").AddComponent<ServiceUser>();
    });
    auto user = [&] { return engine.ActiveScene().Find("user")->GetComponent<ServiceUser>(); };

    engine.LoadSceneNow("Plain");
    EXPECT_EQ(user()->random.Get(), &engine.GetRandom());
    EXPECT_EQ(user()->prefs.Get(), &f.runtime.GetPrefs());
    EXPECT_EQ(user()->analytics.Get(), &f.runtime.GetAnalytics());
    EXPECT_EQ(engine.ActiveScene().GetContainer().BindingCount(), 0u);  // they stay in the app's container

    engine.LoadSceneNow("Own");
    RandomInstaller* installer = engine.ActiveScene().Find("installer")->GetComponent<RandomInstaller>();
    EXPECT_EQ(user()->random.Get(), &installer->own);
    EXPECT_EQ(user()->prefs.Get(), &f.runtime.GetPrefs());

    // A replaced random source is what the next scene receives; the old one reads as none.
    engine.LoadSceneNow("Plain");
    Ref<Random> old = user()->random;
    engine.SetRandom(std::make_unique<Random>(3));
    EXPECT_FALSE(old);
    engine.LoadSceneNow("Plain");
    EXPECT_EQ(user()->random.Get(), &engine.GetRandom());
    for (const auto& line : engine.GetLog().Captured()) EXPECT_NE(line.level, LogLevel::Warning) << line.text;
}

TEST(Runtime, EveryDestroyCallOfTheTeardownRunsWhileEverySubsystemExists) {
    Journal j;
    {
        Runtime runtime(enginetest::HeadlessOptions());
        Engine& engine = runtime.GetEngine();
        engine.RegisterScene("S", [&](Scene& s) { s.CreateObject("scene").AddComponent<TeardownProbe>(&j); });
        engine.LoadSceneNow("S");
        GameObject& kept = engine.ActiveScene().CreateObject("kept");
        kept.AddComponent<TeardownProbe>(&j);
        engine.KeepAcrossLoads(kept);
        runtime.StepFrames(2);
    }
    EXPECT_EQ(j, (Journal{"destroyed with every subsystem", "destroyed with every subsystem"}));
}
