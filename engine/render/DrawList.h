#pragma once
// What the renderer draws in one frame, built from the scene without GL: the camera, the
// light, instanced batches (one per mesh and material), outlines and particle quads. The
// null backend keeps it for tests; the GL backend draws it.

#include <cstddef>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace engine {

// One drawn copy of a mesh: its placement. The shader turns normals by the cofactors of the
// model's upper 3 x 3 (the inverse transpose up to a factor, which the normalising takes out).
struct DrawInstance {
    glm::mat4 model;
};

struct DrawBatch {
    std::shared_ptr<const Mesh> mesh;
    std::shared_ptr<const Material> material;  // null: plain white
    glm::vec4 color{1.0f};
    glm::vec3 emission{0.0f};
    std::vector<DrawInstance> instances;
};

struct OutlineBatch {
    std::shared_ptr<const Mesh> mesh;
    glm::vec4 color{1.0f};
    float width = 0.0f;
    std::vector<DrawInstance> instances;
};

struct ParticleQuad {
    glm::vec3 position;
    float size;
    glm::vec4 color;
};

struct DrawList {
    bool hasCamera = false;
    glm::mat4 view{1.0f};
    glm::mat4 projection{1.0f};
    glm::mat4 viewProjection{1.0f};
    glm::vec3 cameraPosition{0.0f};
    glm::vec3 cameraRight{1.0f, 0.0f, 0.0f};
    glm::vec3 cameraUp{0.0f, 1.0f, 0.0f};
    glm::vec4 clearColor{0.53f, 0.72f, 0.90f, 1.0f};

    glm::vec3 lightDirection{0.0f, -1.0f, 0.0f};  // the way the light travels
    glm::vec3 lightColor{1.0f};                    // colour times intensity
    glm::vec3 ambientSky{0.4f};
    glm::vec3 ambientGround{0.2f};
    glm::vec3 fogColor{0.0f};
    float fogDensity = 0.0f;

    std::vector<DrawBatch> opaque;
    std::vector<DrawBatch> transparent;
    std::vector<OutlineBatch> outlines;
    std::vector<ParticleQuad> particles;

    std::size_t culled = 0;     // instances left out because they were outside the view
    std::size_t distant = 0;    // instances left out because they were beyond their draw distance
    std::size_t lowDetail = 0;  // instances drawn with a coarser version of their mesh
    std::size_t leftOutByCell = 0;  // of culled and distant: still renderers left out with their whole cell

    // Empties the list; the batches' instance buffers are kept for the next frame's batches.
    void Clear();
    // An empty instance buffer, from those kept by Clear when there is one.
    std::vector<DrawInstance> TakeInstanceBuffer();
    std::size_t InstanceCount() const;
    std::size_t OutlinedCount() const;

private:
    std::vector<std::vector<DrawInstance>> _spareInstances;
};

}  // namespace engine
