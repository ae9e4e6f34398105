#pragma once
// A breakable jug. Using it breaks it at once: it is used from that moment, it releases either
// experience orbs (three times in ten), as many as 5 to 9 times the player's level, which lie
// until the scanner finds them, or 5 to 9 coins, which fly to the player after their delay;
// every pickup lands within 3 units around the jug at its height; then the jug is destroyed
// (at the end of the frame). Each count comes from a fresh bound of 5 to 9 drawn before every
// pickup, the release stopping at the first bound that does not exceed it; a pool that hands
// out nothing leaves that pickup out.

#include "Interfaces/IInteractable.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

class PlayerStats;
class SpawnManager;
namespace engine {
class Outline;
class Random;
}  // namespace engine

class JugBase : public engine::Component, public IInteractable {
public:
    // A draw of at most this releases orbs; above it, coins.
    static constexpr float kOrbChance = 0.3f;
    // Each bound is an integer from kMinBound up to kMaxBound, both included (times the level for
    // orbs).
    static constexpr int kMinBound = 5;
    static constexpr int kMaxBound = 9;
    // Pickups land within this many units of the jug.
    static constexpr float kScatterRadius = 3.0f;

    void Inject(engine::Container& c) override;
    // Caches the placement; finds the outline on the jug's own object and turns it off.
    void OnCreate() override;

    bool IsInteracted() const override { return _isInteracted; }
    engine::Transform& GetTransform() override { return transform(); }
    // Breaks the jug; the sender is not read.
    void Interact(engine::GameObject& sender) override;
    void ShowOutline(bool show) override;

private:
    // A bound for the next pickup.
    int DrawBound(int factor) const;
    glm::vec3 LandingPoint() const;
    void ReleaseOrbs();
    void ReleaseCoins();

    engine::Ref<engine::Transform> _transform;
    engine::Ref<engine::Outline> _outline;
    engine::Ref<SpawnManager> _spawnManager;
    engine::Ref<PlayerStats> _playerStats;
    engine::Ref<engine::Random> _random;
    bool _isInteracted = false;
};
