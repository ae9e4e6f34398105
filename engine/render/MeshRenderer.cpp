/*
 * Ties a mesh and material to the engine's Renderer: enabling registers the component, disabling
 * or destroying it unregisters it, and each setter reports its change so that kept draw data is
 * refreshed.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/Engine.h"
#include "engine/render/Renderer.h"

namespace engine {

MeshRenderer::MeshRenderer(std::shared_ptr<const Mesh> mesh, std::shared_ptr<Material> material)
    : _mesh(std::move(mesh)), _material(std::move(material)) {}

MeshRenderer::~MeshRenderer() {
    if (_renderer) _renderer->Remove(*this);
}

void MeshRenderer::SetMesh(std::shared_ptr<const Mesh> mesh) {
    _mesh = std::move(mesh);
    Changed();
}

void MeshRenderer::SetSharedMaterial(std::shared_ptr<Material> material) {
    _material = std::move(material);
    _ownMaterial = false;
    Changed();
}

void MeshRenderer::SetDrawDistance(float metres) {
    _drawDistance = metres;
    Changed();
}

void MeshRenderer::Changed() {
    if (_renderer) _renderer->Changed(*this);
}

Material& MeshRenderer::GetMaterial() {
    if (!_ownMaterial) {
        // A null material becomes an own white one, so the dereference below holds. Changed is
        // needed because a still cell keeps the material's pointer, which has just been replaced.
        _material = _material ? _material->Clone() : Material::Create(glm::vec4(1.0f), "Default (Instance)");
        _ownMaterial = true;
        Changed();
    }
    return *_material;
}

void MeshRenderer::OnEnabled() { Renderer::Of(GetEngine()).Add(*this); }

void MeshRenderer::OnDisabled() {
    if (_renderer) _renderer->Remove(*this);
}

}  // namespace engine
