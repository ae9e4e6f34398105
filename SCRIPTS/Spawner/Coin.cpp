/*
 * Supplies the coin's own part of the collection that Pickup runs: joining the flying coins at
 * take-off, then payment, sound and return on arrival.
 */
#include "Spawner/Coin.h"

#include "MoneyManager/MoneyManager.h"
#include "Sounds/SoundNames.h"
#include "Spawner/SpawnManager.h"
#include "engine/container/Container.h"

void Coin::Inject(engine::Container& c) {
    Pickup::Inject(c);
    _moneyManager = c.Resolve<MoneyManager>();
}

void Coin::TakeOff() {
    if (SpawnManager* spawner = Spawner()) spawner->FlyCuprumCoin(*this);
}

void Coin::Arrive() {
    if (MoneyManager* wallet = _moneyManager.Get()) {
        if (_CoinType == CoinType::Silver)
            wallet->AddSilverCoins(1);
        else
            wallet->AddCuprumCoins(1);
    }
    PlayArrivalSound(sounds::kPickupCoin);
    // Comes last because it deactivates the coin's object.
    if (SpawnManager* spawner = Spawner()) spawner->ReturnCuprumCoin(*this);
}
