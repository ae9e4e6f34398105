#include "engine/physics/PhysicsWorld.h"

#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>
#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoundsGrid.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PartArena.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

namespace detail {

struct Pose {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

struct BodyNode;

// What the world keeps for a collider that takes part. A solid collider on an object with a
// body in the world is a child of that body's shape; a query-only collider lies in the query
// broadphase of its layer, or in the list of its layer's movers; any other collider has a
// static collision object of its own in the stepped world. The last two follow their objects.
struct ColliderNode {
    Collider* collider = nullptr;
    GameObject* object = nullptr;
    Transform* transform = nullptr;
    std::uint64_t sequence = 0;
    ColliderShape shape;
    glm::vec3 scale{1.0f};  // object scale the shape was built for
    std::unique_ptr<btCollisionShape> btShape;  // not for query-only colliders: the world never steps them
    BodyNode* body = nullptr;
    std::unique_ptr<btCollisionObject> staticObject;  // static colliders only
    bool queryOnly = false;
    btBroadphaseProxy* queryProxy = nullptr;          // a query-only collider lying still
    bool queryMoving = false;                         // a query-only collider among its layer's movers
    int treeLayer = 0;                                // the layer whose tree or movers it is among
    int pendingLayer = -1;                            // the layer whose queries must bring it up to date, if any
    std::size_t pendingIndex = 0;                     // in that layer's list of them
    std::size_t movingIndex = 0;                      // among its layer's movers
    Pose objectPose;                                  // the object's placement as last seen (without a body)
    int layer = 0;      // the layer its collision object was added with (stepped world)
    int seenLayer = 0;  // its object's layer as queries see it: read again by every sync that looks at it
    bool trigger = false;
    std::size_t index = 0;        // in the world's list of colliders
    std::size_t staticIndex = 0;  // in the world's list of static or of query-only colliders
    bool warned = false;
};

struct BodyNode {
    Rigidbody* rigidbody = nullptr;
    GameObject* object = nullptr;
    Transform* transform = nullptr;
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btCompoundShape> compound;
    btEmptyShape empty;
    std::vector<ColliderNode*> children;  // in creation order
    Pose pose;                            // the body's pose in the simulation
    Pose objectPose;                      // the object's placement as last seen or written
    glm::vec3 scale{1.0f};
    int layer = 0;
    std::size_t index = 0;
    bool hasMove = false;
    Pose move;
    bool warned = false;
};

}  // namespace detail

using detail::BodyNode;
using detail::ColliderNode;
using detail::Pose;

namespace {

enum NodeKind : int { kColliderNode = 1, kBodyNode = 2 };

// Queries widen their broadphase search by this much, so that rounding in the bounds never
// drops a shape that the exact test would find.
constexpr float kBroadphasePad = 1e-3f;

// A query-only collider that has not moved for this many frames goes back to the tree of those
// lying still; one that moves leaves it at its first move.
constexpr std::uint64_t kQueryStillFrames = 30;
// How much wider than its own bounds a moving query-only collider is kept among its layer's
// movers, in units on every side: an enemy running at 5 units a second stays in them for a few
// frames.
constexpr float kMovingMargin = 0.4f;

// Calls f(layer) for each layer in the mask, lowest first.
template <class F>
void ForEachLayerIn(LayerMask mask, F&& f) {
    for (std::size_t layer = 0; mask != 0; ++layer, mask >>= 1)
        if ((mask & 1u) != 0) f(layer);
}

btVector3 ToBt(const glm::vec3& v) {
    return btVector3(v.x, v.y, v.z);
}
btQuaternion ToBt(const glm::quat& q) {
    return btQuaternion(q.x, q.y, q.z, q.w);
}
glm::vec3 FromBt(const btVector3& v) {
    return glm::vec3(v.x(), v.y(), v.z());
}
glm::quat FromBt(const btQuaternion& q) {
    return glm::quat(q.w(), q.x(), q.y(), q.z());
}
btTransform ToBt(const Pose& p) {
    return btTransform(ToBt(p.rotation), ToBt(p.position));
}

bool Finite(const glm::vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
bool Finite(const glm::quat& q) {
    return std::isfinite(q.w) && std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z);
}
bool Same(const Pose& a, const Pose& b) {
    return a.position == b.position && a.rotation == b.rotation;
}

// The world placement and scale of an object (roots read their fields directly).
void ReadPlacement(const Transform& t, Pose& pose, glm::vec3& scale) {
    if (t.Parent() == nullptr) {
        pose.position = t.LocalPosition();
        pose.rotation = t.LocalRotation();
        scale = t.LocalScale();
    } else {
        pose.position = t.Position();
        pose.rotation = t.Rotation();
        scale = t.LossyScale();
    }
}

std::unique_ptr<btCollisionShape> MakeShape(const ColliderShape& s) {
    switch (s.kind) {
        case ShapeKind::Box: {
            auto box = std::make_unique<btBoxShape>(ToBt(s.halfExtents));
            const float smallest = std::min({s.halfExtents.x, s.halfExtents.y, s.halfExtents.z});
            if (box->getMargin() > smallest * 0.5f) box->setMargin(smallest * 0.5f);
            return box;
        }
        case ShapeKind::Sphere:
            return std::make_unique<btSphereShape>(s.radius);
        case ShapeKind::Capsule:
            switch (s.axis) {
                case Axis::X:
                    return std::make_unique<btCapsuleShapeX>(s.radius, 2.0f * s.halfHeight);
                case Axis::Y:
                    return std::make_unique<btCapsuleShape>(s.radius, 2.0f * s.halfHeight);
                case Axis::Z:
                    return std::make_unique<btCapsuleShapeZ>(s.radius, 2.0f * s.halfHeight);
            }
    }
    return std::make_unique<btSphereShape>(s.radius);
}

// Where a shape lies for an object (or body) pose: its centre offset turns with the object.
Pose ShapeWorldPose(const Pose& objectPose, const ColliderShape& shape) {
    return Pose{objectPose.position + objectPose.rotation * shape.centre, objectPose.rotation};
}

// Drag as a rate per second -> Bullet's damping, which scales velocity by (1 - d)^dt.
float DampingForDrag(float drag) {
    return 1.0f - std::exp(-drag);
}

// Contacts are needed only where a dynamic body meets something solid on a colliding layer:
// pairs of static and kinematic objects, triggers and shapeless bodies make none.
struct PairFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        if ((p0->m_collisionFilterGroup & p1->m_collisionFilterMask) == 0 ||
            (p1->m_collisionFilterGroup & p0->m_collisionFilterMask) == 0)
            return false;
        const auto* o0 = static_cast<const btCollisionObject*>(p0->m_clientObject);
        const auto* o1 = static_cast<const btCollisionObject*>(p1->m_clientObject);
        if (!o0->hasContactResponse() || !o1->hasContactResponse()) return false;
        return !(o0->isStaticOrKinematicObject() && o1->isStaticOrKinematicObject());
    }
};

// A collider or a body of an object.
struct Part {
    ColliderNode* collider;
    BodyNode* body;
};

// The parts of each object with any, in the order they joined: a record of the world's that the
// object points to (GameObject::PhysicsRecord), so that looking up a moved object reads the
// object itself, and one without parts costs nothing. An object's first part lies in its record
// (most objects have one), the others in a list of their own.
class PartsOf {
public:
    explicit PartsOf(PartArena& arena) : _arena(&arena) {}
    PartsOf(const PartsOf&) = delete;
    PartsOf& operator=(const PartsOf&) = delete;
    // The objects still recorded (the world goes before them) no longer point at it.
    ~PartsOf() {
        for (const PartArena::Owned<Record>& r : _records) r->object->SetPhysicsRecord(nullptr);
    }

