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

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

enum class PrimitiveType { Box, Sphere, Capsule, Cylinder, Plane, Cone, Quad, Octahedron };
inline constexpr int kPrimitiveTypeCount = 8;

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
    // lowDetail: a coarser version drawn instead when the mesh covers only a few pixels.
    static std::shared_ptr<const Mesh> Create(std::string name, std::vector<MeshVertex> vertices,
                                              std::vector<std::uint32_t> indices,
                                              std::shared_ptr<const Mesh> lowDetail = nullptr);
    // One mesh of several placed ones, such as the parts of a model that share a material: one
    // renderer draws what would take one for each part. Its low-detail version is made of the
    // parts' own (a part without one comes as it is); it has none when no part has one. A
    // placement that mirrors keeps the triangles facing out.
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
    // The coarser version, or null. The round primitives have one.
    const std::shared_ptr<const Mesh>& LowDetail() const { return _lowDetail; }

    Mesh(std::string name, std::vector<MeshVertex> vertices, std::vector<std::uint32_t> indices);

private:
    std::string _name;
    std::uint64_t _id;
    std::vector<MeshVertex> _vertices;
    std::vector<std::uint32_t> _indices;
    float _radius = 0.0f;
    std::shared_ptr<const Mesh> _lowDetail;
};

}  // namespace engine
