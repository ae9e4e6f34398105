#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>
#include <tuple>

#include "engine/render/Mesh.h"

using namespace engine;

namespace {

struct PrimitiveCase {
    PrimitiveType type;
    const char* name;
    glm::vec3 min, max;  // expected bounds
    bool closed;         // every edge shared by exactly two triangles
};

const PrimitiveCase kPrimitives[] = {
    {PrimitiveType::Box, "Box", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, true},
    {PrimitiveType::Sphere, "Sphere", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, true},
    {PrimitiveType::Capsule, "Capsule", {-0.5f, -1.0f, -0.5f}, {0.5f, 1.0f, 0.5f}, true},
    {PrimitiveType::Cylinder, "Cylinder", {-0.5f, -1.0f, -0.5f}, {0.5f, 1.0f, 0.5f}, true},
    {PrimitiveType::Cone, "Cone", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, true},
    {PrimitiveType::Plane, "Plane", {-5.0f, 0.0f, -5.0f}, {5.0f, 0.0f, 5.0f}, false},
    {PrimitiveType::Quad, "Quad", {-0.5f, -0.5f, 0.0f}, {0.5f, 0.5f, 0.0f}, false},
    {PrimitiveType::Octahedron, "Octahedron", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, true},
};

using Point = std::tuple<float, float, float>;
Point Key(const glm::vec3& p) {
    // Seam vertices are made from the same angles, but round to be safe.
    auto r = [](float v) { return std::round(v * 1e4f) / 1e4f; };
    return {r(p.x), r(p.y), r(p.z)};
}

// Bounds, unit normals, counter-clockwise winding seen from outside and, for closed
// meshes, no holes (the outline grows the mesh and relies on it).
void CheckShape(const Mesh& mesh, const PrimitiveCase& c) {
    ASSERT_TRUE(mesh.IsValid());
    glm::vec3 lo(1e9f), hi(-1e9f);
    for (const auto& v : mesh.Vertices()) {
        lo = glm::min(lo, v.position);
        hi = glm::max(hi, v.position);
        EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-4f);
        EXPECT_NEAR(glm::length(v.smoothNormal), 1.0f, 1e-4f);
    }
    for (int a = 0; a < 3; ++a) {
        EXPECT_NEAR(lo[a], c.min[a], 1e-4f);
        EXPECT_NEAR(hi[a], c.max[a], 1e-4f);
    }
    // In left-handed axes, counter-clockwise seen from outside means the standard cross
    // product of the edges points into the surface, against the vertex normals. The renderer
    // culls on this.
    const auto& vs = mesh.Vertices();
    const auto& is = mesh.Indices();
    std::map<std::pair<Point, Point>, int> edges;
    for (std::size_t t = 0; t < is.size(); t += 3) {
        const glm::vec3 a = vs[is[t]].position, b = vs[is[t + 1]].position, d = vs[is[t + 2]].position;
        const glm::vec3 n = vs[is[t]].normal + vs[is[t + 1]].normal + vs[is[t + 2]].normal;
        ASSERT_LT(glm::dot(glm::cross(b - a, d - a), n), 0.0f) << "triangle " << t / 3;
        const Point p[3] = {Key(a), Key(b), Key(d)};
        for (int e = 0; e < 3; ++e) ++edges[{p[e], p[(e + 1) % 3]}];
    }
    if (!c.closed) return;
    // Closed and consistently wound: each directed edge once, and its reverse once.
    for (const auto& [edge, count] : edges) {
        ASSERT_EQ(count, 1);
        ASSERT_EQ(edges.count({edge.second, edge.first}), 1u) << "open edge";
    }
}

}  // namespace

TEST(RenderMesh, PrimitivesHaveTheirSizesOutwardWindingAndNoHoles) {
    for (const auto& c : kPrimitives) {
        SCOPED_TRACE(c.name);
        const auto mesh = Mesh::Primitive(c.type);
        ASSERT_TRUE(mesh);
        EXPECT_EQ(mesh->Name(), c.name);
        EXPECT_EQ(mesh.get(), Mesh::Primitive(c.type).get()) << "primitives are shared";
        CheckShape(*mesh, c);
        // The round ones have a coarser version of the same shape.
        const bool round = c.type == PrimitiveType::Sphere || c.type == PrimitiveType::Capsule ||
                           c.type == PrimitiveType::Cylinder || c.type == PrimitiveType::Cone;
        ASSERT_EQ(mesh->LowDetail() != nullptr, round);
        if (!round) continue;
        SCOPED_TRACE("low detail");
        EXPECT_LT(mesh->LowDetail()->Indices().size(), mesh->Indices().size());
        CheckShape(*mesh->LowDetail(), c);
    }
}

