/*
 * Moves enemies between the reserve and the active set, and drives those in play once a frame.
 * Each enemy stores its own index in the active vector, so membership tests and removals need no
 * search, but that vector may then be changed only through AddActive and RemoveActive. Activation
 * runs as a routine beside the frame step, and each hide as a routine of its own. Inject must come
 * before Init, which reads the player and starts the monitor.
 */
#include "Enemies/CrowdManager.h"

#include <cmath>

#include "Enemies/EnemyBase.h"
#include "Player/PlayerController.h"
#include "Player/PlayerHealth.h"
#include "TimeManager.h"
#include "engine/container/Container.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Routines.h"
#include "engine/core/StepLookingAhead.h"
#include "engine/math/Math.h"
#include "engine/physics/PhysicsWorld.h"

// Whole steps only: at 35 s with base 10, floor(3.5) is 3 and the cap is 13; at 9.9 s it is still
// 10.
int CrowdManager::ActiveCap(float playTime, int base) {
    return base + static_cast<int>(std::floor(playTime / kSecondsPerExtraEnemy));
}

void CrowdManager::Inject(engine::Container& c) {
    _player = c.Resolve<PlayerController>();
    _timeManager = c.Resolve<TimeManager>();
    _random = c.Resolve<engine::Random>();
}

void CrowdManager::OnCreate() {
    // Room for the copies made every frame, so that a steady frame allocates nothing.
    _stepBuffer.reserve(64);
}

void CrowdManager::Init() {
    if (PlayerController* player = _player.Get()) _playerTransform = &player->transform();
    _monitor = StartRoutine(ActiveEnemiesMonitor());
}

bool CrowdManager::Monitoring() const {
    return GetEngine().GetRoutines().IsRunning(_monitor);
}

// Without a TimeManager the play time counts as zero, so the cap stays at its fixed part.
int CrowdManager::Cap() const {
    const TimeManager* clocks = _timeManager.Get();
    return ActiveCap(clocks ? clocks->PlayTime() : 0.0f, _maxActiveEnemies);
}

const engine::Transform* CrowdManager::PlayerPlacement() const {
    if (const engine::Transform* cached = _playerTransform.Get()) return cached;
    const PlayerController* player = _player.Get();
    return player ? &player->transform() : nullptr;
}

bool CrowdManager::PlayerDead() const {
    const PlayerController* player = _player.Get();
    const PlayerHealth* health = player ? player->PlayerHealthService() : nullptr;
    return health && health->IsDead();
}

// The index alone proves nothing, since another enemy may hold that slot; the slot must also refer
// back to this very enemy.
bool CrowdManager::IsActive(const EnemyBase& enemy) const {
    const int i = enemy._activeIndex;
    return i >= 0 && static_cast<std::size_t>(i) < _activeEnemiesPool.size() &&
           _activeEnemiesPool[static_cast<std::size_t>(i)].Get() == &enemy;
}

void CrowdManager::AddActive(EnemyBase& enemy) {
    if (IsActive(enemy)) return;
    enemy._activeIndex = static_cast<int>(_activeEnemiesPool.size());
    _activeEnemiesPool.emplace_back(&enemy);
}

// With five in play, removing index 1 moves the enemy at 4 into slot 1 and gives it index 1. When
// the enemy is itself the last, it is briefly given its own index again, so the -1 must be written
// after that.
void CrowdManager::RemoveActive(EnemyBase& enemy) {
    if (!IsActive(enemy)) return;
    const std::size_t i = static_cast<std::size_t>(enemy._activeIndex);
    // The last one takes the freed place; the set has no order.
    _activeEnemiesPool[i] = _activeEnemiesPool.back();
    if (EnemyBase* moved = _activeEnemiesPool[i].Get()) moved->_activeIndex = static_cast<int>(i);
    _activeEnemiesPool.pop_back();
    enemy._activeIndex = -1;
}

void CrowdManager::RegisterEnemy(EnemyBase& enemy) {
    if (IsActive(enemy)) return;
    _enemiesPool.Add(enemy);
}

