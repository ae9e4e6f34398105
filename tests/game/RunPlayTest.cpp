// A whole run of the real run scene, played headless for two minutes of game time at 60 frames
// per second by a scripted pilot: a finger on the joystick drives the character round in a
// circle, and every level-up screen is answered by pressing its first card. The run must bring
// enemies into play and kill some, put coins into the wallet, open and close a level-up screen,
// and never hold an enemy in the reserve and the active set at once.
//
// With this seed and this circle the character kills about forty enemies, reaches level 4 and
// falls after about 105 s; the crowd then takes every enemy out of play and the run plays on to
// its end. The checks do not depend on when it falls, but a change of the game's balance can move
// every figure (the properties recorded at the end say where a run went).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "Enemies/CrowdManager.h"
#include "Enemies/EnemyBase.h"
#include "Installer/SampleSceneInstaller.h"
#include "MoneyManager/MoneyManager.h"
#include "Player/PlayerController.h"
#include "Player/PlayerHealth.h"
#include "Player/PlayerStats.h"
#include "SceneFixture.h"
#include "Sounds/SoundDirector.h"
#include "UI/LevelUpUI.h"
#include "UI/Suggestion.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Joystick.h"

using gametest::SceneFixture;

namespace {

constexpr float kFrame = 1.0f / 60.0f;
// Two minutes of game time; frames spent paused on a level-up screen do not count.
constexpr int kRunFrames = 120 * 60;
// A frame limit that a pilot stuck on a screen would reach.
constexpr int kFrameLimit = kRunFrames + 6000;
constexpr std::uint64_t kSeed = 20261227;
// The joystick finger (finger 0 presses the cards).
constexpr int kStickFinger = 1;
// The knob is dragged this far out, in pixels: well past the dead zone, short of the rim.
constexpr float kStickReach = 65.0f;
// One turn of the knob (and so of the character's circle) takes this long.
constexpr float kTurnSeconds = 20.0f;
constexpr float kTwoPi = 6.28318530718f;

// Drives the joystick round in a circle and answers every level-up screen with its first card.
class Pilot {
public:
    Pilot(SceneFixture& f, const engine::Joystick& stick) : _f(f), _centre(f.Centre(stick)) {}

    // Scripts the input of the next frame; elapsed is the game time played so far.
    void Steer(float elapsed, const LevelUpUI& screen) {
        if (screen.IsOpen()) {
            Answer(screen);
            return;
        }
        const float angle = kTwoPi * elapsed / kTurnSeconds;
        const glm::vec2 knob = _centre + kStickReach * glm::vec2(std::cos(angle), std::sin(angle));
        if (!_down) {
            _f.input().BeginTouch(kStickFinger, _centre);
            _down = true;
        }
        _f.input().MoveTouch(kStickFinger, knob);
    }

    int answered = 0;

private:
    // One step per frame: the stick lifts, finger 0 goes down on the first card, and lifts.
    void Answer(const LevelUpUI& screen) {
        if (_down) {
            _f.input().EndTouch(kStickFinger);
            _down = false;
            return;
        }
        ASSERT_FALSE(screen.Cards().empty());
        const engine::Button* button = screen.Cards().front()->gameObject().GetComponent<engine::Button>();
        ASSERT_NE(button, nullptr);
        const glm::vec2 card = _f.Centre(*button);
        ASSERT_GE(card.x, 0.0f);
        if (!_pressing) {
            _f.input().BeginTouch(0, card);
            _pressing = true;
            return;
        }
        _f.input().EndTouch(0, card);
        _pressing = false;
        ++answered;
    }

    SceneFixture& _f;
    glm::vec2 _centre;
    bool _down = false;
    bool _pressing = false;
};

}  // namespace

TEST(RunPlay, TwoMinutesOfCirclingKillEnemiesCollectCoinsAndAnswerLevelUps) {
    SceneFixture f(kSeed);
    f.engine.LoadSceneNow(content::kRunScene);
    SampleSceneInstaller& services = f.Get<SampleSceneInstaller>("SceneContext");
    CrowdManager& crowd = *services._CrowdManager;
    PlayerStats& stats = *services._PlayerStats;
    MoneyManager& wallet = *services._MoneyManager;
    LevelUpUI& screen = *services._LevelUpUI;
    PlayerHealth* health = services._PlayerController->gameObject().GetComponent<PlayerHealth>();
    ASSERT_NE(health, nullptr);
    Pilot pilot(f, *services._Joystick);
    const engine::Time& time = f.engine.GetTime();

    std::size_t mostActive = 0;
    int screensOpened = 0;
    bool wasOpen = false;
    int played = 0;
    int frames = 0;
    int deathFrame = -1;
    for (; played < kRunFrames && frames < kFrameLimit; ++frames) {
        pilot.Steer(static_cast<float>(played) * kFrame, screen);
        if (::testing::Test::HasFatalFailure()) return;
        const bool running = time.TimeScale() > 0.0f;
        f.Frames(1, kFrame);
        played += running ? 1 : 0;

        for (const engine::Ref<EnemyBase>& enemy : crowd.ActiveEnemies()) {
            ASSERT_TRUE(enemy) << "frame " << frames;
            ASSERT_FALSE(crowd.InReserve(*enemy)) << "an enemy in both sets at frame " << frames;
        }
        mostActive = std::max(mostActive, crowd.ActiveCount());
        if (screen.IsOpen() && !wasOpen) ++screensOpened;
        wasOpen = screen.IsOpen();
        if (deathFrame < 0 && health->IsDead()) deathFrame = frames;
    }
    RecordProperty("kills", stats.KillsCount());
    RecordProperty("coins", wallet.CuprumCoins());
    RecordProperty("level", stats.CurrentLevel());
    RecordProperty("deathFrame", deathFrame);  // -1: lived

    EXPECT_EQ(played, kRunFrames);
    EXPECT_GT(mostActive, 0u);
    EXPECT_GT(stats.KillsCount(), 0);
    EXPECT_GT(wallet.CuprumCoins(), 0);
    EXPECT_GT(screensOpened, 0);
    EXPECT_EQ(pilot.answered, screensOpened);
    EXPECT_FALSE(screen.IsOpen());
    EXPECT_EQ(screen.WaitingLevelUps(), 0);
}
