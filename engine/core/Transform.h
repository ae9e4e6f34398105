#pragma once
// Placement of a scene object: position, rotation and scale, local to the parent and in
// world space. Axes: +X right, +Y up, +Z forward. Euler angles in degrees, applied Z, X, Y;
// read back, each angle lies in [0, 360).
//
// The world matrix and the normal matrix are kept between frames: a change of the local
// placement or of the parent marks this placement and everything under it stale, and each is
// worked out again the next time it is asked for. Placements that do not move cost nothing.

#include <memory>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

// The lists of pointers an object keeps (its children, its components) start with room for
// three: that takes no more memory than room for one (the smallest block the allocator hands
// out), and most objects of a copy have no more, so they never grow.
inline constexpr std::size_t kFirstListRoom = 3;

class GameObject;

class Transform {
public:
    explicit Transform(GameObject& owner) : _owner(&owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& gameObject() const { return *_owner; }
    std::weak_ptr<const void> LifeToken() const;

    // Local placement (relative to the parent; world placement for a root).
    const glm::vec3& LocalPosition() const { return _localPosition; }
    const glm::quat& LocalRotation() const { return _localRotation; }
    const glm::vec3& LocalScale() const { return _localScale; }
    glm::vec3 LocalEulerAngles() const;
    void SetLocalPosition(const glm::vec3& p);
    void SetLocalRotation(const glm::quat& q);
    void SetLocalScale(const glm::vec3& s);
    void SetLocalEulerAngles(const glm::vec3& degrees);

    // World placement. A root's is its local one, read without a call: every mover asks for
    // its own several times a frame.
    glm::vec3 Position() const { return _parent ? ParentedPosition() : _localPosition; }
    glm::quat Rotation() const { return _parent ? ParentedRotation() : _localRotation; }
    glm::vec3 EulerAngles() const;
    glm::vec3 LossyScale() const;
    void SetPosition(const glm::vec3& p);
    void SetRotation(const glm::quat& q);
    void SetEulerAngles(const glm::vec3& degrees);
    void SetPositionAndRotation(const glm::vec3& p, const glm::quat& q);
    void Translate(const glm::vec3& worldOffset) { SetPosition(Position() + worldOffset); }
    // Turns the forward axis towards a world point, keeping up as close to worldUp as possible.
    void LookAt(const glm::vec3& worldPoint, const glm::vec3& worldUp = glm::vec3(0, 1, 0));

    // World-space axes.
    glm::vec3 Right() const;
    glm::vec3 Up() const;
    glm::vec3 Forward() const;

    glm::mat4 LocalToWorldMatrix() const { return WorldMatrix(); }
    // The same, without a copy; valid until this placement or one above it changes.
    const glm::mat4& WorldMatrix() const;
    // Turns local normals into world ones: the inverse transpose of the world matrix's 3 x 3.
    // Zero for a placement that flattens (a scale of zero somewhere on the way up).
    const glm::mat3& WorldNormalMatrix() const;
    // Below this size of the world matrix's determinant a placement counts as flattened.
    static constexpr float kFlatDeterminant = 1e-12f;
    glm::mat4 WorldToLocalMatrix() const;
    glm::vec3 TransformPoint(const glm::vec3& local) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& world) const;
    glm::vec3 TransformDirection(const glm::vec3& local) const;

    // Asks to hear, once, of the next change of the world matrix: *changed is set to true when
    // this placement or one above it next changes, and the ask is forgotten. For keepers of what
    // they worked out from a world matrix (the renderer's still renderers) that must not look at
    // every placement every frame. One ask at a time (a new one replaces the last); the keeper
    // takes it back before its flag goes away.
    void WatchWorld(bool* changed) const;
    void UnwatchWorld() const { _worldWatch = nullptr; }
    bool IsWorldWatched() const { return _worldWatch != nullptr; }

    // Hierarchy.
    Transform* Parent() const { return _parent; }
    std::size_t ChildCount() const { return _children.size(); }
    Transform& Child(std::size_t i) const { return *_children.at(i); }
    const std::vector<Transform*>& Children() const { return _children; }
    int SiblingIndex() const;
    // Re-parents; with worldPositionStays the world placement is kept, otherwise the local one.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    bool IsChildOf(const Transform& other) const;

private:
    friend class GameObject;
    friend class Scene;
    friend class Engine;
    void Touched();
    glm::vec3 ParentedPosition() const;
    glm::quat ParentedRotation() const;
    // The local placement or the parent changed: the kept world matrices of this placement and
    // of everything under it are stale.
    void WorldChanged();

    // What a change reads and writes comes first, in one or two lines of memory; the kept
    // matrices, which only drawing and parented placements read, after it.
    GameObject* _owner;
    Transform* _parent = nullptr;
    glm::vec3 _localPosition{0.0f};
    glm::quat _localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 _localScale{1.0f};
    bool _touched = false;  // in the engine's list of placements changed since the last take
    // A stale world matrix means every one below is stale too.
    mutable bool _worldStale = true;
    mutable bool _normalStale = true;
    mutable bool* _worldWatch = nullptr;  // told of the next change (WatchWorld)
    std::vector<Transform*> _children;
    // Kept world matrices.
    mutable glm::mat4 _world{1.0f};
    mutable glm::mat3 _worldNormal{1.0f};
};

}  // namespace engine
