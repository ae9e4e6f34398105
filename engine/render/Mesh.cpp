#include "engine/render/Mesh.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <iterator>
#include <limits>
#include <map>
#include <tuple>

#include "engine/math/Math.h"

namespace engine {

namespace {

std::atomic<std::uint64_t> g_nextMeshId{1};

// The radius of the sphere around the origin that holds every vertex.
float RadiusOf(const std::vector<MeshVertex>& vertices) {
    float radius = 0.0f;
    for (const MeshVertex& v : vertices) radius = std::max(radius, glm::length(v.position));
    return radius;
}

// Collects vertices and triangles; every triangle is turned, if needed, to wind
// counter-clockwise seen from the side its vertex normals point to. In left-handed axes that
// is the side from which the standard cross product of its edges points away.
struct Builder {
    std::vector<MeshVertex> vertices;
    std::vector<std::uint32_t> indices;

    std::uint32_t Vertex(const glm::vec3& p, const glm::vec3& n) {
        // The normal may come in at any length. smoothNormal stays zero here because it depends on
        // vertices not added yet; the Mesh constructor fills it.
        vertices.push_back({p, math::Normalized(n), glm::vec3(0.0f)});
        return static_cast<std::uint32_t>(vertices.size() - 1);
    }
    void Triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        const glm::vec3& pa = vertices[a].position;
        const glm::vec3& pb = vertices[b].position;
        const glm::vec3& pc = vertices[c].position;
        const glm::vec3 faceCross = glm::cross(pb - pa, pc - pa);
        if (glm::dot(faceCross, faceCross) < 1e-14f) return;  // degenerate (a pole or an apex)
        const glm::vec3 n = vertices[a].normal + vertices[b].normal + vertices[c].normal;
        // Callers can therefore pass the corners in either order. For the +x face of the box the
        // cross product is +x, along the normals, so b and c are swapped; for the -x face it is
        // still +x, now against them, and the order stays.
        if (glm::dot(faceCross, n) > 0.0f) std::swap(b, c);
        indices.insert(indices.end(), {a, b, c});
    }
    void Quad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
        Triangle(a, b, c);
        Triangle(a, c, d);
    }
};

// Each face gets four vertices of its own, 24 in all, because a shared corner could not hold three
// different flat normals. For the y faces, u and v are z and x.
void AddBox(Builder& b) {
    const glm::vec3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    for (int axis = 0; axis < 3; ++axis) {
        for (float sign : {1.0f, -1.0f}) {
            const glm::vec3 n = axes[axis] * sign;
            const glm::vec3 u = axes[(axis + 1) % 3];
            const glm::vec3 v = axes[(axis + 2) % 3];
            const glm::vec3 c = n * 0.5f;
            const auto i0 = b.Vertex(c - u * 0.5f - v * 0.5f, n);
            const auto i1 = b.Vertex(c + u * 0.5f - v * 0.5f, n);
            const auto i2 = b.Vertex(c + u * 0.5f + v * 0.5f, n);
            const auto i3 = b.Vertex(c - u * 0.5f + v * 0.5f, n);
            b.Quad(i0, i1, i2, i3);
        }
    }
}

