#pragma once
// Triangle meshes: positions, normals and indices, shared between renderers. The primitives
// (box, sphere, capsule, cylinder, plane, cone, quad) are made once and shared.
//
// Sizes of the primitives, centred on the origin: box 1 x 1 x 1; sphere of diameter 1;
// capsule of height 2 and radius 0.5 along Y; cylinder of height 2 and radius 0.5 along Y;
// plane of 10 x 10 in XZ facing +Y; cone of height 1 and base radius 0.5 along +Y (base at
// y = -0.5); quad of 1 x 1 in XY facing -Z (towards a camera looking along +Z); octahedron
// with its corners on the axes at 0.5 from the centre (the sphere's bounds): eight flat
// triangles, for small round things drawn by the thousand (orbs, coins).
//
// Triangles wind counter-clockwise as seen from outside (in the engine's left-handed axes),
// so the renderer can cull back faces.
//
// Detail: a mesh may have a coarser version of the same shape (LowDetail), which may have one of
// its own, and so on. ShapeError tells how far a version's surface strays from the smooth shape
// it stands for, as a share of its bounding radius (0: not at all, a box). The renderer draws the
// coarsest version whose error on screen stays within a fraction of a pixel
// (RenderSettings::detailErrorPixels): the round primitives come in versions from
// kRoundSegments[0] segments around down to the last, and a combined model in versions made of
// its parts' versions, each part as coarse as its share of the model's size allows.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

enum class PrimitiveType { Box, Sphere, Capsule, Cylinder, Plane, Cone, Quad, Octahedron };
inline constexpr int kPrimitiveTypeCount = 8;

// Segments around the round primitives' versions, finest first. A polygon of n sides strays from
// its circle by 1 - cos(pi / n) of the radius (a sphere's facets by about 1 - cos(1.4 pi / n)):
// with 48 sides a sphere 230 pixels across is within half a pixel of round, with 8 one of 7
// pixels. The sphere and the capsule have half as many rings from pole to pole, so their steps
// are alike both ways.
inline constexpr int kRoundSegments[] = {48, 32, 24, 16, 12, 8};

struct MeshVertex {
    glm::vec3 position;
    glm::vec3 normal;
    // The normal averaged over every vertex at the same position: an outline grown along it
    // stays closed at hard edges.
    glm::vec3 smoothNormal;
};

class Mesh;

// A mesh placed within a combined one (Mesh::Combine): its vertices go through placement.
struct MeshPart {
    std::shared_ptr<const Mesh> mesh;
    glm::mat4 placement{1.0f};
};

class Mesh {
public:
    // A mesh from vertices and triangle indices. Indices out of range or a count that is not
    // a multiple of 3 give an empty mesh (and false from IsValid); smooth normals are filled in.
    // lowDetail: a coarser version, drawn instead where its shape error (its own ShapeError) is
    // too small to see; shapeError: this mesh's own (negative is taken as 0).
    static std::shared_ptr<const Mesh> Create(std::string name, std::vector<MeshVertex> vertices,
                                              std::vector<std::uint32_t> indices,
                                              std::shared_ptr<const Mesh> lowDetail = nullptr,
                                              float shapeError = 0.0f);
    // One mesh of several placed ones, such as the parts of a model that share a material: one
    // renderer draws what would take one for each part. Its coarser versions are made of the
    // parts' own: in each, every part is the coarsest version whose error, measured against the
    // whole model's size, stays within that version's (a part without versions comes as it is);
    // it has none when no part has any. A placement that mirrors keeps the triangles facing out.
    static std::shared_ptr<const Mesh> Combine(std::string name, const std::vector<MeshPart>& parts);
    // The shared primitive of this type.
    static std::shared_ptr<const Mesh> Primitive(PrimitiveType type);

    const std::string& Name() const { return _name; }
    // Unique per mesh for the lifetime of the process (never reused).
    std::uint64_t Id() const { return _id; }
    const std::vector<MeshVertex>& Vertices() const { return _vertices; }
    const std::vector<std::uint32_t>& Indices() const { return _indices; }
    bool IsValid() const { return !_indices.empty(); }
    // Radius of the bounding sphere around the origin.
    float BoundingRadius() const { return _radius; }
    // The bounding radius under a placement: grown by its LargestScale.
    float PlacedRadius(const glm::mat4& placement) const { return _radius * LargestScale(placement); }
    // The largest of a placement's scales along its axes: how much it grows a bounding sphere.
    static float LargestScale(const glm::mat4& placement);
    // The next coarser version, or null. The round primitives have one down to the last of
    // kRoundSegments.
    const std::shared_ptr<const Mesh>& LowDetail() const { return _lowDetail; }
    // How far the surface strays from the shape it stands for, as a share of BoundingRadius.
    float ShapeError() const { return _shapeError; }

    Mesh(std::string name, std::vector<MeshVertex> vertices, std::vector<std::uint32_t> indices);

private:
    std::string _name;
    std::uint64_t _id;
    std::vector<MeshVertex> _vertices;
    std::vector<std::uint32_t> _indices;
    float _radius = 0.0f;
    float _shapeError = 0.0f;
    std::shared_ptr<const Mesh> _lowDetail;
};

}  // namespace engine
