/*
 * Gives the orb its own steps in the collection that Pickup runs: joining the flying orbs, then
 * crediting experience.
 */
#include "Spawner/Exp.h"

#include "Player/PlayerStats.h"
#include "Sounds/SoundNames.h"
#include "Spawner/SpawnManager.h"
#include "engine/container/Container.h"

void Exp::Inject(engine::Container& c) {
    _playerStats = c.Resolve<PlayerStats>();
    Pickup::Inject(c);
}

void Exp::TakeOff() {
    if (SpawnManager* spawner = Spawner()) spawner->FlyExp(*this);
}

void Exp::Arrive() {
    if (PlayerStats* stats = _playerStats.Get()) stats->AddExp(kExperience);
    PlayArrivalSound(sounds::kPickupExp);
    // The orb goes back even when no stats were there to credit.
    if (SpawnManager* spawner = Spawner()) spawner->ReturnExp(*this);
}