    // Calls visit(part) for each part of the object, in the order they were added; returns how
    // many there were (visit must not add or remove any).
    template <class F>
    static std::size_t ForEach(const GameObject& object, F&& visit) {
        const auto* record = static_cast<const Record*>(object.PhysicsRecord());
        if (!record) return 0;
        visit(record->first);
        for (const Part& p : record->more) visit(p);
        return 1 + record->more.size();
    }

    void Add(GameObject& object, Part part) {
        object.CountPhysicsPart(1);
        auto* record = static_cast<Record*>(object.PhysicsRecord());
        if (record) {
            record->more.push_back(part);
            return;
        }
        PartArena::Owned<Record> owned = _arena->New<Record>();
        owned->object = &object;
        owned->first = part;
        owned->index = _records.size();
        object.SetPhysicsRecord(owned.get());
        _records.push_back(std::move(owned));
    }

    void Remove(GameObject& object, const void* node) {
        auto* record = static_cast<Record*>(object.PhysicsRecord());
        if (!record) return;
        const auto same = [&](const Part& p) { return p.collider == node || p.body == node; };
        const std::size_t before = record->more.size();
        std::erase_if(record->more, same);
        if (record->more.size() != before) object.CountPhysicsPart(-1);
        if (same(record->first)) {
            object.CountPhysicsPart(-1);
            if (record->more.empty()) {
                Forget(*record);
                return;
            }
            // The next one moves up into the record.
            record->first = record->more.front();
            record->more.erase(record->more.begin());
        }
    }

private:
    struct Record {
        GameObject* object = nullptr;
        Part first{nullptr, nullptr};
        std::vector<Part> more;  // the parts after the first, if any
        std::size_t index = 0;   // in _records
    };

    void Forget(Record& record) {
        record.object->SetPhysicsRecord(nullptr);
        const std::size_t i = record.index;
        std::swap(_records[i], _records.back());
        _records[i]->index = i;
        _records.pop_back();
    }

    PartArena* _arena;
    std::vector<PartArena::Owned<Record>> _records;
};

}  // namespace

struct PhysicsWorld::Impl {
    Impl() : dispatcher(&config), world(&dispatcher, &broadphase, &solver, &config) {
        world.setGravity(btVector3(0.0f, -9.81f, 0.0f));
        world.setForceUpdateAllAabbs(false);
        world.getPairCache()->setOverlapFilterCallback(&filter);
        names[kDefaultLayer] = "Default";
        names[kIgnoreRaycastLayer] = "Ignore Raycast";
        matrix.fill(kAllLayers);
    }

    // The nodes and records of the colliders and bodies (it goes after them).
    PartArena arena;
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher;
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world;
    PairFilter filter;
    // Query-only colliders that lie still live in broadphases of their own that are never
    // stepped, one for each layer; a query searches only the layers of its mask.
    btNullPairCache noPairs;
    std::array<std::unique_ptr<btDbvtBroadphase>, kLayerCount> queryTrees;
    // Those that moved in the last kQueryStillFrames frames are listed by layer instead, each
    // with the bounds it is kept in and the frame it last moved in: they move nearly every frame,
    // and reading a list of a few hundred bounds costs a query less than mending a tree of them
    // costs every move.
    struct Mover {
        glm::vec3 min;
        glm::vec3 max;
        ColliderNode* node;
        std::uint64_t movedFrame;
    };
    std::array<std::vector<Mover>, kLayerCount> movers;
    LayerMask moverLayers = 0;      // the layers that have any
    std::uint64_t changedTree = 0;  // colliders gone from the still trees to the movers or back
    std::uint64_t frame = 0;                  // the engine's frame at the latest sync
    std::uint64_t settledFrame = ~std::uint64_t{0};  // the frame whose movers were last settled
    // Query-only colliders whose objects were touched but that are not yet brought up to date,
    // by the layer they are seen on: only a query that can see a layer brings its ones up to date.
    std::array<std::vector<ColliderNode*>, kLayerCount> pending;
    LayerMask pendingLayers = 0;

    std::vector<PartArena::Owned<ColliderNode>> colliders;
    // Colliders without a body, with the placement each was last seen at, packed densely for the
    // scan that looks for moved objects: the static ones of the stepped world, and the
    // query-only ones.
    struct StaticEntry {
        Transform* transform;
        Pose pose;
        glm::vec3 scale;
        ColliderNode* node;
    };
    std::vector<StaticEntry> statics;
    std::vector<StaticEntry> queryOnly;
    // The static colliders of the stepped world as queries search them: a grid of their bounds in
    // the stepped world, made again at the first query after one was added, taken away, moved,
    // made anew or seen on another layer (the stepped world's own tree, kept for contacts, is a
    // poor one to search: the ground lies deep in it, under branches as wide as the level).
    BoundsGrid staticGrid;
    LayerMask staticLayers = 0;  // the layers its colliders are seen on: a query on none of them skips it
    std::vector<ColliderNode*> staticItems;
    std::vector<BoundsGrid::Box> staticBoxes;  // reused between builds
    bool staticStale = true;
    std::vector<PartArena::Owned<BodyNode>> bodies;
    // The colliders and bodies of each object, in the order they joined: what the sync of a
    // touched placement looks at.
    PartsOf partsOf{arena};
    std::uint64_t syncedEpoch = ~std::uint64_t{0};
    std::vector<Transform*> touched;  // reused between syncs
    std::vector<std::pair<std::uint64_t, Collider*>> overlapFound;  // reused between overlap queries
    bool filtersDirty = false;
    bool staticLayerChanged = false;  // a sync saw a static collider's object on another layer

    std::array<std::string, kLayerCount> names;
    std::array<LayerMask, kLayerCount> matrix{};

    int Group(int layer) const { return static_cast<int>(LayerBit(layer)); }
    int Mask(int layer) const {
        return layer >= 0 && layer < kLayerCount ? static_cast<int>(matrix[static_cast<std::size_t>(layer)])
                                                 : 0;
    }

    // --- colliders without a body ---

