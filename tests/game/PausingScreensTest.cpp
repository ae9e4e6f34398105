// The pausing screens of the run scene as authored (the in-game menu, the settings panel, the
// level-up screen, the chest window): a press that begins at once on a screen that has just
// opened, or on a scene that has just loaded, picks nothing; and death is final for them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Chest/ChestUI.h"
#include "Inventory/Inventory.h"
#include "SceneFixture.h"
#include "UI/Suggestion.h"
#include "engine/services/PreferenceStore.h"
#include "engine/ui/Button.h"

using gametest::SceneFixture;

namespace {

// The real time it takes the character's body to tip over, and a little more.
constexpr int kFallFrames = 160;  // of 0.02 s

struct RunScreens : SceneFixture {
    RunScreens() {
        engine.LoadSceneNow(content::kRunScene);
        engine::Container& c = engine.ActiveScene().GetContainer();
        gameManager = c.Resolve<GameManager>();
        settings = c.Resolve<SettingsManager>();
        levelUp = c.Resolve<LevelUpUI>();
        chest = c.Resolve<ChestUI>();
        stats = c.Resolve<PlayerStats>();
        deadUI = c.Resolve<DeadUI>();
        PlayerController* player = c.Resolve<PlayerController>();
        health = player->PlayerHealthService();
        inventory = player->PlayerInventoryService();
        Frames(1);
    }
    bool Paused() { return engine.GetTime().TimeScale() == 0.0f; }
    std::size_t Held() {
        return inventory->Weapons().size() + inventory->Scrolls().size() + inventory->Artifacts().size();
    }

    engine::Ref<GameManager> gameManager;
    engine::Ref<SettingsManager> settings;
    engine::Ref<LevelUpUI> levelUp;
    engine::Ref<ChestUI> chest;
    engine::Ref<PlayerStats> stats;
    engine::Ref<DeadUI> deadUI;
    engine::Ref<PlayerHealth> health;
    engine::Ref<Inventory> inventory;
};

// One pausing screen: how the player opens it, whether it shows, the button a press lands on
// and what pressing it did.
struct Screen {
    const char* name;
    void (*open)(RunScreens&);
    bool (*shown)(RunScreens&);
    engine::Widget& (*button)(RunScreens&);
    bool (*pressed)(RunScreens&);
};

const Screen kScreens[] = {
    {"menu", [](RunScreens& f) { f.Tap(f.Button("ButtonMenu")); },
     [](RunScreens& f) { return f.Object("MenuPanel")->ActiveSelf(); },
     [](RunScreens& f) -> engine::Widget& { return f.Button("ButtonCloseMenu"); },
     [](RunScreens& f) { return !f.Object("MenuPanel")->ActiveSelf(); }},
    {"settings", [](RunScreens& f) { f.Tap(f.Button("ButtonSettings")); },
     [](RunScreens& f) { return f.settings->IsOpen(); },
     [](RunScreens& f) -> engine::Widget& { return f.Button("ButtonSave"); },
     [](RunScreens& f) { return !f.settings->IsOpen(); }},
    {"level-up", [](RunScreens& f) { f.stats->AddExp(121.0f); },
     [](RunScreens& f) { return f.levelUp->IsOpen(); },
     [](RunScreens& f) -> engine::Widget& {
         return *f.levelUp->Cards().front()->gameObject().GetComponent<engine::Button>();
     },
     [](RunScreens& f) { return !f.levelUp->IsOpen(); }},
    {"chest", [](RunScreens& f) { f.chest->ShowChestUI(); }, [](RunScreens& f) { return f.chest->IsOpen(); },
     [](RunScreens& f) -> engine::Widget& { return *f.chest->_ButtonOpen->GetComponent<engine::Button>(); },
     [](RunScreens& f) { return !f.chest->_ButtonOpen->ActiveSelf(); }},
};

}  // namespace

