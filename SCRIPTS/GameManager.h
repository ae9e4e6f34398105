#pragma once
// The run's flow service: puts the player at a spawn point when the run starts, owns the
// pause protocol (listeners hear of a pause before the time scale changes) and the
// end-of-run event.

#include <vector>

#include "Interfaces/IInitializable.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

class PlayerController;
namespace engine {
class Random;
}

class GameManager : public engine::Component, public IInitializable {
public:
    // The spawn points of the level (authored).
    std::vector<engine::Ref<engine::Transform>> _SpawnPoints;

    // Raised by SetPauseGame with true when the game is being paused and false when resumed.
    engine::ChangeEvent<bool> OnGamePaused;
    // Raised at the end of the run.
    engine::ChangeEvent<> OnGameOver;

    void Inject(engine::Container& c) override;

    // Sets the time scale to 1 and puts the player at a random spawn point with no rotation,
    // initialising the player first. With no spawn point the player is only initialised and
    // stays where it stands.
    void Init() override;

    // Raises OnGamePaused with pause, then sets the time scale to 0 (pause) or 1. Every call
    // does both, whatever the current state.
    void SetPauseGame(bool pause);

    // Raises OnGameOver.
    void GameOver();

    // Leaving the run never leaves the game paused.
    void OnDestroyed() override;

private:
    engine::Ref<PlayerController> _player;
    engine::Ref<engine::Random> _random;
};
