/*
 * Queues turns in parallel lists, where the same index in each belongs to one object, then works
 * them out in two batches at Apply; the lists are emptied afterwards but keep their memory for the
 * next round.
 */
#include "engine/core/Turns.h"

#include "engine/core/Transform.h"
#include "engine/math/Math.h"

namespace engine {

void Turns::Look(Transform& turned, const glm::vec3& way) {
    _looked.push_back(&turned);
    _lookWays.push_back(way);
}

void Turns::Blend(Transform& turned, const glm::vec3& way, float blend) {
    _blended.push_back(&turned);
    _blendWays.push_back(way);
    _blends.push_back(blend);
}

void Turns::Apply() {
    if (!_looked.empty()) {
        _to.resize(_looked.size());
        math::LookRotations(_lookWays, _to);
        for (std::size_t i = 0; i < _looked.size(); ++i) _looked[i]->SetRotation(_to[i]);
    }
    if (!_blended.empty()) {
        _from.clear();
        // Read only after the looks are set, so a blend starts from whatever rotation they left.
        for (const Transform* turned : _blended) _from.push_back(turned->Rotation());
        _to.resize(_blended.size());
        math::BlendTowardsLooks(_blendWays, _from, _blends, _to);
        for (std::size_t i = 0; i < _blended.size(); ++i) _blended[i]->SetRotation(_to[i]);
    }
    _looked.clear();
    _lookWays.clear();
    _blended.clear();
    _blendWays.clear();
    _blends.clear();
}

}  // namespace engine
