#pragma once
// Plays short particle effects by name: each call copies the effect template of that name,
// plays the copy at a world position (under a parent, if given) and destroys it once its
// last particle can have lived out its life (the effect's duration + its longest start
// lifetime, on scaled time). No copies are reused.

#include <glm/glm.hpp>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"

namespace engine {
class Container;
}

class VFXManager : public engine::Component {
public:
    // The effect templates (authored); each is found by its name, which is the name of its
    // root object, the one that carries the particle effect.
    std::vector<engine::Template> _VfxList;

    void Inject(engine::Container& c) override;

    // Plays the first template named name (exact, case-sensitive) at position, with no
    // rotation, as a child of parrent (top level when null). A name that no template has is
    // reported with a warning and nothing is made.
    void PlayVFX(std::string_view name, const glm::vec3& position, engine::Transform* parrent);

private:
    // The scene's container, which lives as long as this scene service.
    engine::Container* _diContainer = nullptr;
};
