#pragma once
// The input state of a running game, and the owner of the heads-up display: a finger dragged
// on the right half of the screen turns the view, the in-game buttons call the handlers below,
// and the player's parts write the health bar, the experience bar and level, the kill count and
// the chest price through the display operations.

#include "InputManager/InputState.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/tween/TweenHandle.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

class GameManager;
class PlayerController;
class PlayerStats;
class SettingsManager;

class InputStatePlayerInGame : public InputState {
public:
    // The heads-up display (authored). The experience bar's range is 0 to 100: the code writes
    // a percentage into it.
    engine::Ref<engine::GameObject> _Canvas;
    engine::Ref<engine::Text> _TextOpenChestCost;
    engine::Ref<engine::Slider> _SliderProgress;
    engine::Ref<engine::Text> _TextLevel;
    engine::Ref<engine::Text> _TextHealth;
    engine::Ref<engine::Slider> _SliderHealth;
    engine::Ref<engine::Text> _TextKillsCount;
    engine::Ref<engine::Slider> _SliderArmor;
    engine::Ref<engine::Text> _TextArmor;
    // The in-game menu's panel (authored): shown while the menu is the open pausing screen.
    engine::Ref<engine::GameObject> _MenuPanel;

    // Raised by the jump button.
    engine::ChangeEvent<> JumpButtonClickEvent;

    void Inject(engine::Container& c) override;

    // Hides the armor bar and the display, and listens to the chest price and the kill count.
    void Init() override;
    // Shows the display.
    void EnterState() override;
    // Hides the display.
    void ExitState() override;
    // The touch look (UpdateInput).
    void UpdateState() override;

    // The touch look: the first finger that goes down on the right half of the screen (x above
    // half the screen width) turns the view while it moves, until it lifts or the platform
    // cancels it. Other fingers are ignored meanwhile.
    void UpdateInput();

    // The buttons. The in-game menu and the settings panel pause the game as pausing screens
    // (GameManager): each opens in its turn, not once the run is over, and closing one opens a
    // screen that waited for it, or resumes the game. The menu's panel shows while it is open.
    void PressButtonJump();
    void PressButtonOpenSettings();
    void PressButtonOpenMenu();
    void PressButtonCloseMenu();
    // Resumes, then loads the lobby.
    void PressButtonHome();

    // The experience bar: value / maxValue as a percentage, tweened up over 0.5 s or set at once
    // when it does not rise; any tween still running on the bar is stopped first. The level
    // text reads "LVL {level}".
    void ShowProgress(float value, float maxValue, int level);
    // The health bar (its maximum, then its value) and the text "{value}/{maxValue}".
    void ShowHealth(int value, int maxValue);
    // The same on the armor bar, which shows only while maxValue is above 0.
    void ShowArmor(int value, int maxValue);
    void OnOpenChestCostChanged(int cost);
    void OnKillsAdd(int killsCount);

    // The look finger: whether one is tracked, and its finger id.
    bool CanRotate() const { return _canRotate; }
    int FingerID() const { return _fingerID; }

private:
    void OpenMenu();
    void ShowProgressOn(engine::Slider& bar, float percentage);

    bool _canRotate = false;
    int _fingerID = 0;
    // The level the label last showed, and the label: every orb reports progress, the level
    // changes seldom.
    int _levelShown = 0;
    engine::Ref<engine::Text> _levelLabel;
    bool _settingsAsked = false;  // the settings panel waits for its turn
    // The experience bar's last rise tween, and the bar it was made on.
    engine::TweenHandle _progressTween;
    engine::Ref<engine::Slider> _progressBar;

    engine::Ref<PlayerController> _player;
    engine::Ref<SettingsManager> _settings;
    engine::Ref<GameManager> _gameManager;
    engine::Ref<PlayerStats> _playerStats;
};
