/*
 * Places the player at the start of a run and decides which screen may hold the pause. One screen
 * at most sits in _open and the rest queue in _waitingScreens; closing one while others wait only
 * raises _handOver, and the next OnFrame opens the follower. New requests treat that flag as busy
 * too. GameOver empties this state and shuts it for good.
 */
#include "GameManager.h"

#include <glm/gtc/quaternion.hpp>

#include "Player/PlayerController.h"
#include "engine/container/Container.h"
#include "engine/core/Engine.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/math/Math.h"
#include "engine/ui/InterfaceSystem.h"

void GameManager::Inject(engine::Container& c) {
    _player = c.Resolve<PlayerController>();
    _random = c.Resolve<engine::Random>();
}

void GameManager::Init() {
    engine::Engine& engine = GetEngine();
    engine.GetTime().SetTimeScale(1.0f);

    PlayerController* player = _player.Get();
    if (!player) {
        engine.GetLog().Warning("GameManager: no player to place");
        return;
    }

    // Only spawn points that still exist take part in the draw.
    std::vector<engine::Transform*> points;
    for (std::size_t i = 0; i < _SpawnPoints.size(); ++i) {
        if (engine::Transform* point = _SpawnPoints[i].Get())
            points.push_back(point);
        else
            engine.GetLog().Warning(engine::Format("GameManager: spawn point {0} is empty; skipped", i));
    }
    if (points.empty()) {
        engine.GetLog().Warning("GameManager: no spawn points; the player stays where it stands");
        player->Init();
        return;
    }

    const int last = static_cast<int>(points.size()) - 1;
    engine::Random* random = _random.Get();
    // The index counts the surviving points, not the entries of _SpawnPoints. With three of them
    // last is 2, and the clamp holds the index to 0..2 whatever is drawn; without a random source
    // the first one is used.
    const int draw = random ? random->RangeInt(0, last + 1) : 0;
    const int index = engine::math::Clamp(draw, 0, last);
    const glm::vec3 position = points[static_cast<std::size_t>(index)]->Position();
    player->SetPositionAndRotation(position, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
}

void GameManager::SetPauseGame(bool pause) {
    OnGamePaused.Invoke(pause);
    GetEngine().GetTime().SetTimeScale(pause ? 0.0f : 1.0f);
}

void GameManager::GameOver() {
    if (!_gameOver) {
        _gameOver = true;
        // Dropped before the open screen closes, so that its ClosePausingScreen finds none waiting
        // and resumes the game instead of handing over; _gameOver, already set, keeps it from
        // queueing again.
        _waitingScreens.clear();
        // The screen closes itself, which gives up the pause; one that did not, or the pause
        // kept for a screen about to open, is given up here.
        const PausingScreen open = _open;
        if (open.screen && open.close) open.close();
        if (_open.screen || _handOver) {
            _open = {};
            _handOver = false;
            SetPauseGame(false);
        }
    }
    OnGameOver.Invoke();
}

bool GameManager::IsWaiting(const engine::Component& screen) const {
    for (const PausingScreen& waiting : _waitingScreens)
        if (waiting.screen.Get() == &screen) return true;
    return false;
}

GameManager::ScreenTurn GameManager::OpenPausingScreen(engine::Component& screen, std::function<void()> open,
                                                       std::function<void()> close) {
    if (_gameOver || _open.screen.Get() == &screen || IsWaiting(screen)) return ScreenTurn::Refused;
    PausingScreen asked{&screen, std::move(open), std::move(close)};
    // During a hand-over nothing is open yet, but a newcomer still queues, or it would jump ahead
    // of those already waiting.
    if (_open.screen || _handOver) {
        _waitingScreens.push_back(std::move(asked));
        return ScreenTurn::Waits;
    }
    Open(std::move(asked));
    return ScreenTurn::OpensNow;
}

void GameManager::Open(PausingScreen screen) {
    // Set before open is called, so that a screen closing itself from within is recognised as the
    // open one.
    _open = std::move(screen);
    engine::Interface(GetEngine()).GuardPresses();
    // A copy: opening may close the screen again at once (nothing to show), which clears _open.
    const std::function<void()> open = _open.open;
    if (open) open();
}

bool GameManager::ClosePausingScreen(const engine::Component& screen, bool again) {
    engine::Component* current = _open.screen.Get();
    if (current && current != &screen) return false;
    const bool waitsAgain = again && current && !_gameOver;
    // Copied while _open still holds the callbacks. With B waiting, closing A this way leaves the
    // queue B, A; with an empty queue A itself reopens at the next OnFrame.
    if (waitsAgain) _waitingScreens.push_back(_open);
    _open = {};
    if (_waitingScreens.empty()) {
        if (!_handOver) SetPauseGame(false);
        return false;
    }
    // The game stays paused for the next screen.
    _handOver = true;
    return waitsAgain;
}

void GameManager::OnFrame() {
    if (!_handOver) return;
    // Lowered first: the screen opened next may close at once while others wait, which raises the
    // flag again, and clearing it afterwards would leave them stranded.
    _handOver = false;
    OpenNextScreen();
}

void GameManager::OpenNextScreen() {
    while (!_waitingScreens.empty()) {
        PausingScreen next = std::move(_waitingScreens.front());
        _waitingScreens.pop_front();
        if (next.screen) {
            Open(std::move(next));
            return;
        }
    }
    SetPauseGame(false);
}

void GameManager::OnDestroyed() { SetPauseGame(false); }
