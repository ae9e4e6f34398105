#pragma once
// The turns of the movers stepped in one frame, worked out together once all of them have moved:
// a mover's facing changes nothing that another mover's step looks at (their rays see only the
// ground and the obstacles, an attack only the distance), and many turns at once cost a fraction
// of as many one by one, with the very same bits (engine::math::BlendTowardsLooks).
//
// What is added is turned by the next Apply, within the same frame call: the movers' objects are
// destroyed only after the frame calls, so they are all still there.

#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {
class Transform;
}

class MoverTurns {
public:
    // Turns the object by BlendRotation(its rotation, LookRotation(way), blend) at the next Apply.
    void Add(engine::Transform& turned, const glm::vec3& way, float blend);
    // Turns everything added since the last call, in the order it was added, and forgets it.
    void Apply();

private:
    std::vector<engine::Transform*> _turned;
    std::vector<glm::vec3> _ways;
    std::vector<float> _blends;
    std::vector<glm::quat> _from;
    std::vector<glm::quat> _to;
};
