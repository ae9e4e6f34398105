#include "InputManager/InputStatePlayerInGame.h"

#include <cmath>

#include "GameManager.h"
#include "Player/PlayerController.h"
#include "Player/PlayerMove.h"
#include "Player/PlayerStats.h"
#include "Settings/SettingsManager.h"
#include "engine/container/Container.h"
#include "engine/core/Engine.h"
#include "engine/core/Format.h"
#include "engine/input/Input.h"
#include "engine/tween/TweenSystem.h"

namespace {
constexpr float kProgressTweenSeconds = 0.5f;
}  // namespace

void InputStatePlayerInGame::Inject(engine::Container& c) {
    _player = c.Resolve<PlayerController>();
    _settings = c.Resolve<SettingsManager>();
    _gameManager = c.Resolve<GameManager>();
    _playerStats = c.Resolve<PlayerStats>();
}

void InputStatePlayerInGame::Init() {
    if (engine::Slider* armor = _SliderArmor.Get()) armor->gameObject().SetActive(false);
    if (engine::GameObject* canvas = _Canvas.Get()) canvas->SetActive(false);
    if (PlayerStats* stats = _playerStats.Get()) {
        // Added in Init rather than in EnterState, so leaving and re-entering the state does not
        // add the listeners twice.
        stats->OnChestOpenCostChanged.AddListener(*this, [this](int cost) { OnOpenChestCostChanged(cost); });
        stats->OnKillsCountChanges.AddListener(*this, [this](int kills) { OnKillsAdd(kills); });
    }
}

void InputStatePlayerInGame::EnterState() {
    if (engine::GameObject* canvas = _Canvas.Get()) canvas->SetActive(true);
}

void InputStatePlayerInGame::ExitState() {
    if (engine::GameObject* canvas = _Canvas.Get()) canvas->SetActive(false);
}

void InputStatePlayerInGame::UpdateState() {
    UpdateInput();
}

void InputStatePlayerInGame::UpdateInput() {
    const engine::Input& input = engine::Input::Of(GetEngine());
    // On a screen 1920 wide half is 960: a touch that begins at x 961 takes the look, one at 960
    // does not.
    const float half = static_cast<float>(input.ScreenWidth()) * 0.5f;
    for (int i = 0; i < input.TouchCount(); ++i) {
        const engine::Touch& touch = input.GetTouch(i);
        // Only the place where a finger goes down counts: one that starts on the left and slides
        // to the right does not take the look.
        if (touch.phase == engine::TouchPhase::Began && !_canRotate && touch.position.x > half) {
            _canRotate = true;
            _fingerID = touch.fingerId;
        } else if (touch.phase == engine::TouchPhase::Moved && touch.fingerId == _fingerID && _canRotate) {
            // The id test alone would not do: _fingerID starts at 0, which a real finger may
            // carry, so _canRotate must agree as well.
            if (PlayerMove* move = _player ? _player->PlayerMoveService() : nullptr)
                move->RotateView(touch.delta.x, touch.delta.y);
        } else if ((touch.phase == engine::TouchPhase::Ended ||
                    touch.phase == engine::TouchPhase::Cancelled) &&
                   touch.fingerId == _fingerID) {
            // A cancelled look finger lets go as a lifted one does, so the next touch that gets
            // its finger id (wherever it lands) does not turn the view.
            _fingerID = -1;
            _canRotate = false;
        }
    }
}

void InputStatePlayerInGame::PressButtonJump() {
    JumpButtonClickEvent.Invoke();
}

void InputStatePlayerInGame::PressButtonOpenSettings() {
    SettingsManager* settings = _settings.Get();
    GameManager* gameManager = _gameManager.Get();
    if (!settings || !gameManager || _settingsAsked || settings->IsOpen()) return;
    engine::Ref<InputStatePlayerInGame> self(this);
    engine::Ref<GameManager> game(gameManager);
    engine::Ref<SettingsManager> panel(settings);
    const GameManager::ScreenTurn turn = gameManager->OpenPausingScreen(
        *settings,
        [self, game, panel] {
            if (InputStatePlayerInGame* state = self.Get()) state->_settingsAsked = false;
            if (GameManager* g = game.Get()) g->SetPauseGame(true);
            if (SettingsManager* s = panel.Get()) s->PressButtonOpenSettings();
        },
        [panel] {
            if (SettingsManager* s = panel.Get()) s->CloseSettings();
        });
    _settingsAsked = turn == GameManager::ScreenTurn::Waits;
}

