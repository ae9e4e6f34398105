#pragma once
// A stand-in for a crowded run, built through the engine's public components only: a ground,
// a sun, a character that runs a circle with the game's follow camera behind it, enemies
// (capsule renderer, capsule collider and a component that moves each one every frame) and
// orbs lying on the ground (renderer and trigger collider). The character asks four
// overlap-sphere queries every frame, like weapons and pickups do.

#include <string>

namespace engine {
class Engine;
class Scene;
}  // namespace engine

namespace bench {

struct CrowdSize {
    int enemies = 100;
    int orbs = 5000;
};

inline constexpr CrowdSize kCapsCrowd{100, 5000};
inline constexpr CrowdSize kStressCrowd{1000, 20000};

// Fills scene with the crowd; the same size and seed give the same placements.
void BuildCrowdScene(engine::Scene& scene, const CrowdSize& size);

// Registers the crowd as a scene named name, so an application can load it.
void RegisterCrowdScene(engine::Engine& engine, const std::string& name, const CrowdSize& size);

}  // namespace bench
