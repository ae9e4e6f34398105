// The run scene's composition: the installer's bindings and the entry point's walk.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EntryPoint.h"
#include "GameFixture.h"
#include "Interfaces/IInitializable.h"

using gametest::RunFixture;
using gametest::TestPlayer;

namespace {

using Journal = std::vector<std::string>;

// Records its Init, and whether its injected fields were filled by then.
struct InitSpy : engine::Component, IInitializable {
    InitSpy(Journal* sink, std::string name) : journal(sink), tag(std::move(name)) {}
    void Inject(engine::Container&) override { injected = true; }
    void Init() override { journal->push_back(injected ? tag : tag + " (not injected)"); }
    Journal* journal;
    std::string tag;
    bool injected = false;
};

struct Plain : engine::Component {};

}  // namespace

TEST(SampleSceneInstaller, BindsEachServiceUnderItsDeclaredType) {
    RunFixture f;
    f.Load();
    engine::Container& c = f.engine.ActiveScene().GetContainer();
    EXPECT_EQ(c.BindingCount(), 17u);
    EXPECT_EQ(c.Resolve<SettingsManager>(), f.settings.Get());
    EXPECT_EQ(c.Resolve<engine::Joystick>(), f.joystick.Get());
    EXPECT_EQ(c.Resolve<CamerasDirector>(), f.cameras.Get());
    EXPECT_NE(c.Resolve<SoundDirector>(), nullptr);
    EXPECT_EQ(c.Resolve<InputManager>(), f.inputManager.Get());
    EXPECT_EQ(c.Resolve<VFXManager>(), f.vfxManager.Get());
    EXPECT_FALSE(c.IsBound<InputStatePlayerInGame>());  // reached through InputManager only
    EXPECT_EQ(c.Resolve<PlayerController>(), f.player.Get());
    EXPECT_FALSE(c.IsBound<TestPlayer>());  // the player is bound as PlayerController only
    EXPECT_EQ(c.Resolve<GameManager>(), f.gameManager.Get());
    EXPECT_EQ(c.Resolve<TimeManager>(), f.clocks.Get());
    EXPECT_EQ(c.Resolve<PlayerStats>(), f.stats.Get());
    EXPECT_EQ(c.Resolve<DeadUI>(), f.deadUI.Get());
    EXPECT_EQ(c.Resolve<SpawnManager>(), f.spawner.Get());
    EXPECT_EQ(c.Resolve<CrowdManager>(), f.crowd.Get());
    EXPECT_EQ(c.Resolve<MoneyManager>(), f.wallet.Get());
    EXPECT_NE(c.Resolve<ItemsManager>(), nullptr);
    EXPECT_NE(c.Resolve<LevelUpUI>(), nullptr);
    EXPECT_EQ(c.Resolve<ChestUI>(), f.chestUI.Get());
    // Every injected field of the scene found its service.
    EXPECT_EQ(gametest::WarningCount(f.log()), 0u);
}

TEST(EntryPoint, InitialisesTheListedObjectsOnceInListOrderBeforeTheFirstFrame) {
    Journal j;
    engine::Runtime runtime(gametest::Headless());
    engine::Engine& engine = runtime.GetEngine();
    engine.GetLog().StartCapture();
    engine.RegisterScene("S", [&](engine::Scene& s) {
        // The entry point comes first in the hierarchy, so it is created before the others.
        EntryPoint& entry = s.CreateObject("EntryPoint").AddComponent<EntryPoint>();
        engine::GameObject& a = s.CreateObject("A");
        a.AddComponent<InitSpy>(&j, "a");
        engine::GameObject& none = s.CreateObject("None");
        none.AddComponent<Plain>();
        engine::GameObject& parent = s.CreateObject("Parent");
        s.CreateObject("Child", &parent.transform()).AddComponent<InitSpy>(&j, "child");
        engine::GameObject& two = s.CreateObject("Two");
        two.AddComponent<Plain>();
        two.AddComponent<InitSpy>(&j, "two.first");
        two.AddComponent<InitSpy>(&j, "two.second");
        engine::GameObject& inactive = s.CreateObject("Inactive");
        inactive.AddComponent<InitSpy>(&j, "inactive");
        inactive.SetActive(false);
        entry._Initializables = {&a, &none, &parent, nullptr, &two, &a, &inactive};
    });
    engine.LoadSceneNow("S");

    // No implementer, or one only on a child: skipped. Two implementers: only the first.
    // Listed twice: twice. An inactive object's component is still initialised.
    EXPECT_EQ(j, (Journal{"a", "two.first", "a", "inactive"}));
    ASSERT_EQ(gametest::WarningCount(engine.GetLog()), 1u);
    EXPECT_TRUE(engine.GetLog().HasLine(engine::LogLevel::Warning, "EntryPoint: entry 3 names no object; skipped"));

    runtime.StepFrames(3, 0.02f);
    EXPECT_EQ(j.size(), 4u);  // walked only once
}

TEST(EntryPoint, AnEmptyListInitialisesNothing) {
    Journal j;
    engine::Runtime runtime(gametest::Headless());
    engine::Engine& engine = runtime.GetEngine();
    engine.GetLog().StartCapture();
    engine.RegisterScene("S", [&](engine::Scene& s) {
        s.CreateObject("EntryPoint").AddComponent<EntryPoint>();
        s.CreateObject("A").AddComponent<InitSpy>(&j, "a");
    });
    engine.LoadSceneNow("S");
    runtime.StepFrames(2, 0.02f);
    EXPECT_TRUE(j.empty());
    EXPECT_EQ(gametest::WarningCount(engine.GetLog()), 0u);
}