// Rows of rings from the top pole to the bottom one; each ring has segments + 1 vertices
// (the seam is doubled). offsetTop / offsetBottom shift the upper and lower halves.
void AddRoundBody(Builder& b, float radius, int segments, int rings, float offsetTop, float offsetBottom) {
    std::vector<std::vector<std::uint32_t>> rows;
    for (int r = 0; r <= rings; ++r) {
        const float phi = math::kPi * static_cast<float>(r) / static_cast<float>(rings);
        const float y = std::cos(phi);
        const float s = std::sin(phi);
        // The equator is doubled when the halves are apart (a capsule's straight part).
        const int copies = (offsetTop != offsetBottom && r * 2 == rings) ? 2 : 1;
        // Doubling needs an even ring count, which both 16 and 6 are. With 16, the capsule's row 8
        // is written at y = 0.5 and again at y = -0.5, and the quads between the two copies form
        // its straight side. A sphere's offsets are equal, so it gets one equator.
        for (int copy = 0; copy < copies; ++copy) {
            const bool upper = (r * 2 < rings) || (r * 2 == rings && copy == 0);
            const float off = upper ? offsetTop : offsetBottom;
            std::vector<std::uint32_t> row;
            for (int k = 0; k <= segments; ++k) {
                const float theta = 2.0f * math::kPi * static_cast<float>(k) / static_cast<float>(segments);
                const glm::vec3 n(s * std::cos(theta), y, s * std::sin(theta));
                row.push_back(b.Vertex(n * radius + glm::vec3(0, off, 0), n));
            }
            rows.push_back(std::move(row));
        }
    }
    for (std::size_t r = 0; r + 1 < rows.size(); ++r)
        for (std::size_t k = 0; k + 1 < rows[r].size(); ++k)
            b.Quad(rows[r][k], rows[r][k + 1], rows[r + 1][k + 1], rows[r + 1][k]);
}

// A cap has its own centre and rim vertices, so its flat normal stays apart from the wall's
// normals at the same positions. The sign of normalY also decides which way the triangles wind.
void AddDisc(Builder& b, float radius, float y, float normalY, int segments) {
    const glm::vec3 n(0, normalY, 0);
    const auto centre = b.Vertex(glm::vec3(0, y, 0), n);
    std::vector<std::uint32_t> rim;
    for (int k = 0; k <= segments; ++k) {
        const float theta = 2.0f * math::kPi * static_cast<float>(k) / static_cast<float>(segments);
        rim.push_back(b.Vertex(glm::vec3(radius * std::cos(theta), y, radius * std::sin(theta)), n));
    }
    for (std::size_t k = 0; k + 1 < rim.size(); ++k) b.Triangle(centre, rim[k], rim[k + 1]);
}

void AddCylinder(Builder& b, int segments) {
    const float radius = 0.5f;
    std::vector<std::uint32_t> top, bottom;
    for (int k = 0; k <= segments; ++k) {
        const float theta = 2.0f * math::kPi * static_cast<float>(k) / static_cast<float>(segments);
        const glm::vec3 n(std::cos(theta), 0, std::sin(theta));
        top.push_back(b.Vertex(n * radius + glm::vec3(0, 1, 0), n));
        bottom.push_back(b.Vertex(n * radius - glm::vec3(0, 1, 0), n));
    }
    for (std::size_t k = 0; k + 1 < top.size(); ++k) b.Quad(top[k], top[k + 1], bottom[k + 1], bottom[k]);
    AddDisc(b, radius, 1.0f, 1.0f, segments);
    AddDisc(b, radius, -1.0f, -1.0f, segments);
}

void AddCone(Builder& b, int segments) {
    const float radius = 0.5f;
    const float height = 1.0f;
    for (int k = 0; k < segments; ++k) {
        const float t0 = 2.0f * math::kPi * static_cast<float>(k) / static_cast<float>(segments);
        const float t1 = 2.0f * math::kPi * static_cast<float>(k + 1) / static_cast<float>(segments);
        const float tm = 0.5f * (t0 + t1);
        // Perpendicular to the slanted side: at t = 0 the side runs from apex to rim along (0.5,
        // -1, 0) and the normal is (1, 0.5, 0), so their dot product is 0.5 - 0.5 = 0. Vertex
        // brings it to unit length.
        auto slope = [&](float t) { return glm::vec3(std::cos(t) * height, radius, std::sin(t) * height); };
        // The tip has no single normal, so each segment gets its own apex vertex with the normal
        // of its middle angle.
        const auto apex = b.Vertex(glm::vec3(0, height * 0.5f, 0), slope(tm));
        const auto a = b.Vertex(glm::vec3(radius * std::cos(t0), -height * 0.5f, radius * std::sin(t0)), slope(t0));
        const auto c = b.Vertex(glm::vec3(radius * std::cos(t1), -height * 0.5f, radius * std::sin(t1)), slope(t1));
        b.Triangle(apex, a, c);
    }
    AddDisc(b, radius, -height * 0.5f, -1.0f, segments);
}

