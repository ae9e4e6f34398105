#pragma once
// The weapon ticker on the player character: every frame, while the character lives, asks each
// held weapon in the order first taken to attack (each tests its own cooldown), and reports the
// damage total, the sum of damage x level over the held weapons, to the stat block.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class PlayerController;
class PlayerStats;

class WeaponsManager : public engine::Component {
public:
    void Inject(engine::Container& c) override;

    // Nothing to set up.
    void Init() {}
    // The weapons' step, called by the player controller's frame step. Virtual so that a test
    // can watch the order in which the character is stepped.
    virtual void Tick();
    // Passes the damage total of the held weapons to the stat block.
    void UpdateTotalDamage();
    // The sum of damage x level over the held weapons (each product an integer).
    float TotalDamage() const;

private:
    engine::Ref<PlayerController> _player;
    engine::Ref<PlayerStats> _playerStats;
};
