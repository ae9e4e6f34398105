/*
 * Builds the enemies up front, then serves and steps the two pickup pools. Inject has to run
 * before Init, which needs the container and the crowd. During OnFrame a ticked pickup may come
 * back through ReturnExp or ReturnCuprumCoin, while its pool is still stepping.
 */
#include "Spawner/SpawnManager.h"

#include "Enemies/CrowdManager.h"
#include "Enemies/EnemyBase.h"
#include "Enemies/EnemySO.h"
#include "engine/container/Container.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

#include <string>

void SpawnManager::Inject(engine::Container& c) {
    _container = c.Resolve<engine::Container>();
    _crowdManager = c.Resolve<CrowdManager>();
}

void SpawnManager::Init() {
    _transform = &transform();
    SpawnEnemy();
}

void SpawnManager::SpawnEnemy() {
    engine::Log& log = GetEngine().GetLog();
    CrowdManager* crowd = _crowdManager.Get();
    if (!_container || !crowd) {
        log.Warning("SpawnManager: no container or crowd; no enemy is made");
        return;
    }
    for (std::size_t i = 0; i < EnemiesSO.size(); ++i) {
        const EnemySO* so = EnemiesSO[i];
        if (!so || !so->EnemyTemplate.IsSet()) {
            log.Warning("SpawnManager: enemy type " + std::to_string(i) + " has no template; skipped");
            continue;
        }
        // Counted per list entry: three usable entries give 30 enemies, and a type listed twice
        // gets 20.
        for (int n = 0; n < kEnemiesPerType; ++n) {
            engine::GameObject& copy = _container->Instantiate(so->EnemyTemplate);
            EnemyBase* enemy = copy.GetComponent<EnemyBase>();
            copy.transform().SetPosition(transform().Position());
            copy.SetActive(false);
            if (!enemy) {
                log.Warning("SpawnManager: the template of " + so->name + " has no enemy on its root");
                GetEngine().Destroy(copy);
                // The remaining copies would come from the same template and lack the component
                // too, so the whole type is given up after one.
                break;
            }
            crowd->RegisterEnemy(*enemy);
            enemy->Init();
        }
    }
}

Exp* SpawnManager::GetExp() {
    return _exp.Get(_container, _ExpTemplate);
}

Coin* SpawnManager::GetCuprumCoin() {
    return _cuprumCoins.Get(_container, _CuprumCoinTemplate);
}

void SpawnManager::ReturnExp(Exp& exp) {
    // The pool's false for an orb not in play is ignored, so a second return has no effect.
    _exp.Return(exp);
}

void SpawnManager::ReturnCuprumCoin(Coin& coin) {
    _cuprumCoins.Return(coin);
}

void SpawnManager::OnFrame() {
    // Orbs before coins.
    _exp.Step();
    _cuprumCoins.Step();
}
