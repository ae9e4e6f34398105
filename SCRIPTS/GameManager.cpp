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

void GameManager::OnDestroyed() { SetPauseGame(false); }
