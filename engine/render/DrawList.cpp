#include "engine/render/DrawList.h"

namespace engine {

void DrawList::Clear() {
    hasCamera = false;
    opaque.clear();
    transparent.clear();
    outlines.clear();
    particles.clear();
    culled = 0;
    distant = 0;
    lowDetail = 0;
    leftOutByCell = 0;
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
