#pragma once
// The root of the player character: wires the character's parts once, from its definition
// asset, and places the character. Abstract: the player's object carries the subclass Quillo.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "Interfaces/IInitializable.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

struct PlayerSO;
class GameManager;
class PlayerStats;

class PlayerController : public engine::Component, public IInitializable {
public:
    // The character's definition asset (authored).
    const PlayerSO* _PlayerSO = nullptr;

    void Inject(engine::Container& c) override;

    // One-time set-up; whichever call comes first does the work, every later one returns.
    void Init() override;

    // Initialises the character if needed, then moves its object to position and rotation,
    // with its rigid body made kinematic for the move and dynamic again afterwards.
    void SetPositionAndRotation(const glm::vec3& position, const glm::quat& rotation);

    bool IsInited() const { return _isInited; }

protected:
    PlayerController() = default;

private:
    bool _isInited = false;

    engine::Ref<GameManager> _gameManager;
    engine::Ref<PlayerStats> _playerStats;
};
