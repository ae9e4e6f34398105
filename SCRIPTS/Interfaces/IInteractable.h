#pragma once
// Something the player's scanner can use: world chests and jugs.

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

class IInteractable {
public:
    virtual ~IInteractable() = default;
    // True once it has been used; the scanner ignores it from then on.
    virtual bool IsInteracted() const = 0;
    // Where it stands.
    virtual engine::Transform& GetTransform() = 0;
    // Uses it; sender is the player's object.
    virtual void Interact(engine::GameObject& sender) = 0;
    // Turns its outline highlight on or off.
    virtual void ShowOutline(bool show) = 0;
};
