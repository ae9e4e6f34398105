#pragma once
// The scatterer: at the start of a run it places jugs and chests on the ground of a disc, one
// jug attempt and one chest attempt per frame, until at least kTarget objects stand (so kTarget
// or one more). An attempt casts a ray straight down from a random point of the disc, at the
// disc's height, against the ground layers; where it hits, the object is made through the
// container with a random turn about the vertical axis, at the top of the scene. A miss places
// nothing and does not count; if no ray ever hits, it goes on trying every frame.
//
// The disc's centre is the position of _SpawnPos and its radius that placement's local x
// scale. The routine starts in the creation call, so the first pass runs at once.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {
class Random;
}

class JugChestSpawner : public engine::Component {
public:
    // Objects placed before the routine ends.
    static constexpr int kTarget = 500;
    // How far down a ray looks for the ground.
    static constexpr float kRayLength = 500.0f;

    // Authored.
    engine::Template _JugTemplate;
    engine::Template _ChestTemplate;
    engine::Ref<engine::Transform> _SpawnPos;
    engine::LayerMask _GroundMask = 0;

    void Inject(engine::Container& c) override;
    // Starts the scatter.
    void OnCreate() override;

    engine::Routine Spawn();

    // Objects placed so far, and whether the scatter has ended.
    int Placed() const { return _placed; }
    bool Done() const { return _done; }

private:
    // One attempt with tpl; true when it placed an object.
    bool TryPlace(const engine::Template& tpl);

    int _placed = 0;
    bool _done = false;
    engine::Container* _diContainer = nullptr;
    engine::Ref<engine::Random> _random;
};
