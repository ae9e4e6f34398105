/*
 * Breaks a jug on its first use and replaces it with pickups obtained from the spawn manager.
 * Interact makes one draw to choose orbs or coins, the chosen release loop places the pickups, and
 * the jug's object is then destroyed. Missing services fall back to fixed values instead of
 * stopping the break.
 */
#include "JugSpawner/JugBase.h"

#include "Player/PlayerStats.h"
#include "Spawner/SpawnManager.h"
#include "engine/container/Container.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/render/Outline.h"

void JugBase::Inject(engine::Container& c) {
    _spawnManager = c.Resolve<SpawnManager>();
    _playerStats = c.Resolve<PlayerStats>();
    _random = c.Resolve<engine::Random>();
}

void JugBase::OnCreate() {
    _transform = &transform();
    engine::Outline* outline = gameObject().GetComponent<engine::Outline>();
    _outline = outline;
    if (outline) outline->SetEnabled(false);
}

void JugBase::ShowOutline(bool show) {
    if (engine::Outline* outline = _outline.Get()) outline->SetEnabled(show);
}

int JugBase::DrawBound(int factor) const {
    engine::Random* random = _random.Get();
    // RangeInt leaves out its upper end, hence the + 1. At level 4 the possible bounds are 20, 24,
    // 28, 32 and 36.
    return (random ? random->RangeInt(kMinBound, kMaxBound + 1) : kMinBound) * factor;
}

glm::vec3 JugBase::LandingPoint() const {
    const engine::Transform* own = _transform.Get();
    const glm::vec3 at = own ? own->Position() : glm::vec3(0.0f);
    engine::Random* random = _random.Get();
    // The circle's second coordinate goes to z, which keeps the scatter horizontal: (0.6, -0.8)
    // lands 1.8 along x and -2.4 along z.
    const glm::vec2 c = random ? random->InsideUnitCircle() : glm::vec2(0.0f);
    return at + glm::vec3(kScatterRadius * c.x, 0.0f, kScatterRadius * c.y);
}

void JugBase::Interact(engine::GameObject&) {
    if (_isInteracted) return;
    // Set before the release because the object outlives Destroy until the end of the frame, and a
    // second use in that time must release nothing.
    _isInteracted = true;
    engine::Random* random = _random.Get();
    const float draw = random ? random->Value() : 1.0f;
    if (draw <= kOrbChance)
        ReleaseOrbs();
    else
        ReleaseCoins();
    GetEngine().Destroy(gameObject());
}

void JugBase::ReleaseOrbs() {
    SpawnManager* spawner = _spawnManager.Get();
    const PlayerStats* stats = _playerStats.Get();
    const int level = stats ? stats->CurrentLevel() : 1;
    // The bound is redrawn at each test: at level 1, draws of 9, 8, 7, 6, 5, 5 give five orbs. A
    // pickup that was left out still advances count, so the loop ends even when nothing is handed
    // out.
    for (int count = 0; count < DrawBound(level); ++count) {
        Exp* orb = spawner ? spawner->GetExp() : nullptr;
        if (!orb) continue;
        orb->Init();
        orb->transform().SetPosition(LandingPoint());
    }
}

void JugBase::ReleaseCoins() {
    SpawnManager* spawner = _spawnManager.Get();
    for (int count = 0; count < DrawBound(1); ++count) {
        Coin* coin = spawner ? spawner->GetCuprumCoin() : nullptr;
        if (!coin) continue;
        coin->Init();
        coin->transform().SetPosition(LandingPoint());
        coin->TakeCoin();
    }
}