void CrowdManager::UnregisterEnemy(EnemyBase& enemy) {
    _enemiesPool.Remove(enemy);
}

void CrowdManager::ActivateEnemy() {
    // Only looked up here. It leaves the reserve after a ray has hit, so a failed round of tries
    // keeps it available for the next call.
    EnemyBase* enemy = _enemiesPool.Lowest();
    const engine::Transform* player = PlayerPlacement();
    engine::Random* random = _random.Get();
    if (!enemy || !player || !random) return;
    engine::PhysicsWorld& physics = engine::PhysicsWorld::Of(GetEngine());
    for (int attempt = 0; attempt < kActivationTries; ++attempt) {
        const glm::vec3 p = player->Position();
        const glm::vec3 r = random->InsideUnitSphere();
        // With each component of r between -1 and 1, the offset along x and z runs from -24 to
        // +36.
        const glm::vec3 origin(p.x + (r.x + kDiscOffset) * kDiscRadius, p.y + kRayHeight,
                               p.z + (r.z + kDiscOffset) * kDiscRadius);
        // Starting 10 above the player and 11 long, the ray reaches 1 below the player's position;
        // ground lower than that counts as a miss.
        const std::optional<engine::RaycastHit> hit =
            physics.Raycast(origin, -engine::math::kUp, kRayLength, engine::kDefaultRaycastLayers);
        if (!hit) continue;
        AddActive(*enemy);
        _enemiesPool.Remove(*enemy);
        enemy->Activate(hit->point);
        return;
    }
}

void CrowdManager::DeactivateEnemy(EnemyBase& enemy) {
    enemy.Deactivate();
    RemoveActive(enemy);
    // The activation count is handed over as it stands now, so the delayed hide can tell this
    // departure from a later one.
    StartRoutine(DelayHideEnemy(engine::Ref<EnemyBase>(&enemy), enemy.ActivationCount()));
}

engine::Routine CrowdManager::DelayHideEnemy(engine::Ref<EnemyBase> enemy, unsigned activation) {
    co_await engine::WaitSeconds(kHideSeconds);
    // If the enemy left at count 3, was activated again (4) and left once more within the wait,
    // the first hide finds 4 instead of 3 and leaves the work to the second.
    EnemyBase* e = enemy.Get();
    // An enemy put back into play meanwhile is left where it is.
    if (!e || IsActive(*e) || e->ActivationCount() != activation) co_return;
    _enemiesPool.Add(*e);
    e->gameObject().SetActive(false);
}

engine::Routine CrowdManager::ActiveEnemiesMonitor() {
    while (true) {
        if (static_cast<int>(_activeEnemiesPool.size()) < Cap()) {
            ActivateEnemy();
            co_await engine::NextFrame();
        }
        if (PlayerDead()) {
            // A copy, because DeactivateEnemy reorders the set and frames pass between removals,
            // in which enemies may also leave through their own Tick.
            const std::vector<engine::Ref<EnemyBase>> leaving = _activeEnemiesPool;
            for (const engine::Ref<EnemyBase>& ref : leaving) {
                EnemyBase* enemy = ref.Get();
                if (!enemy || !IsActive(*enemy)) continue;  // it left by itself meanwhile
                DeactivateEnemy(*enemy);
                co_await engine::NextFrame();
            }
            co_return;
        }
        co_await engine::NextFrame();
    }
}

void CrowdManager::OnFrame() {
    UpdateEnemies();
}

void CrowdManager::UpdateEnemies() {
    // A copy: an enemy's step may take it out of the set. The copy lives for this frame only.
    _stepBuffer.clear();
    for (const engine::Ref<EnemyBase>& ref : _activeEnemiesPool)
        if (EnemyBase* enemy = ref.Get()) _stepBuffer.push_back(enemy);
    engine::StepLookingAhead(_stepBuffer, kStepLookAhead, [this](EnemyBase& enemy) {
        // An enemy removed by an earlier step of this same frame is still in the copy, so
        // membership is checked again before its step.
        if (IsActive(enemy)) enemy.Tick(&_turns);
    });
    // Must follow the whole loop: the steps only hand their turns to _turns.
    _turns.Apply();
}
