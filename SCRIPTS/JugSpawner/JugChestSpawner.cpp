/*
 * Scatters jugs and chests over the ground with a routine that is started on creation and spread
 * over frames. Each attempt picks a point, casts a ray and instantiates at the hit, and the
 * routine counts the successes. While the spot, the random source or the container is absent,
 * attempts fail and the routine keeps trying.
 */
#include "JugSpawner/JugChestSpawner.h"

#include "engine/container/Container.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/math/Math.h"

namespace {
constexpr glm::vec3 kDown{0.0f, -1.0f, 0.0f};
constexpr float kFullTurn = 360.0f;
}  // namespace

void JugChestSpawner::Inject(engine::Container& c) {
    _diContainer = c.Resolve<engine::Container>();
    _random = c.Resolve<engine::Random>();
}

void JugChestSpawner::OnCreate() { StartRoutine(Spawn()); }

engine::Routine JugChestSpawner::Spawn() {
    _placed = 0;
    _done = false;
    while (true) {
        if (TryPlace(_JugTemplate)) ++_placed;
        if (TryPlace(_ChestTemplate)) ++_placed;
        co_await engine::NextFrame();
        // Tested only after both attempts, so a count of 499 can go to 501 before the loop ends.
        if (_placed >= kTarget) break;
    }
    _done = true;
}

bool JugChestSpawner::TryPlace(const engine::Template& tpl) {
    const engine::Transform* spot = _SpawnPos.Get();
    engine::Random* random = _random.Get();
    if (!spot || !random || !_diContainer) return false;
    const glm::vec2 c = random->InsideUnitCircle();
    const float radius = spot->LocalScale().x;
    const glm::vec3 centre = spot->Position();
    // With a radius of 20, a draw of (0.5, -0.5) starts the ray 10 along x and -10 along z from
    // the centre.
    const glm::vec3 origin(centre.x + c.x * radius, centre.y, centre.z + c.y * radius);
    const std::optional<engine::RaycastHit> hit =
        engine::PhysicsWorld::Of(GetEngine()).Raycast(origin, kDown, kRayLength, _GroundMask);
    if (!hit) return false;
    // Drawn before the template check, so an unset template uses up the same random numbers as a
    // set one.
    const float yaw = random->RangeFloat(0.0f, kFullTurn);
    if (!tpl.IsSet()) return false;
    _diContainer->Instantiate(tpl, hit->point, engine::math::EulerToQuat({0.0f, yaw, 0.0f}));
    return true;
}
