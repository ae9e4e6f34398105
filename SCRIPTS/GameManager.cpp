/*
 * Places the player at a drawn spawn point and hands the pause from one exclusive screen to the
 * next. A request either opens its screen at once or joins a queue. A close by the open screen
 * either resumes the game or sets _handOver, which keeps the pause and makes the next OnFrame open
 * the first waiting screen that still exists.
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
    // The draw is meant for 0 to last, so with four points it is 0 to 3; without a random service
    // the first point is taken.
    const int draw = random ? random->RangeInt(0, last + 1) : 0;
    const int index = engine::math::Clamp(draw, 0, last);
    const glm::vec3 position = points[static_cast<std::size_t>(index)]->Position();
    player->SetPositionAndRotation(position, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
}

void GameManager::SetPauseGame(bool pause) {
    OnGamePaused.Invoke(pause);
    GetEngine().GetTime().SetTimeScale(pause ? 0.0f : 1.0f);
}

void GameManager::GameOver() { OnGameOver.Invoke(); }

bool GameManager::OpenPausingScreen(engine::Component& screen, std::function<void()> open) {
    // During a hand-over no screen is open, yet a new request must queue behind those already
    // waiting.
    if (_openScreen || _handOver) {
        _waitingScreens.push_back({&screen, std::move(open)});
        return false;
    }
    _openScreen = &screen;
    if (open) open();
    return true;
}

void GameManager::ClosePausingScreen(const engine::Component& screen) {
    engine::Component* current = _openScreen.Get();
    // When the open screen no longer exists the reference gives null, and a close from any screen
    // goes through.
    if (current && current != &screen) return;
    _openScreen = nullptr;
    if (_waitingScreens.empty()) {
        if (!_handOver) SetPauseGame(false);
        return;
    }
    // The game stays paused for the next screen.
    _handOver = true;
}

void GameManager::OnFrame() {
    if (!_handOver) return;
    // Cleared before the next screen opens, so a hand-over set by a close inside its open call is
    // kept.
    _handOver = false;
    OpenNextScreen();
}

void GameManager::OpenNextScreen() {
    while (!_waitingScreens.empty()) {
        WaitingScreen next = std::move(_waitingScreens.front());
        // The entry leaves the queue before open runs, since open may itself queue another screen.
        _waitingScreens.pop_front();
        if (engine::Component* screen = next.screen.Get()) {
            _openScreen = screen;
            if (next.open) next.open();
            return;
        }
    }
    SetPauseGame(false);
}

void GameManager::OnDestroyed() { SetPauseGame(false); }
