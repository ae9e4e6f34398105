#pragma once
// Draws a mesh at its object's placement with a material. Renderers with the same mesh and
// the same material are drawn together in one instanced draw.
//
// The material is shared (SharedMaterial) until GetMaterial is called: that makes the first
// material this renderer's own copy, once, and hands it back from then on, so changing it
// changes this renderer only.
//
// A draw distance leaves small things out once they are far from the camera: thousands of
// pickups need not be drawn beyond where they can be told apart.

#include <memory>

#include "engine/core/Component.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace engine {

class Renderer;

class MeshRenderer : public Component {
public:
    MeshRenderer() = default;
    MeshRenderer(std::shared_ptr<const Mesh> mesh, std::shared_ptr<Material> material);
    ~MeshRenderer() override;

    const std::shared_ptr<const Mesh>& GetMesh() const { return _mesh; }
    void SetMesh(std::shared_ptr<const Mesh> mesh) { _mesh = std::move(mesh); }

    // The shared material (null draws in plain white).
    const std::shared_ptr<Material>& SharedMaterial() const { return _material; }
    void SetSharedMaterial(std::shared_ptr<Material> material);
    // The first material as this renderer's own instance (made on the first call).
    Material& GetMaterial();
    bool HasOwnMaterial() const { return _ownMaterial; }

    // Metres from the camera beyond which this renderer is not drawn (its bounding sphere
    // wholly farther); 0 or less draws it at any distance.
    float drawDistance = 0.0f;

    void OnEnabled() override;
    void OnDisabled() override;

private:
    friend class Renderer;
    std::shared_ptr<const Mesh> _mesh;
    std::shared_ptr<Material> _material;
    bool _ownMaterial = false;
    Renderer* _renderer = nullptr;  // set while registered with the renderer
    long _registryIndex = -1;
};

}  // namespace engine
