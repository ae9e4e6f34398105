// The run scene as authored: its heads-up display, the menu that blocks it, and the way home.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "InputManager/InputStateEggRoller.h"
#include "InputManager/InputStateUpgrades.h"
#include "SceneFixture.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/VirtualCamera.h"
#include "engine/ui/Image.h"
#include "engine/ui/Button.h"
#include "engine/ui/Panel.h"

using gametest::SceneFixture;

namespace {

// Declared before the engine, which still raises events into the listeners as it ends.
struct Records {
    int jumps = 0;
    // One entry per event, in order, true for a pause. The tests compare the whole list, so a
    // repeated event fails them as well as a missing one.
    std::vector<bool> pauses;
};

struct RunScene : Records, SceneFixture {
    RunScene() {
        engine.LoadSceneNow(content::kRunScene);
        hud = &Get<InputStatePlayerInGame>("InputStatePlayerInGame");
        hud->JumpButtonClickEvent.AddListener([this] { ++jumps; });
        Get<GameManager>("GameManager").OnGamePaused.AddListener([this](bool p) { pauses.push_back(p); });
    }
    bool MenuOpen() { return Object("MenuPanel")->ActiveSelf(); }

    InputStatePlayerInGame* hud = nullptr;
};

}  // namespace

TEST(RunSceneContent, TheDisplayStartsWithItsAuthoredValuesAndTheRunCamera) {
    RunScene f;
    InputStatePlayerInGame& hud = *f.hud;
    EXPECT_TRUE(hud._Canvas->ActiveSelf());
    EXPECT_EQ(hud._SliderProgress->Min(), 0.0f);  // the code writes percentages into it
    EXPECT_EQ(hud._SliderProgress->Max(), 100.0f);
    EXPECT_EQ(hud._TextLevel->GetText(), "LVL 1");
    EXPECT_EQ(hud._TextKillsCount->GetText(), "0");
    EXPECT_EQ(hud._TextOpenChestCost->GetText(), "30");
    EXPECT_EQ(hud._TextHealth->GetText(), "100/100");
    EXPECT_FALSE(hud._SliderArmor->gameObject().ActiveSelf());
    EXPECT_FALSE(f.MenuOpen());
    // The joystick bottom left, jump bottom right.
    const glm::vec2 stick = f.Centre(f.Get<engine::Joystick>("Joystick"));
    const glm::vec2 jump = f.Centre(f.Button("ButtonJump"));
    // 640 and 360 are the middle of the 1280 x 720 screen. With y pointing up, a y below 360 is
    // the lower half.
    EXPECT_LT(stick.x, 640.0f);
    EXPECT_LT(stick.y, 360.0f);
    EXPECT_GT(jump.x, 640.0f);
    EXPECT_LT(jump.y, 360.0f);

    CamerasDirector& director = f.Get<CamerasDirector>("CamerasDirector");
    ASSERT_EQ(director.VirtualCams.size(), 2u);
    EXPECT_EQ(director.ActiveCamera(), director.VirtualCams[0].Get());
    EXPECT_TRUE(director.VirtualCams[0]->Enabled());
    EXPECT_EQ(director.VirtualCams[1]->gameObject().GetName(), "CM GameOver");
    EXPECT_FALSE(director.VirtualCams[1]->Enabled());
    // Cameras are chosen by object name, and the switch has to disable the old one as well as
    // enable the new one.
    director.SetCamActive("CM GameOver");
    EXPECT_TRUE(director.VirtualCams[1]->Enabled());
    EXPECT_FALSE(director.VirtualCams[0]->Enabled());
}

TEST(RunSceneContent, TheChestPriceShowsTheChestInItsOwnColoursNotACoin) {
    // A coin beside the price read as that many coins of gold: the picture is the chest's, each of
    // its parts coloured like a part of the chest model (the chest window's preview is one).
    RunScene f;
    std::vector<glm::vec4> model;
    for (const engine::MeshRenderer* part :
         f.Object("ChestPreview")->GetComponentsInChildren<engine::MeshRenderer>(true))
        model.push_back(part->SharedMaterial()->Color());
    engine::GameObject* icon = f.Object("ChestPriceIcon");
    ASSERT_NE(icon, nullptr);
    ASSERT_TRUE(icon->transform().IsChildOf(f.Object("ChestPrice")->transform()));
    const std::vector<engine::Image*> picture = icon->GetComponentsInChildren<engine::Image>(true);
    ASSERT_GE(picture.size(), 3u);  // more than a round coin: a body, a lid and its fittings
    for (const engine::Image* image : picture) {
        EXPECT_FALSE(image->HasPicture());
        EXPECT_NE(std::find(model.begin(), model.end(), image->GetColor()), model.end())
            << image->gameObject().GetName() << " is not coloured like the chest";
    }
}