TEST(PressGuard, APressAtOnceOnAPausingScreenThatHasJustOpenedPicksNothing) {
    for (const Screen& screen : kScreens) {
        SCOPED_TRACE(screen.name);
        RunScreens f;
        f.PassPressGuard();  // the scene's own
        screen.open(f);
        ASSERT_TRUE(screen.shown(f));
        const glm::vec2 at = f.Centre(screen.button(f));
        f.TapAtOnce(at);  // begins on the next frame, 0.02 s later
        EXPECT_TRUE(screen.shown(f));
        EXPECT_FALSE(screen.pressed(f));
        f.Frames(4);
        f.TapAtOnce(at);  // 0.14 s: a second click of the same hand
        EXPECT_FALSE(screen.pressed(f));
        EXPECT_TRUE(f.Paused());

        f.Tap(at);  // once the screen has been seen
        EXPECT_TRUE(screen.pressed(f));
    }
}

TEST(PressGuard, TheSecondClickOfADoubleClickOnHomeStartsNoRunFromTheLobby) {
    RunScreens f;
    f.Tap(f.Button("ButtonMenu"));
    f.PassPressGuard();
    const glm::vec2 home = f.Centre(f.Button("ButtonHome"));
    f.TapAtOnce(home);
    ASSERT_EQ(f.engine.ActiveScene().Name(), content::kLobbyScene);

    // 80 ms after the first click went down the second lands on Play, which the lobby has put
    // under it.
    const glm::vec2 play = f.Centre(f.Button("ButtonPlay"));
    f.Frames(2);
    f.TapAtOnce(play);
    f.Frames(30);
    EXPECT_EQ(f.engine.ActiveScene().Name(), content::kLobbyScene);
    EXPECT_EQ(f.runtime.GetPrefs().GetInt("VelmarshRuns", 0), 0);
    EXPECT_TRUE(f.analytics().events.empty());

    f.Tap(play);  // a click meant for Play
    EXPECT_EQ(f.engine.ActiveScene().Name(), content::kRunScene);
    EXPECT_EQ(f.runtime.GetPrefs().GetInt("VelmarshRuns", 0), 1);
}

TEST(DeathIsFinal, TheOpenPausingScreenClosesAndNoneOpensAgainOnlyTheDeathScreen) {
    for (const Screen& dying : kScreens) {
        SCOPED_TRACE(dying.name);
        RunScreens f;
        dying.open(f);
        ASSERT_TRUE(dying.shown(f));
        const std::size_t held = f.Held();

        f.health->TakeDamage(100000);  // an enemy's blow while paused
        EXPECT_FALSE(dying.shown(f));
        EXPECT_FALSE(f.Paused());
        EXPECT_EQ(f.gameManager->OpenScreen(), nullptr);
        EXPECT_EQ(f.Held(), held);  // no card or chest item taken on the way out

        // During the fall and after it, no pausing screen opens, however it is asked for.
        for (int phase = 0; phase < 2; ++phase) {
            for (const Screen& screen : kScreens) {
                screen.open(f);
                EXPECT_FALSE(screen.shown(f)) << screen.name << " in phase " << phase;
            }
            f.Key(engine::Key::Escape);
            EXPECT_FALSE(kScreens[0].shown(f));
            EXPECT_FALSE(f.Paused());
            EXPECT_EQ(f.gameManager->WaitingScreens(), 0u);
            EXPECT_FALSE(f.chest->CanShow());
            if (phase == 0) {
                EXPECT_FALSE(f.deadUI->_Canvas->ActiveSelf());
                f.Frames(kFallFrames);
                EXPECT_TRUE(f.deadUI->_Canvas->ActiveSelf());
            }
        }
        f.Frames(5);
        for (const Screen& screen : kScreens) EXPECT_FALSE(screen.shown(f)) << screen.name;
        EXPECT_TRUE(f.deadUI->_Canvas->ActiveSelf());
    }
}

TEST(DeathIsFinal, AScreenWaitingItsTurnWhenTheCharacterDiesNeverOpens) {
    RunScreens f;
    f.Tap(f.Button("ButtonMenu"));
    f.stats->AddExp(121.0f);  // a level gained behind the menu
    ASSERT_EQ(f.gameManager->WaitingScreens(), 1u);
    f.health->TakeDamage(100000);
    EXPECT_FALSE(f.Object("MenuPanel")->ActiveSelf());
    EXPECT_EQ(f.gameManager->WaitingScreens(), 0u);
    f.Frames(5);
    EXPECT_FALSE(f.levelUp->IsOpen());
    EXPECT_FALSE(f.Paused());
}