void AddPlane(Builder& b) {
    const glm::vec3 n(0, 1, 0);
    const auto a = b.Vertex({-5, 0, -5}, n);
    const auto c = b.Vertex({5, 0, -5}, n);
    const auto d = b.Vertex({5, 0, 5}, n);
    const auto e = b.Vertex({-5, 0, 5}, n);
    b.Quad(a, c, d, e);
}

void AddQuad(Builder& b) {
    const glm::vec3 n(0, 0, -1);
    const auto a = b.Vertex({-0.5f, -0.5f, 0}, n);
    const auto c = b.Vertex({0.5f, -0.5f, 0}, n);
    const auto d = b.Vertex({0.5f, 0.5f, 0}, n);
    const auto e = b.Vertex({-0.5f, 0.5f, 0}, n);
    b.Quad(a, c, d, e);
}

// One triangle per octant, each with its own face normal.
void AddOctahedron(Builder& b) {
    const float r = 0.5f;
    for (float sx : {1.0f, -1.0f})
        for (float sy : {1.0f, -1.0f})
            for (float sz : {1.0f, -1.0f}) {
                const glm::vec3 n(sx, sy, sz);
                b.Triangle(b.Vertex({sx * r, 0, 0}, n), b.Vertex({0, sy * r, 0}, n), b.Vertex({0, 0, sz * r}, n));
            }
}

bool IsRound(PrimitiveType type) {
    return type == PrimitiveType::Sphere || type == PrimitiveType::Capsule || type == PrimitiveType::Cylinder ||
           type == PrimitiveType::Cone;
}

const char* NameOf(PrimitiveType type) {
    switch (type) {
        case PrimitiveType::Box: return "Box";
        case PrimitiveType::Sphere: return "Sphere";
        case PrimitiveType::Capsule: return "Capsule";
        case PrimitiveType::Cylinder: return "Cylinder";
        case PrimitiveType::Plane: return "Plane";
        case PrimitiveType::Cone: return "Cone";
        case PrimitiveType::Quad: return "Quad";
        case PrimitiveType::Octahedron: return "Octahedron";
    }
    return "Box";
}

// The primitive drawn with kRoundSegments[level] segments around (the flat ones have one
// version), with its coarser versions.
std::shared_ptr<const Mesh> MakePrimitive(PrimitiveType type, std::size_t level) {
    constexpr std::size_t kLevels = std::size(kRoundSegments);
    const int segments = kRoundSegments[level];
    const int rings = segments / 2;
    Builder b;
    switch (type) {
        case PrimitiveType::Box: AddBox(b); break;
        case PrimitiveType::Sphere: AddRoundBody(b, 0.5f, segments, rings, 0.0f, 0.0f); break;
        case PrimitiveType::Capsule: AddRoundBody(b, 0.5f, segments, rings, 0.5f, -0.5f); break;
        case PrimitiveType::Cylinder: AddCylinder(b, segments); break;
        case PrimitiveType::Plane: AddPlane(b); break;
        case PrimitiveType::Cone: AddCone(b, segments); break;
        case PrimitiveType::Quad: AddQuad(b); break;
        case PrimitiveType::Octahedron: AddOctahedron(b); break;
    }
    std::string name = NameOf(type);
    if (!IsRound(type)) return Mesh::Create(name, std::move(b.vertices), std::move(b.indices));
    if (level > 0) name += " (" + std::to_string(segments) + " segments)";
    std::shared_ptr<const Mesh> coarser = level + 1 < kLevels ? MakePrimitive(type, level + 1) : nullptr;
    // Every round primitive's circles have a radius of 0.5. A straight side strays from its circle
    // by the sagitta of one segment; on a sphere the deepest chord is a quad's diagonal, about
    // sqrt(2) segments long.
    const float chord = (type == PrimitiveType::Sphere || type == PrimitiveType::Capsule ? std::sqrt(2.0f) : 1.0f) *
                        math::kPi / static_cast<float>(segments);
    const float error = 0.5f * (1.0f - std::cos(chord)) / RadiusOf(b.vertices);
    return Mesh::Create(std::move(name), std::move(b.vertices), std::move(b.indices), std::move(coarser), error);
}

}  // namespace

