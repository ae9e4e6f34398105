#pragma once
// Makes every reusable object of a run. Init creates all the run's enemies at once, ten of every
// enemy type in list order, inactive, into the crowd's reserve; no enemy is made or destroyed
// after that. It keeps the pools of experience orbs and of coins (one coin pool, whatever the
// kind), which grow by 200 whenever a Get finds them empty and never shrink, and every frame,
// paused or not, it steps every orb and then every coin in play.

#include <cstddef>
#include <vector>

#include "Interfaces/IInitializable.h"
#include "Spawner/Coin.h"
#include "Spawner/Exp.h"
#include "Spawner/PickupPool.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"

struct EnemySO;
class CrowdManager;

class SpawnManager : public engine::Component, public IInitializable {
public:
    // Enemies made of every type listed.
    static constexpr int kEnemiesPerType = 10;

    // Authored: the run's enemy types, in the order their enemies are made; the orb and coin
    // templates of the pools.
    std::vector<const EnemySO*> EnemiesSO;
    engine::Template _ExpTemplate;
    engine::Template _CuprumCoinTemplate;

    void Inject(engine::Container& c) override;

    // Makes the run's enemies, at this object's position.
    void Init() override;

    // A pickup now in play (active), not yet re-armed or placed, or null when none can be made.
    Exp* GetExp();
    Coin* GetCuprumCoin();
    // Back into the pool, inactive; a pickup that is not in play is left alone.
    void ReturnExp(Exp& exp);
    void ReturnCuprumCoin(Coin& coin);
    // A pickup in play took off: from the next frame on it flies.
    void FlyExp(Exp& exp) { _exp.Fly(exp); }
    void FlyCuprumCoin(Coin& coin) { _cuprumCoins.Fly(coin); }

    const PickupPool<Exp>& Orbs() const { return _exp; }
    const PickupPool<Coin>& Coins() const { return _cuprumCoins; }

    void OnFrame() override;

private:
    void SpawnEnemy();

    engine::Ref<engine::Transform> _transform;
    PickupPool<Exp> _exp;
    PickupPool<Coin> _cuprumCoins;
    engine::Container* _container = nullptr;  // the scene's, which outlives this service
    engine::Ref<CrowdManager> _crowdManager;
};
