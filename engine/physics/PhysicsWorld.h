#pragma once
// The physics world: rigid bodies, colliders, 32 named layers with a collision matrix, ray
// casts and overlap spheres (Bullet behind this header). The runtime makes one per engine
// (PhysicsWorld::Of(engine)) and steps it once per fixed physics step, after the components'
// physics-step calls.
//
// Only colliders and bodies whose component is enabled on an object active in the hierarchy
// take part: the others are invisible to every query and every contact.
//
// Placements: static colliders and kinematic bodies follow their objects. Changes are picked
// up lazily, before a step or a query, and only when some placement changed since the last
// look (Engine::PlacementEpoch), so queries always see the objects where they are now.
//
// Query-only colliders (Collider::SetQueryOnly) are kept apart from the stepped world, by layer,
// where the step never looks; only those that moved have their bounds updated, and only when a
// query that can see their layer comes (a collider that changes layer is brought up to date at
// once). Those lying still are in a tree of their layer; those that moved in the last 30 frames
// are in a list of their layer instead, with some room to move. Queries search the stepped
// world's static colliders in a grid of their own (made again after one of them changed), its
// bodies one by one, and the query-only colliders of their layers, and give the results in the
// order given below, so whether a collider is query-only never changes what a query returns.
//
// Queries:
//  - layer masks select the layers of the colliders' objects, read at the time of the query;
//  - triggers are found only while QueriesHitTriggers() is true (the default);
//  - a ray that starts inside a collider does not report that collider (as Bullet's own ray
//    test behaves for convex shapes); one that starts on its surface and goes in hits it at
//    distance 0;
//  - results point at colliders that stay valid until the end of the frame (objects are freed
//    then); keep an engine::Ref<Collider> for longer.

#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <initializer_list>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Collider;
class Engine;
class Rigidbody;

using LayerMask = std::uint32_t;
inline constexpr int kLayerCount = 32;
inline constexpr int kDefaultLayer = 0;
inline constexpr int kIgnoreRaycastLayer = 2;
inline constexpr LayerMask kAllLayers = 0xFFFFFFFFu;
// Every layer except the ignore-raycast one.
inline constexpr LayerMask kDefaultRaycastLayers = kAllLayers & ~(LayerMask{1} << kIgnoreRaycastLayer);

// The mask bit of a layer; 0 for a layer out of range.
constexpr LayerMask LayerBit(int layer) {
    return layer >= 0 && layer < kLayerCount ? LayerMask{1} << layer : LayerMask{0};
}

// One query as it was asked: what a frame's queries cost by themselves is found by asking them
// again, alone (PhysicsWorld::RecordQueries, Replay).
struct QueryRecord {
    enum class Kind : std::uint8_t { Raycast, OverlapSphere };
    Kind kind = Kind::Raycast;
    glm::vec3 origin{0.0f};     // the ray's origin, or the sphere's centre
    glm::vec3 direction{0.0f};  // the ray's direction as given
    float distance = 0.0f;      // the ray's length, or the sphere's radius
    LayerMask layerMask = 0;
};

struct RaycastHit {
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f, 1.0f, 0.0f};  // unit length, facing the ray's origin
    float distance = 0.0f;               // from the ray's origin to point
    Collider* collider = nullptr;        // valid until the end of the frame
};

class PhysicsWorld {
public:
    explicit PhysicsWorld(Engine& engine);
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // The engine's physics world (the runtime provides it; an engine without one gets one here).
    static PhysicsWorld& Of(Engine& engine);

    // One fixed step of the simulation.
    void StepSimulation(float dt);

    // Layers. 0 is "Default" and 2 "Ignore Raycast"; those two keep their names. Content names
    // the others; a name may be used by one layer only. Unnamed layers have an empty name.
    const std::string& LayerName(int layer) const;
    // -1 for an unknown or empty name.
    int NameToLayer(std::string_view name) const;
    // False (with a warning) for an index out of range, a built-in layer or a name already used.
    bool SetLayerName(int layer, std::string_view name);
    // The mask of the named layers; an unknown name is skipped with a warning.
    LayerMask GetMask(std::initializer_list<std::string_view> names) const;

    // The collision matrix: whether bodies on layer a collide with colliders and bodies on layer b
    // (symmetric; all pairs collide at first). Queries ignore it.
    void SetLayerCollision(int a, int b, bool collide);
    bool GetLayerCollision(int a, int b) const;

    glm::vec3 Gravity() const;
    void SetGravity(const glm::vec3& gravity);

    // Whether rays and overlap spheres find triggers.
    bool QueriesHitTriggers() const { return _queriesHitTriggers; }
    void SetQueriesHitTriggers(bool hit) { _queriesHitTriggers = hit; }

    // The closest collider on the masked layers that the ray enters within maxDistance;
    // direction need not be unit length. None for a zero or non-finite direction, a negative
    // distance or non-finite input. Equal distances go to the earliest created collider.
    std::optional<RaycastHit> Raycast(const glm::vec3& origin, const glm::vec3& direction,
                                      float maxDistance = std::numeric_limits<float>::infinity(),
                                      LayerMask layerMask = kDefaultRaycastLayers);

    // The colliders on the masked layers that touch or intersect the sphere, each once, in
    // ascending order of their creation (Collider::Sequence). The second form fills results
    // (cleared first) and reuses its memory.
    std::vector<Collider*> OverlapSphere(const glm::vec3& centre, float radius,
                                         LayerMask layerMask = kAllLayers);
    void OverlapSphere(const glm::vec3& centre, float radius, LayerMask layerMask,
                       std::vector<Collider*>& results);

    // From now on every query (with input it answers) is appended to into; null stops. The
    // list must outlive the recording.
    void RecordQueries(std::vector<QueryRecord>* into) { _recording = into; }
    // Asks a recorded query again, unrecorded; returns how many colliders it found.
    std::size_t Replay(const QueryRecord& query);

    // How the query-only colliders are kept (tests and benchmarks): how many are among those
    // that moved lately, and how often one went over from those lying still or back.
    struct QueryOnlyCounts {
        std::size_t moving = 0;
        std::uint64_t changedTree = 0;
    };
    QueryOnlyCounts QueryOnly() const;

    // Colliders and bodies currently taking part.
    std::size_t ColliderCount() const;
    std::size_t BodyCount() const;

private:
    friend class Collider;
    friend class Rigidbody;

    // Called by the components.
    void AddCollider(Collider& collider);
    void RemoveCollider(Collider& collider);
    void ColliderChanged(Collider& collider);
    Rigidbody* AttachedBody(const Collider& collider) const;
    void AddBody(Rigidbody& body);
    void RemoveBody(Rigidbody& body);
    void BodySettingsChanged(Rigidbody& body);
    void SetBodyKinematic(Rigidbody& body, bool kinematic);
    glm::vec3 BodyVelocity(const Rigidbody& body, bool angular) const;
    void SetBodyVelocity(Rigidbody& body, const glm::vec3& velocity, bool angular);
    void ApplyBodyImpulse(Rigidbody& body, const glm::vec3& impulse);
    void ApplyBodyForce(Rigidbody& body, const glm::vec3& force);
    void MoveBody(Rigidbody& body, const glm::vec3* position, const glm::quat* rotation);
    glm::vec3 BodyPosition(const Rigidbody& body) const;
    glm::quat BodyRotation(const Rigidbody& body) const;

    struct Impl;
    std::unique_ptr<Impl> _impl;
    Engine* _engine;
    bool _queriesHitTriggers = true;
    std::vector<QueryRecord>* _recording = nullptr;
    std::vector<Collider*> _replayed;  // what replayed spheres find
};

}  // namespace engine
