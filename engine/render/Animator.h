#pragma once
// An animator: named int, bool and float parameters and a clock. There are no clips: the
// renderer shows the parameters as simple procedural motion of the object and everything
// under it (a bob and sway that grow with the largest int or float parameter, up to 1; a
// lift while any bool parameter is true; a slow breathing scale always). The motion is
// drawn only: the placements the game reads are never changed.
//
// While enabled, the engine advances it by the scaled frame time in its frame call. Update
// advances it by hand, enabled or not; a disabled animator still shows its motion.

#include <map>
#include <string>
#include <string_view>

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace engine {

class Renderer;

class Animator : public Component {
public:
    Animator() = default;
    ~Animator() override;

    // Playback speed: how fast Update advances the clock.
    float speed = 1.0f;

    // Setting a name with another type replaces it. Reading a missing name, or one of
    // another type, gives 0 / false.
    void SetInt(std::string_view name, int value);
    void SetBool(std::string_view name, bool value);
    void SetFloat(std::string_view name, float value);
    int GetInt(std::string_view name) const;
    bool GetBool(std::string_view name) const;
    float GetFloat(std::string_view name) const;
    bool HasParameter(std::string_view name) const { return _params.find(name) != _params.end(); }

    // Advances the clock by deltaTime seconds (times speed); negative or non-finite steps do nothing.
    void Update(float deltaTime);
    float Time() const { return _time; }
    int UpdateCount() const { return _updates; }

    // The procedural motion now, in the object's local axes.
    glm::mat4 PoseOffset() const;

    void OnCreate() override;
    void OnDestroyed() override;
    void OnFrame() override;

private:
    friend class Renderer;
    enum class Type { Int, Bool, Float };
    struct Param {
        Type type;
        float number;  // int and float values
        bool flag;
    };
    Renderer* _renderer = nullptr;
    const GameObject* _registeredOn = nullptr;  // the object the renderer knows it by
    // The renderer's world-space pose of the motion, for the draw list it was worked out for.
    mutable std::uint64_t _poseBuild = 0;
    mutable glm::mat4 _worldPose{1.0f};
    std::map<std::string, Param, std::less<>> _params;
    float _time = 0.0f;
    int _updates = 0;
};

}  // namespace engine
