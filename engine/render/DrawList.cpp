/*
 * Empties the list between frames and recycles its instance buffers. Clear resets hasCamera, the
 * batches and the counters, but leaves the matrices, light and fog as they were, so they must be
 * set again for the next frame.
 */
#include "engine/render/DrawList.h"

namespace engine {

void DrawList::Clear() {
    hasCamera = false;
    for (auto* batches : {&opaque, &transparent})
        for (auto& b : *batches) {
            b.instances.clear();
            // The cleared vector keeps its capacity, so TakeInstanceBuffer can hand it out again
            // without a new allocation.
            _spareInstances.push_back(std::move(b.instances));
        }
    opaque.clear();
    transparent.clear();
    outlines.clear();
    particles.clear();
    culled = 0;
    distant = 0;
    lowDetail = 0;
    leftOutByCell = 0;
}

std::vector<DrawInstance> DrawList::TakeInstanceBuffer() {
    if (_spareInstances.empty()) return {};
    std::vector<DrawInstance> buffer = std::move(_spareInstances.back());
    _spareInstances.pop_back();
    return buffer;
}

std::size_t DrawList::InstanceCount() const {
    std::size_t n = 0;
    for (const auto& b : opaque) n += b.instances.size();
    for (const auto& b : transparent) n += b.instances.size();
    return n;
}

std::size_t DrawList::OutlinedCount() const {
    std::size_t n = 0;
    for (const auto& b : outlines) n += b.instances.size();
    return n;
}

}  // namespace engine