Mesh::Mesh(std::string name, std::vector<MeshVertex> vertices, std::vector<std::uint32_t> indices)
    : _name(std::move(name)), _id(g_nextMeshId.fetch_add(1)) {
    bool valid = indices.size() % 3 == 0;
    for (std::uint32_t i : indices) valid = valid && i < vertices.size();
    if (!valid) return;
    _vertices = std::move(vertices);
    _indices = std::move(indices);
    // Smooth normals: the normals of every vertex at the same position, summed.
    std::map<std::tuple<float, float, float>, glm::vec3> sums;
    for (const MeshVertex& v : _vertices) sums[{v.position.x, v.position.y, v.position.z}] += v.normal;
    for (MeshVertex& v : _vertices) {
        const glm::vec3 s = math::Normalized(sums[{v.position.x, v.position.y, v.position.z}]);
        v.smoothNormal = s == glm::vec3(0.0f) ? v.normal : s;
    }
    _radius = RadiusOf(_vertices);
}

float Mesh::LargestScale(const glm::mat4& m) {
    return std::sqrt(std::max({math::SqrMagnitude(glm::vec3(m[0])), math::SqrMagnitude(glm::vec3(m[1])),
                               math::SqrMagnitude(glm::vec3(m[2]))}));
}

std::shared_ptr<const Mesh> Mesh::Create(std::string name, std::vector<MeshVertex> vertices,
                                         std::vector<std::uint32_t> indices, std::shared_ptr<const Mesh> lowDetail,
                                         float shapeError) {
    auto mesh = std::make_shared<Mesh>(std::move(name), std::move(vertices), std::move(indices));
    if (lowDetail && lowDetail->IsValid()) mesh->_lowDetail = std::move(lowDetail);
    mesh->_shapeError = shapeError > 0.0f ? shapeError : 0.0f;
    return mesh;
}

namespace {

// The part's triangles, placed, after what is already there.
void AppendPlaced(const Mesh& mesh, const glm::mat4& placement, std::vector<MeshVertex>& vertices,
                  std::vector<std::uint32_t>& indices) {
    const glm::mat3 linear(placement);
    const float det = glm::determinant(linear);
    // The inverse transpose keeps normals perpendicular under uneven scale: with x doubled, the
    // normal (1, 1, 0) becomes (0.5, 1, 0), still at right angles to the edge (1, -1, 0), which is
    // now (2, -1, 0). A placement that flattens has no inverse, so a zero matrix stands in.
    const glm::mat3 normals = det != 0.0f ? glm::transpose(glm::inverse(linear)) : glm::mat3(0.0f);
    // Taken before the vertices are appended: after a 24-vertex box, the next part's index 0
    // becomes 24.
    const auto base = static_cast<std::uint32_t>(vertices.size());
    for (const MeshVertex& v : mesh.Vertices())
        vertices.push_back({glm::vec3(placement * glm::vec4(v.position, 1.0f)), math::Normalized(normals * v.normal),
                            glm::vec3(0.0f)});
    const std::vector<std::uint32_t>& from = mesh.Indices();
    for (std::size_t i = 0; i + 2 < from.size(); i += 3) {
        indices.push_back(base + from[i]);
        // A mirror turns the winding round.
        indices.push_back(base + from[det < 0.0f ? i + 2 : i + 1]);
        indices.push_back(base + from[det < 0.0f ? i + 1 : i + 2]);
    }
}

}  // namespace