// The stand-in for a small sphere where thousands are drawn: eight flat faces, the sphere's bounds.
TEST(RenderMesh, OctahedronIsEightFlatTriangles) {
    const auto mesh = Mesh::Primitive(PrimitiveType::Octahedron);
    ASSERT_EQ(mesh->Indices().size(), 24u);
    EXPECT_EQ(mesh->BoundingRadius(), 0.5f);
    for (std::size_t t = 0; t < 24; t += 3) {
        const glm::vec3 n = mesh->Vertices()[mesh->Indices()[t]].normal;
        for (std::size_t k = 1; k < 3; ++k) EXPECT_EQ(mesh->Vertices()[mesh->Indices()[t + k]].normal, n);
    }
}

TEST(RenderMesh, BadIndicesGiveAnEmptyMesh) {
    const std::vector<MeshVertex> three = {{{0, 0, 0}, {0, 0, -1}, {}}, {{1, 0, 0}, {0, 0, -1}, {}},
                                           {{0, 1, 0}, {0, 0, -1}, {}}};
    EXPECT_TRUE(Mesh::Create("ok", three, {0, 1, 2})->IsValid());
    EXPECT_FALSE(Mesh::Create("out of range", three, {0, 1, 3})->IsValid());
    EXPECT_FALSE(Mesh::Create("not triangles", three, {0, 1})->IsValid());
    EXPECT_NE(Mesh::Create("a", three, {0, 1, 2})->Id(), Mesh::Create("a", three, {0, 1, 2})->Id());
}

// Parts placed apart, one of them mirrored, make one mesh with each part's shape where it was
// placed, still wound outwards; the low-detail version is made of the parts' own.
TEST(RenderMesh, CombinedPartsKeepTheirShapesPlacesAndWinding) {
    const glm::mat4 left = glm::translate(glm::mat4(1.0f), {-2.0f, 0.0f, 0.0f});
    const glm::mat4 mirrored = glm::scale(glm::translate(glm::mat4(1.0f), {2.0f, 0.0f, 0.0f}), {-1.0f, 2.0f, 1.0f});
    const std::shared_ptr<const Mesh> box = Mesh::Primitive(PrimitiveType::Box);
    const std::shared_ptr<const Mesh> sphere = Mesh::Primitive(PrimitiveType::Sphere);
    const struct {
        const char* what;
        std::vector<MeshPart> parts;
        glm::vec3 min, max;
        bool lowDetail;
    } cases[] = {
        {"one box", {{box, glm::mat4(1.0f)}}, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, false},
        {"two boxes, one mirrored", {{box, left}, {box, mirrored}}, {-2.5f, -1.0f, -0.5f}, {2.5f, 1.0f, 0.5f}, false},
        {"a box and a mirrored sphere", {{box, left}, {sphere, mirrored}}, {-2.5f, -1.0f, -0.5f}, {2.5f, 1.0f, 0.5f},
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::shared_ptr<const Mesh> combined = Mesh::Combine("Model", c.parts);
        std::size_t vertices = 0, lowVertices = 0;
        for (const MeshPart& p : c.parts) {
            vertices += p.mesh->Vertices().size();
            lowVertices += (p.mesh->LowDetail() ? *p.mesh->LowDetail() : *p.mesh).Vertices().size();
        }
        EXPECT_EQ(combined->Vertices().size(), vertices);
        CheckShape(*combined, {PrimitiveType::Box, "Model", c.min, c.max, true});
        ASSERT_EQ(combined->LowDetail() != nullptr, c.lowDetail);
        if (c.lowDetail) {
            EXPECT_EQ(combined->LowDetail()->Vertices().size(), lowVertices);
            CheckShape(*combined->LowDetail(), {PrimitiveType::Box, "Model", c.min, c.max, true});
        }
    }
}
