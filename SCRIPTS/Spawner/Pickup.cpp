/*
 * Takes a pickup through its states: lying, locked, then flying. Take locks it and starts
 * DelayTake, whose end sets the flag Tick waits for and calls the derived kind's TakeOff. Tick
 * then moves it until it is close enough for Arrive.
 */
#include "Spawner/Pickup.h"

#include "Player/PlayerController.h"
#include "Sounds/SoundDirector.h"
#include "Spawner/SpawnManager.h"
#include "engine/container/Container.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/math/Math.h"
#include "engine/physics/Collider.h"

void Pickup::Inject(engine::Container& c) {
    _player = c.Resolve<PlayerController>();
    _spawnManager = c.Resolve<SpawnManager>();
    _random = c.Resolve<engine::Random>();
    _soundDirector = SoundDirector::Optional(c);
}

void Pickup::PlayArrivalSound(std::string_view soundName) const {
    if (SoundDirector* sound = _soundDirector.Get()) sound->PlaySoundLimited(soundName);
}

void Pickup::Init() {
    // A wait left over from the previous use would otherwise set _isTaken later and send the
    // re-armed pickup off untouched.
    if (_routine) StopRoutine(_routine);
    _isTaken = false;
    _isLocked = false;
    PlayerController* player = _player.Get();
    _playerTransform = player ? &player->transform() : nullptr;
    _initialised = true;
    if (!_collider) _collider = gameObject().GetComponent<engine::Collider>();
    if (engine::Collider* collider = _collider.Get()) collider->SetEnabled(true);
}

void Pickup::Take() {
    if (_isLocked) return;
    // Set before the wait begins, so repeated calls cannot start a second routine.
    _isLocked = true;
    if (engine::Collider* collider = _collider.Get()) collider->SetEnabled(false);
    _routine = StartRoutine(DelayTake());
}

engine::Routine Pickup::DelayTake() {
    // The shortest wait without a random source.
    engine::Random* random = _random.Get();
    co_await engine::WaitSeconds(random ? random->RangeFloat(kMinDelay, kMaxDelay) : kMinDelay);
    _isTaken = true;
    TakeOff();
}

void Pickup::Tick() {
    if (!_isTaken || !_initialised) return;
    const engine::Transform* target = _playerTransform.Get();
    if (!target) return;
    // The player stays where it is while an orb moves.
    engine::Transform& own = transform();
    const glm::vec3 goal = target->Position();
    // A frame of 0.02 s gives a step of 1 unit. MoveTowards does not overshoot, so a pickup 0.6
    // units away lands on the goal and arrives in that same frame.
    const float step = GetEngine().GetTime().DeltaTime() * kSpeed;
    own.SetPosition(engine::math::MoveTowards(own.Position(), goal, step));
    if (engine::math::Distance(own.Position(), goal) < kArrivalDistance) Arrive();
}