TEST(RunSceneContent, NoButtonOfTheDisplayCanBePressedThroughTheOpenMenu) {
    RunScene f;
    engine::Time& time = f.engine.GetTime();
    // The three points are taken before the menu opens, so the later taps land on the same spots
    // whatever covers them by then.
    const glm::vec2 jump = f.Centre(f.Button("ButtonJump"));
    const glm::vec2 settings = f.Centre(f.Button("ButtonSettings"));
    const glm::vec2 menu = f.Centre(f.Button("ButtonMenu"));

    f.Tap(jump);
    f.Key(engine::Key::Space);
    // One jump from the tap and one from the Space key, which raises the same event.
    EXPECT_EQ(f.jumps, 2);

    f.Tap(menu);
    EXPECT_TRUE(f.MenuOpen());
    EXPECT_EQ(time.TimeScale(), 0.0f);
    EXPECT_EQ(f.engine.Find<engine::InterfaceSystem>()->WidgetAt(jump), &f.Get<engine::Panel>("MenuPanel"));
    f.Tap(jump);
    f.Tap(settings);
    f.Tap(menu);
    f.Key(engine::Key::Space);
    EXPECT_EQ(f.jumps, 2);
    // Still a single entry: the second tap on the menu button's spot neither paused again nor
    // resumed.
    EXPECT_EQ(f.pauses, (std::vector<bool>{true}));

    f.Tap(f.Button("ButtonCloseMenu"));
    EXPECT_FALSE(f.MenuOpen());
    EXPECT_EQ(time.TimeScale(), 1.0f);
    f.Tap(jump);
    EXPECT_EQ(f.jumps, 3);

    // Escape opens the menu and, with the menu open, closes it again.
    f.Key(engine::Key::Escape);
    EXPECT_TRUE(f.MenuOpen());
    EXPECT_EQ(time.TimeScale(), 0.0f);
    f.Key(engine::Key::Escape);
    EXPECT_FALSE(f.MenuOpen());
    EXPECT_EQ(time.TimeScale(), 1.0f);
    EXPECT_EQ(f.pauses, (std::vector<bool>{true, false, true, false}));
}

TEST(RunSceneContent, HomeResumesBeforeItLoadsTheLobby) {
    RunScene f;
    f.Tap(f.Button("ButtonMenu"));
    // The game has to be paused first, or a time scale of 1 after Home would prove nothing.
    ASSERT_EQ(f.engine.GetTime().TimeScale(), 0.0f);
    f.Tap(f.Button("ButtonHome"));
    EXPECT_EQ(f.engine.ActiveScene().Name(), content::kLobbyScene);
    EXPECT_EQ(f.engine.GetTime().TimeScale(), 1.0f);
    // Paused by the menu, resumed by Home, then once more as the game manager goes.
    EXPECT_EQ(f.pauses, (std::vector<bool>{true, false, false}));
}

TEST(RunSceneContent, TheTwoFurtherInputStatesStandHiddenUnderTheInputManagerAndLeadBackToPlay) {
    RunScene f;
    InputManager& manager = f.Get<InputManager>("InputManager");
    struct Row {
        InputState* state;
        engine::Ref<engine::GameObject> screen;
        const char* back;  // the button that leads back to the in-game state
    };
    auto& egg = f.Get<InputStateEggRoller>("InputStateEggRoller");
    auto& upgrades = f.Get<InputStateUpgrades>("InputStateUpgrades");
    EXPECT_FALSE(egg._ButtonAutoRoll->gameObject().ActiveSelf());
    EXPECT_FALSE(egg._ButtonHideRoll->gameObject().ActiveSelf());
    EXPECT_FALSE(egg._TextRarity->gameObject().ActiveSelf());
    const Row rows[] = {{&egg, egg._Canvas, "ButtonCloseEggRoller"},
                        {&upgrades, upgrades._Canvas, "ButtonExitUpgrades"}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.back);
        EXPECT_EQ(row.state->transform().Parent(), &manager.transform());
        EXPECT_FALSE(row.screen->ActiveSelf());
        manager.SetInputState(row.state);
        EXPECT_TRUE(row.screen->ActiveSelf());
        EXPECT_FALSE(f.hud->_Canvas->ActiveSelf());
        f.Tap(f.Button(row.back));
        EXPECT_EQ(manager.CurrentState(), f.hud);
        EXPECT_FALSE(row.screen->ActiveSelf());
        EXPECT_TRUE(f.hud->_Canvas->ActiveSelf());
    }
}