    void AddStatic(ColliderNode& n, const Pose& objectPose) {
        n.objectPose = objectPose;
        n.staticObject = std::make_unique<btCollisionObject>();
        n.staticObject->setCollisionShape(n.btShape.get());
        n.staticObject->setWorldTransform(ToBt(ShapeWorldPose(objectPose, n.shape)));
        int flags = btCollisionObject::CF_STATIC_OBJECT;
        if (n.collider->IsTrigger()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        n.staticObject->setCollisionFlags(flags);
        n.staticObject->setUserPointer(&n);
        n.staticObject->setUserIndex(kColliderNode);
        world.addCollisionObject(n.staticObject.get(), Group(n.layer), Mask(n.layer));
        // Static objects are never simulated; their bounds are updated when they move.
        n.staticObject->setActivationState(ISLAND_SLEEPING);
        n.staticIndex = statics.size();
        statics.push_back(StaticEntry{n.transform, objectPose, n.scale, &n});
        staticStale = true;
    }

    void RemoveStatic(ColliderNode& n) {
        world.removeCollisionObject(n.staticObject.get());
        n.staticObject.reset();
        SwapRemove(statics, n);
        staticStale = true;
    }

    static void SwapRemove(std::vector<StaticEntry>& list, const ColliderNode& n) {
        list[n.staticIndex] = list.back();
        list[n.staticIndex].node->staticIndex = n.staticIndex;
        list.pop_back();
    }

    // --- query-only colliders ---

    static void QueryBounds(const ColliderNode& n, glm::vec3& min, glm::vec3& max) {
        const Pose pose = ShapeWorldPose(n.objectPose, n.shape);
        ShapeBounds(n.shape, pose.position, pose.rotation, min, max);
    }

    // The tree of a layer's query-only colliders that lie still, made when first needed.
    btDbvtBroadphase& QueryTree(int layer) {
        std::unique_ptr<btDbvtBroadphase>& tree = queryTrees[static_cast<std::size_t>(layer)];
        if (!tree) {
            // It never looks for pairs: adding and removing a proxy only updates its tree (a
            // logarithm of the number of proxies).
            tree = std::make_unique<btDbvtBroadphase>(&noPairs);
            tree->m_deferedcollide = true;
        }
        return *tree;
    }
    // Calls search(tree) for the tree of each layer in the mask that has one.
    template <class F>
    void ForQueryTrees(LayerMask mask, F&& search) {
        ForEachLayerIn(mask, [&](std::size_t layer) {
            if (queryTrees[layer]) search(*queryTrees[layer]);
        });
    }
    // Calls search(movers) for the movers of each layer in the mask that has any.
    template <class F>
    void ForMovers(LayerMask mask, F&& search) {
        ForEachLayerIn(moverLayers & mask, [&](std::size_t layer) { search(std::as_const(movers[layer])); });
    }

    void AddQuery(ColliderNode& n, const Pose& objectPose) {
        n.objectPose = objectPose;
        n.queryOnly = true;
        Home(n, false, n.seenLayer, frame);
        n.staticIndex = queryOnly.size();
        queryOnly.push_back(StaticEntry{n.transform, objectPose, n.scale, &n});
    }

    void RemoveQuery(ColliderNode& n) {
        Unpend(n);
        Unhome(n);
        n.queryOnly = false;
        SwapRemove(queryOnly, n);
    }

    // The bounds a moving one is kept in: larger than its own, so that they change only when it
    // has moved out of them.
    static void Widen(glm::vec3& min, glm::vec3& max) {
        min -= glm::vec3(kMovingMargin);
        max += glm::vec3(kMovingMargin);
    }

    // Puts a query-only collider into the still tree or among the movers of a layer: with its
    // own bounds where it lies still, with wider ones where it moves.
    void Home(ColliderNode& n, bool moving, int layer, std::uint64_t movedFrame) {
        glm::vec3 min;
        glm::vec3 max;
        QueryBounds(n, min, max);
        n.treeLayer = layer;
        n.queryMoving = moving;
        if (!moving) {
            n.queryProxy = QueryTree(layer).createProxy(ToBt(min), ToBt(max), 0, &n, Group(n.layer), Mask(n.layer),
                                                        &dispatcher);
            return;
        }
        Widen(min, max);
        std::vector<Mover>& list = movers[static_cast<std::size_t>(layer)];
        n.movingIndex = list.size();
        list.push_back(Mover{min, max, &n, movedFrame});
        moverLayers |= LayerBit(layer);
    }
    // Takes it out of its tree or list.
    void Unhome(ColliderNode& n) {
        if (!n.queryMoving) {
            QueryTree(n.treeLayer).destroyProxy(n.queryProxy, &dispatcher);
            n.queryProxy = nullptr;
            return;
        }
        std::vector<Mover>& list = movers[static_cast<std::size_t>(n.treeLayer)];
        list[n.movingIndex] = list.back();
        list[n.movingIndex].node->movingIndex = n.movingIndex;
        list.pop_back();
        if (list.empty()) moverLayers &= ~LayerBit(n.treeLayer);
        n.queryMoving = false;
    }
    Mover& MoverOf(const ColliderNode& n) { return movers[static_cast<std::size_t>(n.treeLayer)][n.movingIndex]; }

    // Moves a query-only collider into the still tree or among the movers of a layer; one that
    // stays a mover keeps the frame it last moved in.
    void Rehome(ColliderNode& n, bool moving, int layer) {
        const bool was = n.queryMoving;
        const std::uint64_t movedFrame = was && moving ? MoverOf(n).movedFrame : frame;
        Unhome(n);
        Home(n, moving, layer, movedFrame);
        if (was != moving) ++changedTree;
    }

    void MoveQuery(ColliderNode& n) {
        if (!n.queryMoving) {
            Rehome(n, true, n.treeLayer);
            return;
        }
        Mover& kept = MoverOf(n);
        kept.movedFrame = frame;
        glm::vec3 min;
        glm::vec3 max;
        QueryBounds(n, min, max);
        const bool inside = kept.min.x <= min.x && kept.min.y <= min.y && kept.min.z <= min.z &&
                            max.x <= kept.max.x && max.y <= kept.max.y && max.z <= kept.max.z;
        if (inside) return;
        Widen(min, max);
        kept.min = min;
        kept.max = max;
    }

    // Once a frame: query-only colliders that have not moved for kQueryStillFrames frames lie
    // still again.
    void SettleQueries() {
        if (settledFrame == frame) return;
        settledFrame = frame;
        ForEachLayerIn(moverLayers, [&](std::size_t layer) {
            std::vector<Mover>& list = movers[layer];
            for (std::size_t i = 0; i < list.size();) {
                if (frame - list[i].movedFrame < kQueryStillFrames) {
                    ++i;
                    continue;
                }
                Rehome(*list[i].node, false, static_cast<int>(layer));  // the last mover takes slot i
            }
        });
    }

    // A query-only collider to bring up to date when a query next looks at its layer.
    void Pend(ColliderNode& n) {
        if (n.pendingLayer >= 0) return;
        const int layer = n.seenLayer;
        std::vector<ColliderNode*>& list = pending[static_cast<std::size_t>(layer)];
        n.pendingLayer = layer;
        n.pendingIndex = list.size();
        list.push_back(&n);
        pendingLayers |= LayerBit(layer);
    }
    void Unpend(ColliderNode& n) {
        if (n.pendingLayer < 0) return;
        std::vector<ColliderNode*>& list = pending[static_cast<std::size_t>(n.pendingLayer)];
        list[n.pendingIndex] = list.back();
        list[n.pendingIndex]->pendingIndex = n.pendingIndex;
        list.pop_back();
        n.pendingLayer = -1;
    }
    // Brings the waiting query-only colliders of the masked layers up to date.
    void SyncPending(LayerMask layers, Log& log) {
        const LayerMask due = pendingLayers & layers;
        pendingLayers &= ~due;
        ForEachLayerIn(due, [&](std::size_t layer) {
            std::vector<ColliderNode*>& list = pending[layer];
            // By index: bringing one up to date never adds to the list of its layer.
            for (std::size_t i = 0; i < list.size(); ++i) {
                AskAhead(list, i);
                ColliderNode& n = *list[i];
                n.pendingLayer = -1;
                SyncStatic(queryOnly[n.staticIndex], log);
            }
            list.clear();
        });
    }
    // Those waiting are strewn about memory, each in three places: the ones a few steps ahead are
    // asked for while this one is brought up to date (hints only).
    void AskAhead(const std::vector<ColliderNode*>& list, std::size_t i) const {
        constexpr std::size_t kNodeAhead = 8;   // its node, whose pointers lead to the rest
        constexpr std::size_t kPartsAhead = 4;  // its object, its placement and its entry
        if (i + kNodeAhead < list.size()) AskFor(list[i + kNodeAhead], sizeof(ColliderNode));
        if (i + kPartsAhead >= list.size()) return;
        const ColliderNode& n = *list[i + kPartsAhead];
        __builtin_prefetch(n.object);
        AskFor(n.transform, kPlacementBytes);
        AskFor(&queryOnly[n.staticIndex], sizeof(StaticEntry));
    }
    // A transform's parent and local placement lie at its start; its cached matrices after them
    // are not read.
    static constexpr std::size_t kPlacementBytes = 128;
    // Every cache line of size bytes at an address (a hint only).
    static void AskFor(const void* at, std::size_t size) {
        constexpr std::size_t kLine = 64;
        const auto* bytes = static_cast<const char*>(at);
        for (std::size_t offset = 0; offset < size; offset += kLine) __builtin_prefetch(bytes + offset);
    }
    void ForgetPending() {
        for (std::vector<ColliderNode*>& list : pending) {
            for (ColliderNode* n : list) n->pendingLayer = -1;
            list.clear();
        }
        pendingLayers = 0;
    }

    void ReAddStatic(ColliderNode& n) {
        world.removeCollisionObject(n.staticObject.get());
        world.addCollisionObject(n.staticObject.get(), Group(n.layer), Mask(n.layer));
        staticStale = true;
    }

    // The bounds the stepped world keeps for each static collider, widened by pad, in the grid;
    // whether a query on the masked layers needs to search it.
    bool StaticGridFor(LayerMask mask) {
        EnsureStaticGrid();
        return (staticLayers & mask) != 0;
    }
    void EnsureStaticGrid() {
        if (!staticStale) return;
        staticStale = false;
        staticLayers = 0;
        staticItems.clear();
        staticBoxes.clear();
        const glm::vec3 pad(kBroadphasePad);
        for (const StaticEntry& e : statics) {
            // Every static collider is in the stepped world, with the bounds it keeps for contacts.
            const btBroadphaseProxy* proxy = e.node->staticObject->getBroadphaseHandle();
            staticItems.push_back(e.node);
            staticLayers |= LayerBit(e.node->seenLayer);
            staticBoxes.push_back(BoundsGrid::Box{FromBt(proxy->m_aabbMin) - pad, FromBt(proxy->m_aabbMax) + pad});
        }
        staticGrid.Build(staticBoxes);
    }

    // --- bodies ---

    void AddToWorld(BodyNode& b) {
        btRigidBody& body = *b.body;
        world.addRigidBody(&body, Group(b.layer), Mask(b.layer));
        body.forceActivationState(DISABLE_DEACTIVATION);
    }

    // Applies the component's settings and the body's children to the Bullet body (which must
    // be out of the world) without touching the component's object.
    void ConfigureBody(BodyNode& b) {
        const Rigidbody& rb = *b.rigidbody;
        btRigidBody& body = *b.body;

        auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(b.children.size()));
        for (ColliderNode* c : b.children)
            compound->addChildShape(btTransform(btQuaternion::getIdentity(), ToBt(c->shape.centre)),
                                    c->btShape.get());
        if (b.children.empty()) {
            body.setCollisionShape(&b.empty);
        } else {
            body.setCollisionShape(compound.get());
        }
        b.compound = std::move(compound);

        int flags = body.getCollisionFlags() &
                    ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE |
                      btCollisionObject::CF_STATIC_OBJECT);
        if (rb.IsKinematic()) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        if (b.children.empty()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        body.setCollisionFlags(flags);

        if (rb.IsKinematic()) {
            body.setMassProps(0.0f, btVector3(0.0f, 0.0f, 0.0f));
        } else {
            const float mass = rb.Mass();
            btVector3 inertia(0.4f * mass, 0.4f * mass, 0.4f * mass);
            if (b.children.size() == 1) {
                b.children.front()->btShape->calculateLocalInertia(mass, inertia);
            } else if (!b.children.empty()) {
                b.compound->calculateLocalInertia(mass, inertia);
            }
            // A tiny shape (an object scaled to 0) would get a near-infinite inverse inertia.
            const float least = mass * 1e-4f;
            inertia.setMax(btVector3(least, least, least));
            body.setMassProps(mass, inertia);
        }
        body.updateInertiaTensor();
        body.setDamping(DampingForDrag(rb.Drag()), DampingForDrag(rb.AngularDrag()));
        body.setAngularFactor(rb.FreezeRotation() ? 0.0f : 1.0f);
        if (rb.FreezeRotation()) body.setAngularVelocity(btVector3(0.0f, 0.0f, 0.0f));
        if (rb.UseGravity()) {
            body.setFlags(body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
            body.setGravity(world.getGravity());
        } else {
            body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
            body.setGravity(btVector3(0.0f, 0.0f, 0.0f));
        }
        if (rb.IsKinematic()) {
            body.setLinearVelocity(btVector3(0.0f, 0.0f, 0.0f));
            body.setAngularVelocity(btVector3(0.0f, 0.0f, 0.0f));
        }
    }

    void RebuildBody(BodyNode& b) {
        world.removeRigidBody(b.body.get());
        ConfigureBody(b);
        AddToWorld(b);
    }

    void PlaceBody(BodyNode& b, const Pose& pose, bool teleport) {
        b.pose = pose;
        const btTransform t = ToBt(pose);
        b.body->setWorldTransform(t);
        if (teleport) b.body->setInterpolationWorldTransform(t);
        world.updateSingleAabb(b.body.get());
    }

    // --- keeping up with placements ---

    void Warn(bool& warned, const std::string& text, Log& log) {
        if (warned) return;
        warned = true;
        log.Warning(text);
    }

    // Brings colliders and bodies up to date with their objects' placements, as far as a query
    // on the given layers needs them (a step needs none of the query-only ones). Only what was
    // moved since the last look (the engine hands over the touched placements) is looked at:
    // bodies and colliders of the stepped world at once, query-only colliders when a query on
    // their layer comes; after many moves, or the first time, everything is, at once.
    void Sync(std::uint64_t epoch, Engine& engine, Log& log, LayerMask layers) {
        frame = engine.GetTime().FrameCount();
        Gather(epoch, engine, log);
        SettleQueries();
        if (pendingLayers & layers) SyncPending(layers, log);
    }

    void Gather(std::uint64_t epoch, Engine& engine, Log& log) {
        if (epoch == syncedEpoch) return;
        const bool first = syncedEpoch == ~std::uint64_t{0};
        syncedEpoch = epoch;
        engine.TakeTouchedPlacements(touched);
        if (first || touched.size() * 4 > statics.size() + queryOnly.size() + bodies.size()) {
            ForgetPending();
            for (StaticEntry& e : statics) SyncStatic(e, log);
            for (StaticEntry& e : queryOnly) SyncStatic(e, log);
            for (auto& bp : bodies) SyncBody(*bp, log);
        } else {
            for (Transform* t : touched) SyncTouched(*t, log);
        }
    }

    void SyncTouched(Transform& t, Log& log) { SyncBeneath(t.gameObject(), log); }

    // The parts of an object and of those beneath it that have any.
    void SyncBeneath(const GameObject& o, Log& log) {
        const std::uint32_t beneath = o.PhysicsPartsBeneath();
        if (beneath == 0) return;
        const std::size_t own = PartsOf::ForEach(o, [&](const Part& p) {
            if (p.body) {
                SyncBody(*p.body, log);
                return;
            }
            ColliderNode* n = p.collider;
            if (n->body) return;
            if (!n->queryOnly) {
                if (n->staticIndex < statics.size()) SyncStatic(statics[n->staticIndex], log);
                return;
            }
            // One that left its layer is brought up to date now: queries on either layer see that.
            if (o.GetLayer() == n->seenLayer) {
                Pend(*n);
                return;
            }
            Unpend(*n);
            SyncStatic(queryOnly[n->staticIndex], log);
        });
        // An enemy's or a pickup's parts are all on its root: its model beneath is not looked at.
        if (own == beneath) return;
        for (const Transform* child : o.transform().Children()) SyncBeneath(child->gameObject(), log);
    }

    void SyncStatic(StaticEntry& e, Log& log) {
        ColliderNode& node = *e.node;
        const int seen = node.object->GetLayer();
        if (node.staticObject && seen != node.seenLayer) staticStale = true;
        node.seenLayer = seen;
        if (node.staticObject && node.seenLayer != node.layer) staticLayerChanged = true;
        if (node.queryOnly && node.treeLayer != node.seenLayer)
            Rehome(node, node.queryMoving, node.seenLayer);
        Pose pose;
        glm::vec3 scale(1.0f);
        ReadPlacement(*e.transform, pose, scale);
        if (pose.position == e.pose.position && pose.rotation == e.pose.rotation && scale == e.scale)
            return;
        e.pose = pose;
        e.scale = scale;
        ColliderNode& n = *e.node;
        const bool rescaled = scale != n.scale && Finite(scale);
        if (rescaled) {
            n.scale = scale;
            n.shape = n.collider->ScaledShape(scale);
            if (n.staticObject) {
                std::unique_ptr<btCollisionShape> old = std::move(n.btShape);
                n.btShape = MakeShape(n.shape);
                staticStale = true;
                world.removeCollisionObject(n.staticObject.get());
                n.staticObject->setCollisionShape(n.btShape.get());
                world.addCollisionObject(n.staticObject.get(), Group(n.layer), Mask(n.layer));
            }
        }
        if (!rescaled && Same(pose, n.objectPose)) return;
        if (!Finite(pose.position) || !Finite(pose.rotation)) {
            Warn(
                n.warned,
                fmt::format(
                    "Physics: collider on '{}' has a placement that is not finite; it stays where it was",
                    n.object->GetName()),
                log);
            if (rescaled && n.queryOnly) MoveQuery(n);  // the new shape where it was
            return;
        }
        n.objectPose = pose;
        if (n.queryOnly) {
            MoveQuery(n);
            return;
        }
        n.staticObject->setWorldTransform(ToBt(ShapeWorldPose(pose, n.shape)));
        world.updateSingleAabb(n.staticObject.get());
        staticStale = true;
    }

    void SyncBody(BodyNode& b, Log& log) {
        Pose pose;
        glm::vec3 scale(1.0f);
        ReadPlacement(*b.transform, pose, scale);
        if (scale != b.scale && Finite(scale)) {
            b.scale = scale;
            for (ColliderNode* c : b.children) {
                c->scale = scale;
                c->shape = c->collider->ScaledShape(scale);
            }
            // The compound refers to the old shapes until it is rebuilt.
            std::vector<std::unique_ptr<btCollisionShape>> old;
            for (ColliderNode* c : b.children) {
                old.push_back(std::move(c->btShape));
                c->btShape = MakeShape(c->shape);
            }
            RebuildBody(b);
        }
        if (Same(pose, b.objectPose)) return;
        if (!Finite(pose.position) || !Finite(pose.rotation)) {
            Warn(b.warned,
                 fmt::format(
                     "Physics: body on '{}' has a placement that is not finite; it stays where it was",
                     b.object->GetName()),
                 log);
            return;
        }
        b.objectPose = pose;
        // A kinematic body follows (sweeping, so it pushes); a dynamic one is placed there.
        PlaceBody(b, pose, !b.rigidbody->IsKinematic());
    }

    // Layer changes of objects and changes of the collision matrix, before a step.
    void RefreshFilters() {
        const bool all = filtersDirty;
        filtersDirty = false;
        // A static collider's layer changes with its object's, which touches its placement:
        // the statics are looked at only when a sync saw one change.
        if (all || staticLayerChanged) {
            for (StaticEntry& e : statics) {
                ColliderNode* n = e.node;
                const int layer = n->object->GetLayer();
                if (layer == n->layer && !all) continue;
                n->layer = layer;
                ReAddStatic(*n);
            }
        }
        staticLayerChanged = false;
        for (auto& bp : bodies) {
            BodyNode& b = *bp;
            const int layer = b.object->GetLayer();
            if (layer == b.layer && !all) continue;
            b.layer = layer;
            for (ColliderNode* c : b.children) c->layer = layer;
            world.removeRigidBody(b.body.get());
            AddToWorld(b);
        }
    }

    void ApplyMoves() {
        for (auto& bp : bodies) {
            BodyNode& b = *bp;
            if (!b.hasMove) continue;
            PlaceBody(b, b.move, !b.rigidbody->IsKinematic());
        }
    }

    // After a step: dynamic bodies (and bodies moved by MovePosition) write their pose to their objects.
    void WriteBack(Log& log) {
        for (auto& bp : bodies) {
            BodyNode& b = *bp;
            const bool kinematic = b.rigidbody->IsKinematic();
            if (kinematic && !b.hasMove) continue;
            b.hasMove = false;
            const btTransform& t = b.body->getWorldTransform();
            Pose pose{FromBt(t.getOrigin()), glm::normalize(FromBt(t.getRotation()))};
            Transform& transform = *b.transform;
            if (!Finite(pose.position) || !Finite(pose.rotation)) {
                Warn(b.warned,
                     fmt::format("Physics: body on '{}' left the valid range; it was put back at rest",
                                 b.object->GetName()),
                     log);
                b.body->setLinearVelocity(btVector3(0.0f, 0.0f, 0.0f));
                b.body->setAngularVelocity(btVector3(0.0f, 0.0f, 0.0f));
                PlaceBody(b, b.objectPose, true);
                continue;
            }
            b.pose = pose;
            if (!kinematic) world.updateSingleAabb(b.body.get());
            if (Same(pose, b.objectPose)) continue;
            transform.SetPositionAndRotation(pose.position, pose.rotation);
            glm::vec3 scale;
            ReadPlacement(transform, b.objectPose, scale);
        }
    }

    // --- queries ---

    ~Impl() {
        for (auto& b : bodies) {
            world.removeRigidBody(b->body.get());
            b->rigidbody->_world = nullptr;
            b->rigidbody->_node = nullptr;
        }
        for (auto& c : colliders) {
            if (c->staticObject) world.removeCollisionObject(c->staticObject.get());
            if (c->queryProxy) QueryTree(c->treeLayer).destroyProxy(c->queryProxy, &dispatcher);
            c->collider->_world = nullptr;
            c->collider->_node = nullptr;
        }
        bodies.clear();
        colliders.clear();
    }
};

namespace {

// Which broadphase a query is searching: the stepped world's proxies belong to collision
// objects, the query broadphase's to collider nodes.
enum class Searched { Stepped, QueryOnly };

// Visits a collider without a body if it passes the layer mask and trigger setting.
template <class F>
void VisitStandalone(const ColliderNode& n, LayerMask mask, bool hitTriggers, F&& visit) {
    if (!hitTriggers && n.trigger) return;
    if ((LayerBit(n.seenLayer) & mask) == 0) return;
    visit(n, ShapeWorldPose(n.objectPose, n.shape));
}

// Visits the colliders behind a broadphase proxy that pass the layer mask and trigger setting.
template <class F>
bool VisitProxy(const btBroadphaseProxy* proxy, Searched searched, LayerMask mask, bool hitTriggers, F&& visit) {
    if (searched == Searched::QueryOnly) {
        VisitStandalone(*static_cast<const ColliderNode*>(proxy->m_clientObject), mask, hitTriggers, visit);
        return true;
    }
    const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (object->getUserIndex() == kColliderNode) {
        VisitStandalone(*static_cast<const ColliderNode*>(object->getUserPointer()), mask, hitTriggers, visit);
    } else if (object->getUserIndex() == kBodyNode) {
        const auto* b = static_cast<const BodyNode*>(object->getUserPointer());
        if (b->children.empty()) return true;
        if ((LayerBit(b->object->GetLayer()) & mask) == 0) return true;
        for (const ColliderNode* c : b->children) visit(*c, ShapeWorldPose(b->pose, c->shape));
    }
    return true;
}

struct RayVisitor : btBroadphaseRayCallback {
    Searched searched = Searched::Stepped;
    glm::vec3 origin;
    glm::vec3 direction;
    float maxDistance;
    LayerMask mask;
    bool hitTriggers;
    std::optional<RaycastHit> best;
    std::uint64_t bestSequence = 0;