void InputStatePlayerInGame::PressButtonOpenMenu() {
    // The menu is one of the pausing screens, which are open one at a time.
    GameManager* gameManager = _gameManager.Get();
    if (!gameManager) return;
    gameManager->OpenPausingScreen(*this, &InputStatePlayerInGame::OpenMenu,
                                   &InputStatePlayerInGame::PressButtonCloseMenu);
}

void InputStatePlayerInGame::OpenMenu() {
    if (GameManager* gameManager = _gameManager.Get()) gameManager->SetPauseGame(true);
    if (engine::GameObject* menu = _MenuPanel.Get()) menu->SetActive(true);
}

void InputStatePlayerInGame::PressButtonCloseMenu() {
    if (GameManager* gameManager = _gameManager.Get()) gameManager->ClosePausingScreen(*this);
    if (engine::GameObject* menu = _MenuPanel.Get()) menu->SetActive(false);
}

void InputStatePlayerInGame::PressButtonHome() {
    // Unpaused before the scene load, so the pause does not reach into the lobby.
    if (GameManager* gameManager = _gameManager.Get()) gameManager->SetPauseGame(false);
    GetEngine().LoadScene("Lobby");
}

void InputStatePlayerInGame::ShowProgress(float value, float maxValue, int level) {
    if (engine::Slider* bar = _SliderProgress.Get()) ShowProgressOn(*bar, value / maxValue * 100.0f);
    engine::Text* text = _TextLevel.Get();
    if (!text || (_levelLabel.Get() == text && level == _levelShown)) return;
    text->SetText(engine::Format("LVL {0}", level));
    _levelLabel = text;
    _levelShown = level;
}

void InputStatePlayerInGame::ShowProgressOn(engine::Slider& bar, float percentage) {
    // A percentage that is not a number (no experience needed) is handed to the bar, which
    // ignores it.
    const bool rises = std::isfinite(percentage) && bar.Value() < percentage;
    // Several orbs often arrive in one frame: the tween the one before made on this bar, not
    // run yet and still the newest, takes the new end instead of being killed and made again.
    if (rises && _progressBar.Get() == &bar)
        if (engine::TweenHandle renewed = _progressTween.Renew(percentage); renewed.Id() != 0) {
            _progressTween = renewed;
            return;
        }
    // A rise tween left over from before a level-up would otherwise carry the bar back up to
    // its old end once the level-up screen resumes the game.
    engine::TweenSystem& tweens = engine::TweenSystem::Of(GetEngine());
    tweens.Kill(bar);
    if (!rises) {
        bar.SetValue(percentage);
        return;
    }
    // The bar owns the tween, which ends with it: the getter and setter may hold it bare (a
    // pointer fits in them, where a handle would be allocated for every orb).
    engine::Slider* owner = &bar;
    _progressTween = tweens
                         .Float(
                             bar, [owner] { return owner->Value(); }, [owner](float v) { owner->SetValue(v); },
                             percentage, kProgressTweenSeconds)
                         .SetEase(engine::Ease::OutQuad);
    _progressBar = &bar;
}

void InputStatePlayerInGame::ShowHealth(int value, int maxValue) {
    if (engine::Slider* bar = _SliderHealth.Get()) {
        bar->SetMax(static_cast<float>(maxValue));
        bar->SetValue(static_cast<float>(value));
    }
    if (engine::Text* text = _TextHealth.Get()) text->SetText(engine::Format("{0}/{1}", value, maxValue));
}

void InputStatePlayerInGame::ShowArmor(int value, int maxValue) {
    if (engine::Slider* bar = _SliderArmor.Get()) {
        bar->SetMax(static_cast<float>(maxValue));
        bar->SetValue(static_cast<float>(value));
    }
    if (engine::Text* text = _TextArmor.Get()) text->SetText(engine::Format("{0}/{1}", value, maxValue));
    // A maximum of 0 hides the bar again, so armor that is lost altogether leaves no empty bar
    // behind.
    if (engine::Slider* bar = _SliderArmor.Get()) bar->gameObject().SetActive(maxValue > 0);
}

void InputStatePlayerInGame::OnOpenChestCostChanged(int cost) {
    if (engine::Text* text = _TextOpenChestCost.Get()) text->SetText(engine::Format("{0}", cost));
}

void InputStatePlayerInGame::OnKillsAdd(int killsCount) {
    if (engine::Text* text = _TextKillsCount.Get()) text->SetText(engine::Format("{0}", killsCount));
}