namespace {

// A part's versions, finest first, each with its shape error as a length in the model's space.
struct PartVersions {
    const MeshPart* part;
    std::vector<const Mesh*> meshes;
    std::vector<float> errors;
};

// One version of the model: each part's version by index into its list; error is a length.
std::shared_ptr<const Mesh> Build(std::string name, const std::vector<PartVersions>& parts,
                                  const std::vector<std::size_t>& chosen, std::shared_ptr<const Mesh> coarser,
                                  float error) {
    std::vector<MeshVertex> vertices;
    std::vector<std::uint32_t> indices;
    for (std::size_t i = 0; i < parts.size(); ++i)
        AppendPlaced(*parts[i].meshes[chosen[i]], parts[i].part->placement, vertices, indices);
    const float radius = RadiusOf(vertices);
    return Mesh::Create(std::move(name), std::move(vertices), std::move(indices), std::move(coarser),
                        radius > 0.0f ? error / radius : 0.0f);
}

}  // namespace

std::shared_ptr<const Mesh> Mesh::Combine(std::string name, const std::vector<MeshPart>& parts) {
    std::vector<PartVersions> versions;
    bool anyCoarser = false;
    for (const MeshPart& part : parts) {
        if (!part.mesh) continue;
        PartVersions v{&part, {}, {}};
        const float scale = LargestScale(part.placement);
        for (const Mesh* m = part.mesh.get(); m; m = m->LowDetail().get()) {
            v.meshes.push_back(m);
            v.errors.push_back(m->ShapeError() * m->BoundingRadius() * scale);
        }
        anyCoarser = anyCoarser || v.meshes.size() > 1;
        versions.push_back(std::move(v));
    }
    const std::vector<std::size_t> finest(versions.size(), 0);
    if (!anyCoarser) return Build(std::move(name), versions, finest, nullptr, 0.0f);

    // The versions, finest first: the first allows the error of the part that strays most at its
    // finest, each next one twice the error of the one before, and each has every part as coarse
    // as that allows. Together they end where every part is at its coarsest.
    float allowed = 0.0f;
    float least = std::numeric_limits<float>::infinity();
    for (const PartVersions& v : versions)
        for (float e : v.errors) least = e > 0.0f ? std::min(least, e) : least;
    for (const PartVersions& v : versions) allowed = std::max(allowed, v.errors.front());
    if (!(allowed > 0.0f)) allowed = least;
    struct Version {
        std::vector<std::size_t> chosen;
        float error;
    };
    std::vector<Version> chain;
    // (A placement that is not a number leaves the chain as far as it got.)
    constexpr int kMostDoublings = 64;
    bool coarsest = false;
    for (int doubling = 0; !coarsest && doubling < kMostDoublings; ++doubling, allowed *= 2.0f) {
        Version next{finest, 0.0f};
        coarsest = true;
        for (std::size_t i = 0; i < versions.size(); ++i) {
            const std::vector<float>& errors = versions[i].errors;
            std::size_t k = 0;
            while (k + 1 < errors.size() && errors[k + 1] <= allowed) ++k;
            next.chosen[i] = k;
            next.error = std::max(next.error, errors[k]);
            coarsest = coarsest && k + 1 == errors.size();
        }
        if (chain.empty() || next.chosen != chain.back().chosen) chain.push_back(std::move(next));
    }
    // Built coarsest first, each finer one pointing at it.
    std::shared_ptr<const Mesh> coarser;
    for (std::size_t k = chain.size(); k-- > 1;)
        coarser = Build(name + " (detail " + std::to_string(k) + ")", versions, chain[k].chosen, std::move(coarser),
                        chain[k].error);
    return Build(std::move(name), versions, chain.front().chosen, std::move(coarser), chain.front().error);
}

std::shared_ptr<const Mesh> Mesh::Primitive(PrimitiveType type) {
    using All = std::array<std::shared_ptr<const Mesh>, kPrimitiveTypeCount>;
    static const All primitives = [] {
        All all;
        for (int i = 0; i < kPrimitiveTypeCount; ++i)
            all[static_cast<std::size_t>(i)] = MakePrimitive(static_cast<PrimitiveType>(i), 0);
        return all;
    }();
    const auto index = static_cast<std::size_t>(type);
    return index < primitives.size() ? primitives[index] : primitives[0];
}

}  // namespace engine
