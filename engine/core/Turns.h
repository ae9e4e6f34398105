#pragma once
// Turns of many objects towards ways of their own, worked out together at the next Apply: many
// turns at once cost a fraction of as many one by one, whose square roots and divisions wait on
// one another, and they keep the very bits of the single calls (engine::math::LookRotations and
// BlendTowardsLooks). Whoever adds a turn applies it, or hands it to an Apply they know comes,
// before anything reads the rotation and while the object is still there: a crowd's manager
// once all its movers have moved; the engine's own list (Engine::TurnsAfterFrameCalls) once the
// frame calls have run, and before anything is freed.

#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

class Transform;

class Turns {
public:
    // The object's rotation becomes LookRotation(way).
    void Look(Transform& turned, const glm::vec3& way);
    // The object's rotation becomes BlendRotation(its rotation then, LookRotation(way), blend).
    void Blend(Transform& turned, const glm::vec3& way, float blend);
    // Turns everything added since the last call, the looks and then the blends, each in the order
    // they were added, and forgets them. An object is meant to be turned once per Apply.
    void Apply();

private:
    std::vector<Transform*> _looked;
    std::vector<glm::vec3> _lookWays;
    std::vector<Transform*> _blended;
    std::vector<glm::vec3> _blendWays;
    std::vector<float> _blends;
    std::vector<glm::quat> _from;
    std::vector<glm::quat> _to;
};

}  // namespace engine
