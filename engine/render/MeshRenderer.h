#pragma once
// Draws a mesh at its object's placement with a material. Renderers with the same mesh and
// materials that look the same (colour and emission) are drawn together in one instanced draw.
//
// The material is shared (SharedMaterial) until GetMaterial is called: that makes the first
// material this renderer's own copy, once, and hands it back from then on, so changing it
// changes this renderer only.
//
// A draw distance leaves small things out once they are far from the camera: thousands of
// pickups need not be drawn beyond where they can be told apart.
//
// A renderer whose placement has not changed for a while lies still (LiesStill): the renderer
// keeps what it needs to draw it and leaves it out together with its neighbours while they are
// out of view or beyond their draw distances, so lying things cost next to nothing per frame.
// It moves among the movers again as soon as its placement (or one above it) changes.

#include <cstddef>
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
    void SetMesh(std::shared_ptr<const Mesh> mesh);

    // The shared material (null draws in plain white).
    const std::shared_ptr<Material>& SharedMaterial() const { return _material; }
    void SetSharedMaterial(std::shared_ptr<Material> material);
    // The first material as this renderer's own instance (made on the first call).
    Material& GetMaterial();
    bool HasOwnMaterial() const { return _ownMaterial; }

    // Metres from the camera beyond which this renderer is not drawn (its bounding sphere
    // wholly farther); 0 or less draws it at any distance.
    float DrawDistance() const { return _drawDistance; }
    void SetDrawDistance(float metres);

    // True while the renderer keeps this one among the still renderers.
    bool LiesStill() const { return _stillCell >= 0; }

    void OnEnabled() override;
    void OnDisabled() override;

private:
    friend class Renderer;
    // What the renderer keeps of a still renderer (mesh, material, draw distance) changed.
    void Changed();

    std::shared_ptr<const Mesh> _mesh;
    std::shared_ptr<Material> _material;
    bool _ownMaterial = false;
    float _drawDistance = 0.0f;
    Renderer* _renderer = nullptr;  // set while registered with the renderer
    long _registryIndex = -1;       // among the renderer's movers, or -1
    long _stillCell = -1;           // the cell of still renderers it lies in, or -1
    std::size_t _stillSlot = 0;     // its place in that cell
    bool _stillStale = false;       // what its cell keeps of it is out of date (Changed)
};

}  // namespace engine
