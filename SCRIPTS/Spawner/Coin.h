#pragma once
// A coin, kept in SpawnManager's one coin pool. Whoever drops one starts its collection at once
// (TakeCoin); after a random 0.4 to 0.8 s of scaled time it flies to the player at 50 units per
// second and, on arrival, adds one coin of its kind to the wallet and goes back to the pool,
// whatever its kind.

#include "Spawner/CoinType.h"
#include "Spawner/Pickup.h"

class MoneyManager;

class Coin : public Pickup {
public:
    // Authored: the coin's kind.
    CoinType _CoinType = CoinType::Cuprum;

    CoinType GetCoinType() const { return _CoinType; }

    void Inject(engine::Container& c) override;
    void TakeCoin() { Take(); }

private:
    void Arrive() override;
    void TakeOff() override;

    engine::Ref<MoneyManager> _moneyManager;
};