    void Hit(const ColliderNode& n, const Pose& pose) {
        ShapeRayHit hit;
        if (!RaycastShape(n.shape, pose.position, pose.rotation, origin, direction, maxDistance, hit)) return;
        if (best && (hit.distance > best->distance || (hit.distance == best->distance && n.sequence > bestSequence)))
            return;
        best = RaycastHit{hit.point, hit.normal, hit.distance, n.collider};
        bestSequence = n.sequence;
    }
    // A query-only collider met outside a broadphase.
    void Consider(const ColliderNode& n) {
        VisitStandalone(n, mask, hitTriggers, [this](const ColliderNode& c, const Pose& pose) { Hit(c, pose); });
    }
    bool process(const btBroadphaseProxy* proxy) override {
        return VisitProxy(proxy, searched, mask, hitTriggers,
                          [this](const ColliderNode& c, const Pose& pose) { Hit(c, pose); });
    }
};

struct SphereVisitor : btBroadphaseAabbCallback {
    Searched searched = Searched::Stepped;
    glm::vec3 centre;
    float radius;
    LayerMask mask;
    bool hitTriggers;
    // With the creation order beside each, so that sorting reads no collider.
    std::vector<std::pair<std::uint64_t, Collider*>>* found;

    void Touch(const ColliderNode& n, const Pose& pose) {
        if (SphereTouchesShape(n.shape, pose.position, pose.rotation, centre, radius))
            found->emplace_back(n.sequence, n.collider);
    }
    // A query-only collider met outside a broadphase.
    void Consider(const ColliderNode& n) {
        VisitStandalone(n, mask, hitTriggers, [this](const ColliderNode& c, const Pose& pose) { Touch(c, pose); });
    }
    bool process(const btBroadphaseProxy* proxy) override {
        return VisitProxy(proxy, searched, mask, hitTriggers,
                          [this](const ColliderNode& c, const Pose& pose) { Touch(c, pose); });
    }
};

}  // namespace

PhysicsWorld::PhysicsWorld(Engine& engine) : _impl(std::make_unique<Impl>()), _engine(&engine) {}

PhysicsWorld& PhysicsWorld::Of(Engine& engine) {
    if (auto* world = engine.Find<PhysicsWorld>()) return *world;
    return engine.Provide(std::make_unique<PhysicsWorld>(engine));
}

PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::StepSimulation(float dt) {
    if (!(dt > 0.0f) || !std::isfinite(dt)) return;
    Impl& im = *_impl;
    if (im.bodies.empty()) return;  // nothing to simulate; queries catch up with placements themselves
    Log& log = _engine->GetLog();
    im.Sync(_engine->PlacementEpoch(), *_engine, log, 0);
    im.RefreshFilters();
    im.ApplyMoves();
    im.world.stepSimulation(dt, 0, dt);
    im.WriteBack(log);
}

// --- layers ---

const std::string& PhysicsWorld::LayerName(int layer) const {
    static const std::string kNone;
    if (layer < 0 || layer >= kLayerCount) return kNone;
    return _impl->names[static_cast<std::size_t>(layer)];
}

int PhysicsWorld::NameToLayer(std::string_view name) const {
    if (name.empty()) return -1;
    for (int i = 0; i < kLayerCount; ++i)
        if (_impl->names[static_cast<std::size_t>(i)] == name) return i;
    return -1;
}

bool PhysicsWorld::SetLayerName(int layer, std::string_view name) {
    Log& log = _engine->GetLog();
    if (layer < 0 || layer >= kLayerCount) {
        log.Warning(fmt::format("Physics: layer {} is out of range 0..{}", layer, kLayerCount - 1));
        return false;
    }
    if (layer == kDefaultLayer || layer == kIgnoreRaycastLayer) {
        log.Warning(fmt::format("Physics: layer {} is built in and keeps its name", layer));
        return false;
    }
    const int existing = NameToLayer(name);
    if (existing >= 0 && existing != layer) {
        log.Warning(fmt::format("Physics: layer name '{}' is already used by layer {}", name, existing));
        return false;
    }
    _impl->names[static_cast<std::size_t>(layer)] = std::string(name);
    return true;
}

LayerMask PhysicsWorld::GetMask(std::initializer_list<std::string_view> names) const {
    LayerMask mask = 0;
    for (std::string_view name : names) {
        const int layer = NameToLayer(name);
        if (layer < 0) {
            _engine->GetLog().Warning(fmt::format("Physics: unknown layer name '{}'", name));
            continue;
        }
        mask |= LayerBit(layer);
    }
    return mask;
}

void PhysicsWorld::SetLayerCollision(int a, int b, bool collide) {
    if (a < 0 || a >= kLayerCount || b < 0 || b >= kLayerCount) {
        _engine->GetLog().Warning(fmt::format("Physics: layer pair {}, {} is out of range", a, b));
        return;
    }
    auto& m = _impl->matrix;
    const auto ua = static_cast<std::size_t>(a);
    const auto ub = static_cast<std::size_t>(b);
    if (collide) {
        m[ua] |= LayerBit(b);
        m[ub] |= LayerBit(a);
    } else {
        m[ua] &= ~LayerBit(b);
        m[ub] &= ~LayerBit(a);
    }
    _impl->filtersDirty = true;
}

bool PhysicsWorld::GetLayerCollision(int a, int b) const {
    if (a < 0 || a >= kLayerCount || b < 0 || b >= kLayerCount) return false;
    return (_impl->matrix[static_cast<std::size_t>(a)] & LayerBit(b)) != 0;
}

glm::vec3 PhysicsWorld::Gravity() const {
    return FromBt(_impl->world.getGravity());
}

void PhysicsWorld::SetGravity(const glm::vec3& gravity) {
    if (!Finite(gravity)) return;
    _impl->world.setGravity(ToBt(gravity));
    for (auto& b : _impl->bodies)
        if (b->rigidbody->UseGravity()) b->body->setGravity(ToBt(gravity));
}

// --- queries ---

std::optional<RaycastHit> PhysicsWorld::Raycast(const glm::vec3& origin, const glm::vec3& direction,
                                                float maxDistance, LayerMask layerMask) {
    constexpr float kLongestRay = 1.0e6f;
    if (!Finite(origin) || !Finite(direction) || std::isnan(maxDistance) || maxDistance < 0.0f)
        return std::nullopt;
    const float length = glm::length(direction);
    if (!(length > 0.0f) || !std::isfinite(length)) return std::nullopt;
    if (_recording)
        _recording->push_back(QueryRecord{QueryRecord::Kind::Raycast, origin, direction, maxDistance, layerMask});
    Impl& im = *_impl;
    im.Sync(_engine->PlacementEpoch(), *_engine, _engine->GetLog(), layerMask);

    RayVisitor ray;
    ray.origin = origin;
    ray.direction = direction / length;
    ray.maxDistance = std::min(maxDistance, kLongestRay);
    ray.mask = layerMask;
    ray.hitTriggers = _queriesHitTriggers;
    for (int i = 0; i < 3; ++i) {
        const float d = ray.direction[i];
        ray.m_rayDirectionInverse[i] = d == 0.0f ? BT_LARGE_FLOAT : 1.0f / d;
        ray.m_signs[i] = ray.m_rayDirectionInverse[i] < 0.0f ? 1u : 0u;
    }
    // The bounds searched are exact and a broadphase's ray test excludes its far end: pad both a
    // little (the exact shape test keeps the limit). Everything is searched with one visitor,
    // which keeps the closest hit (ties to the earliest created); each search need not look
    // beyond the hit found so far.
    const auto reach = [&ray] { return (ray.best ? ray.best->distance : ray.maxDistance) * 1.0001f + kBroadphasePad; };
    const glm::vec3 inverse(ray.m_rayDirectionInverse[0], ray.m_rayDirectionInverse[1], ray.m_rayDirectionInverse[2]);
    const glm::vec3 pad(kBroadphasePad);
    float enter = 0.0f;
    if (im.StaticGridFor(layerMask))
        im.staticGrid.Ray(origin, ray.direction, inverse, reach,
                          [&](std::uint32_t item) { ray.Consider(*im.staticItems[item]); });
    ray.searched = Searched::Stepped;
    for (const auto& b : im.bodies) {
        const btBroadphaseProxy* proxy = b->body->getBroadphaseHandle();
        if (proxy && BoundsGrid::RayEnters(origin, ray.direction, inverse, reach(),
                                           {FromBt(proxy->m_aabbMin) - pad, FromBt(proxy->m_aabbMax) + pad}, enter))
            ray.process(proxy);
    }
    const btVector3 from = ToBt(origin);
    const btVector3 btPad(kBroadphasePad, kBroadphasePad, kBroadphasePad);
    ray.searched = Searched::QueryOnly;
    im.ForQueryTrees(layerMask, [&](btDbvtBroadphase& tree) {
        ray.m_lambda_max = reach();
        tree.rayTest(from, ToBt(origin + ray.direction * ray.m_lambda_max), ray, -btPad, btPad);
    });
    im.ForMovers(layerMask, [&](const std::vector<Impl::Mover>& movers) {
        for (const Impl::Mover& m : movers)
            if (BoundsGrid::RayEnters(origin, ray.direction, inverse, reach(), {m.min - pad, m.max + pad}, enter))
                ray.Consider(*m.node);
    });
    return ray.best;
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(const glm::vec3& centre, float radius,
                                                   LayerMask layerMask) {
    std::vector<Collider*> results;
    OverlapSphere(centre, radius, layerMask, results);
    return results;
}

void PhysicsWorld::OverlapSphere(const glm::vec3& centre, float radius, LayerMask layerMask,
                                 std::vector<Collider*>& results) {
    results.clear();
    if (!Finite(centre) || !std::isfinite(radius) || radius < 0.0f) return;
    if (_recording)
        _recording->push_back(QueryRecord{QueryRecord::Kind::OverlapSphere, centre, glm::vec3(0.0f), radius, layerMask});
    Impl& im = *_impl;
    im.Sync(_engine->PlacementEpoch(), *_engine, _engine->GetLog(), layerMask);

    SphereVisitor sphere;
    sphere.centre = centre;
    sphere.radius = radius;
    sphere.mask = layerMask;
    sphere.hitTriggers = _queriesHitTriggers;
    std::vector<std::pair<std::uint64_t, Collider*>>& found = im.overlapFound;
    found.clear();
    sphere.found = &found;
    const glm::vec3 r(radius * 1.0001f + kBroadphasePad);
    const BoundsGrid::Box around{centre - r, centre + r};
    if (im.StaticGridFor(layerMask))
        im.staticGrid.Overlap(around, [&](std::uint32_t item) { sphere.Consider(*im.staticItems[item]); });
    for (const auto& b : im.bodies) {
        const btBroadphaseProxy* proxy = b->body->getBroadphaseHandle();
        if (proxy && BoundsGrid::Meet(around, {FromBt(proxy->m_aabbMin), FromBt(proxy->m_aabbMax)}))
            sphere.process(proxy);
    }
    sphere.searched = Searched::QueryOnly;
    im.ForQueryTrees(layerMask, [&](btDbvtBroadphase& tree) { tree.aabbTest(ToBt(around.min), ToBt(around.max), sphere); });
    im.ForMovers(layerMask, [&](const std::vector<Impl::Mover>& movers) {
        for (const Impl::Mover& m : movers)
            if (BoundsGrid::Meet(around, {m.min, m.max})) sphere.Consider(*m.node);
    });
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    results.reserve(found.size());
    for (const auto& f : found) results.push_back(f.second);
}

std::size_t PhysicsWorld::Replay(const QueryRecord& query) {
    std::vector<QueryRecord>* recording = std::exchange(_recording, nullptr);
    std::size_t found = 0;
    if (query.kind == QueryRecord::Kind::Raycast) {
        found = Raycast(query.origin, query.direction, query.distance, query.layerMask) ? 1 : 0;
    } else {
        OverlapSphere(query.origin, query.distance, query.layerMask, _replayed);
        found = _replayed.size();
    }
    _recording = recording;
    return found;
}

PhysicsWorld::QueryOnlyCounts PhysicsWorld::QueryOnly() const {
    std::size_t moving = 0;
    for (const auto& list : _impl->movers) moving += list.size();
    return QueryOnlyCounts{moving, _impl->changedTree};
}

std::size_t PhysicsWorld::ColliderCount() const {
    return _impl->colliders.size();
}
std::size_t PhysicsWorld::BodyCount() const {
    return _impl->bodies.size();
}

// --- colliders ---

void PhysicsWorld::AddCollider(Collider& collider) {
    if (collider._node) return;
    Impl& im = *_impl;
    PartArena::Owned<ColliderNode> node = im.arena.New<ColliderNode>();
    ColliderNode& n = *node;
    n.collider = &collider;
    n.object = &collider.gameObject();
    n.transform = &n.object->transform();
    n.sequence = collider.Sequence();
    n.layer = n.object->GetLayer();
    n.seenLayer = n.layer;
    n.trigger = collider.IsTrigger();
    Pose pose;
    glm::vec3 scale(1.0f);
    ReadPlacement(*n.transform, pose, scale);
    if (!Finite(scale)) scale = glm::vec3(1.0f);
    if (!Finite(pose.position) || !Finite(pose.rotation)) pose = Pose{};
    n.scale = scale;
    n.shape = collider.ScaledShape(scale);
    if (!collider.IsQueryOnly()) n.btShape = MakeShape(n.shape);
    n.index = im.colliders.size();
    im.colliders.push_back(std::move(node));
    im.partsOf.Add(*n.object, {&n, nullptr});
    collider._world = this;
    collider._node = &n;

    BodyNode* body = nullptr;
    if (!collider.IsTrigger() && !collider.IsQueryOnly())
        for (Rigidbody* rb : collider.gameObject().GetComponents<Rigidbody>())
            if (rb->_node) {
                body = rb->_node;
                break;
            }
    if (body) {
        n.body = body;
        auto& children = body->children;
        children.insert(std::upper_bound(children.begin(), children.end(), &n,
                                         [](const ColliderNode* a, const ColliderNode* b) {
                                             return a->sequence < b->sequence;
                                         }),
                        &n);
        im.RebuildBody(*body);
    } else if (collider.IsQueryOnly()) {
        im.AddQuery(n, pose);
    } else {
        im.AddStatic(n, pose);
    }
}

// Runs also from the collider's destructor: touches no scene object but the record on its own
// object, which is still there while its components go, and the counts of the parts beneath
// its ancestors, which are left alone when the object is being freed.
void PhysicsWorld::RemoveCollider(Collider& collider) {
    ColliderNode* node = collider._node;
    collider._world = nullptr;
    collider._node = nullptr;
    if (!node) return;
    Impl& im = *_impl;
    im.partsOf.Remove(*node->object, node);
    if (node->body) {
        BodyNode& b = *node->body;
        b.children.erase(std::find(b.children.begin(), b.children.end(), node));
        im.RebuildBody(b);
    } else if (node->queryOnly) {
        im.RemoveQuery(*node);
    } else {
        im.RemoveStatic(*node);
    }
    const std::size_t index = node->index;
    PartArena::Owned<ColliderNode>& slot = im.colliders[index];
    std::swap(slot, im.colliders.back());
    slot->index = index;
    im.colliders.pop_back();
}

void PhysicsWorld::ColliderChanged(Collider& collider) {
    if (!collider._node) return;
    RemoveCollider(collider);
    AddCollider(collider);
}

Rigidbody* PhysicsWorld::AttachedBody(const Collider& collider) const {
    return collider._node && collider._node->body ? collider._node->body->rigidbody : nullptr;
}

// --- bodies ---

void PhysicsWorld::AddBody(Rigidbody& rb) {
    if (rb._node) return;
    Impl& im = *_impl;
    PartArena::Owned<BodyNode> node = im.arena.New<BodyNode>();
    BodyNode& b = *node;
    b.rigidbody = &rb;
    b.object = &rb.gameObject();
    b.transform = &b.object->transform();
    b.layer = b.object->GetLayer();
    glm::vec3 scale(1.0f);
    ReadPlacement(*b.transform, b.objectPose, scale);
    if (!Finite(b.objectPose.position) || !Finite(b.objectPose.rotation)) b.objectPose = Pose{};
    b.pose = b.objectPose;
    b.scale = Finite(scale) ? scale : glm::vec3(1.0f);

    // An object with a body already in the world keeps that one; a second body gets no shape.
    for (Collider* c : rb.gameObject().GetComponents<Collider>()) {
        ColliderNode* cn = c->_node;
        if (!cn || cn->body || c->IsTrigger() || c->IsQueryOnly()) continue;
        im.RemoveStatic(*cn);
        if (cn->scale != b.scale) {
            cn->scale = b.scale;
            cn->shape = c->ScaledShape(b.scale);
            cn->btShape = MakeShape(cn->shape);
        }
        cn->body = &b;
        b.children.push_back(cn);
    }
    std::sort(b.children.begin(), b.children.end(),
              [](const ColliderNode* x, const ColliderNode* y) { return x->sequence < y->sequence; });

    btRigidBody::btRigidBodyConstructionInfo info(rb.IsKinematic() ? 0.0f : rb.Mass(), nullptr, &b.empty);
    b.body = std::make_unique<btRigidBody>(info);
    b.body->setUserPointer(&b);
    b.body->setUserIndex(kBodyNode);
    const btTransform t = ToBt(b.pose);
    b.body->setWorldTransform(t);
    b.body->setInterpolationWorldTransform(t);
    im.ConfigureBody(b);
    if (!rb.IsKinematic()) {
        b.body->setLinearVelocity(ToBt(rb._velocity));
        b.body->setAngularVelocity(ToBt(rb._angularVelocity));
    }
    im.AddToWorld(b);
    b.index = im.bodies.size();
    im.bodies.push_back(std::move(node));
    im.partsOf.Add(*b.object, {nullptr, &b});
    rb._world = this;
    rb._node = &b;
}

// Runs also from the body's destructor: touches no scene object but the record on its own
// object (and its ancestors' counts, as for a collider). Its colliders become static
// colliders where the body was.
void PhysicsWorld::RemoveBody(Rigidbody& rb) {
    BodyNode* node = rb._node;
    rb._world = nullptr;
    rb._node = nullptr;
    if (!node) return;
    Impl& im = *_impl;
    im.partsOf.Remove(*node->object, node);
    if (!rb._kinematic) {
        rb._velocity = FromBt(node->body->getLinearVelocity());
        rb._angularVelocity = FromBt(node->body->getAngularVelocity());
    }
    im.world.removeRigidBody(node->body.get());
    for (ColliderNode* c : node->children) {
        c->body = nullptr;
        im.AddStatic(*c, node->objectPose);
    }
    node->children.clear();
    const std::size_t index = node->index;
    PartArena::Owned<BodyNode>& slot = im.bodies[index];
    std::swap(slot, im.bodies.back());
    slot->index = index;
    im.bodies.pop_back();
}

void PhysicsWorld::BodySettingsChanged(Rigidbody& rb) {
    if (!rb._node) return;
    _impl->RebuildBody(*rb._node);
}

void PhysicsWorld::SetBodyKinematic(Rigidbody& rb, bool kinematic) {
    BodyNode* b = rb._node;
    if (!b) {
        rb._kinematic = kinematic;
        return;
    }
    Impl& im = *_impl;
    if (kinematic) {
        rb._velocity = FromBt(b->body->getLinearVelocity());
        rb._angularVelocity = FromBt(b->body->getAngularVelocity());
    }
    rb._kinematic = kinematic;
    // Either way the body starts from where its object is now.
    Pose pose;
    glm::vec3 scale;
    ReadPlacement(rb.transform(), pose, scale);
    im.world.removeRigidBody(b->body.get());
    if (Finite(pose.position) && Finite(pose.rotation)) {
        b->objectPose = pose;
        b->pose = pose;
        const btTransform t = ToBt(pose);
        b->body->setWorldTransform(t);
        b->body->setInterpolationWorldTransform(t);
    }
    im.ConfigureBody(*b);
    if (!kinematic) {
        b->body->setLinearVelocity(ToBt(rb._velocity));
        b->body->setAngularVelocity(ToBt(rb._freezeRotation ? glm::vec3(0.0f) : rb._angularVelocity));
    }
    im.AddToWorld(*b);
}

glm::vec3 PhysicsWorld::BodyVelocity(const Rigidbody& rb, bool angular) const {
    if (!rb._node) return angular ? rb._angularVelocity : rb._velocity;
    const btRigidBody& body = *rb._node->body;
    return FromBt(angular ? body.getAngularVelocity() : body.getLinearVelocity());
}

void PhysicsWorld::SetBodyVelocity(Rigidbody& rb, const glm::vec3& velocity, bool angular) {
    if (!rb._node) return;
    btRigidBody& body = *rb._node->body;
    if (angular) {
        body.setAngularVelocity(ToBt(velocity));
    } else {
        body.setLinearVelocity(ToBt(velocity));
    }
}

void PhysicsWorld::ApplyBodyImpulse(Rigidbody& rb, const glm::vec3& impulse) {
    if (!rb._node) return;
    btRigidBody& body = *rb._node->body;
    // Through the centre: delta v = J / m, computed as such rather than through 1 / m.
    body.setLinearVelocity(body.getLinearVelocity() + ToBt(impulse / rb._mass));
}

void PhysicsWorld::ApplyBodyForce(Rigidbody& rb, const glm::vec3& force) {
    if (!rb._node) return;
    rb._node->body->applyCentralForce(ToBt(force));
}

void PhysicsWorld::MoveBody(Rigidbody& rb, const glm::vec3* position, const glm::quat* rotation) {
    BodyNode* b = rb._node;
    if (!b) return;
    if (!b->hasMove) {
        b->move = b->pose;
        b->hasMove = true;
    }
    if (position) b->move.position = *position;
    if (rotation) b->move.rotation = glm::normalize(*rotation);
}

glm::vec3 PhysicsWorld::BodyPosition(const Rigidbody& rb) const {
    return rb._node ? rb._node->pose.position : glm::vec3(0.0f);
}

glm::quat PhysicsWorld::BodyRotation(const Rigidbody& rb) const {
    return rb._node ? rb._node->pose.rotation : glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
}

}  // namespace engine
