/*
 * Collects turns in parallel arrays, one index per turn, and applies them as a batch.
 */
#include "Enemies/MoverTurns.h"

#include "engine/core/Transform.h"
#include "engine/math/Math.h"

void MoverTurns::Add(engine::Transform& turned, const glm::vec3& way, float blend) {
    _turned.push_back(&turned);
    _ways.push_back(way);
    _blends.push_back(blend);
}

void MoverTurns::Apply() {
    // Every rotation is read before one is written, so an object added twice keeps only its last
    // turn.
    _from.clear();
    for (const engine::Transform* turned : _turned) _from.push_back(turned->Rotation());
    _to.resize(_turned.size());
    engine::math::BlendTowardsLooks(_ways, _from, _blends, _to);
    for (std::size_t i = 0; i < _turned.size(); ++i) _turned[i]->SetRotation(_to[i]);
    _turned.clear();
    _ways.clear();
    _blends.clear();
}
