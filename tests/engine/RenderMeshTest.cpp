#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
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
        // The round ones come in coarser versions of the same shape, each with fewer triangles
        // and a larger shape error; the flat ones are exact.
        const bool round = c.type == PrimitiveType::Sphere || c.type == PrimitiveType::Capsule ||
                           c.type == PrimitiveType::Cylinder || c.type == PrimitiveType::Cone;
        ASSERT_EQ(mesh->LowDetail() != nullptr, round);
        EXPECT_EQ(mesh->ShapeError() > 0.0f, round);
        std::size_t versions = 1;
        for (const Mesh* m = mesh.get(); m->LowDetail(); m = m->LowDetail().get(), ++versions) {
            SCOPED_TRACE(m->LowDetail()->Name());
            EXPECT_LT(m->LowDetail()->Indices().size(), m->Indices().size());
            EXPECT_GT(m->LowDetail()->ShapeError(), m->ShapeError());
            CheckShape(*m->LowDetail(), c);
        }
        EXPECT_EQ(versions, round ? std::size(kRoundSegments) : 1u);
    }
}

// A version's shape error is how far its facets stray inside the round surface: no edge's middle
// lies deeper than it, and the deepest comes close to it.
TEST(RenderMesh, ShapeErrorOfTheRoundVersionsIsHowDeepTheirEdgesCut) {
    // How far inside the ideal surface a point lies: the ball of radius 0.5, the capsule's
    // straight part and its two half balls, the cylinder's side.
    const struct {
        PrimitiveType type;
        float (*depth)(const glm::vec3&);
    } cases[] = {
        {PrimitiveType::Sphere, [](const glm::vec3& p) { return 0.5f - glm::length(p); }},
        {PrimitiveType::Capsule,
         [](const glm::vec3& p) { return 0.5f - glm::length(p - glm::vec3(0, std::clamp(p.y, -0.5f, 0.5f), 0)); }},
        {PrimitiveType::Cylinder, [](const glm::vec3& p) {
             return std::fabs(p.y) > 0.999f ? 0.0f : 0.5f - glm::length(glm::vec2(p.x, p.z));
         }},
    };
    for (const auto& c : cases) {
        for (const Mesh* m = Mesh::Primitive(c.type).get(); m; m = m->LowDetail().get()) {
            SCOPED_TRACE(m->Name());
            const auto& vs = m->Vertices();
            const auto& is = m->Indices();
            float deepest = 0.0f;
            for (std::size_t t = 0; t < is.size(); t += 3)
                for (std::size_t e = 0; e < 3; ++e) {
                    const glm::vec3 middle = (vs[is[t + e]].position + vs[is[t + (e + 1) % 3]].position) * 0.5f;
                    deepest = std::max(deepest, c.depth(middle));
                }
            const float stated = m->ShapeError() * m->BoundingRadius();
            EXPECT_LE(deepest, stated * 1.001f);
            EXPECT_GE(deepest, stated * 0.85f);
        }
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
// placed, still wound outwards; its coarser versions keep the shape, and the coarsest is made of
// every part's coarsest version.
TEST(RenderMesh, CombinedPartsKeepTheirShapesPlacesAndWinding) {
    const glm::mat4 left = glm::translate(glm::mat4(1.0f), {-2.0f, 0.0f, 0.0f});
    const glm::mat4 mirrored = glm::scale(glm::translate(glm::mat4(1.0f), {2.0f, 0.0f, 0.0f}), {-1.0f, 2.0f, 1.0f});
    const std::shared_ptr<const Mesh> box = Mesh::Primitive(PrimitiveType::Box);
    const std::shared_ptr<const Mesh> sphere = Mesh::Primitive(PrimitiveType::Sphere);
    const struct {
        const char* what;
        std::vector<MeshPart> parts;
        glm::vec3 min, max;
        bool versions;
    } cases[] = {
        {"one box", {{box, glm::mat4(1.0f)}}, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, false},
        {"two boxes, one mirrored", {{box, left}, {box, mirrored}}, {-2.5f, -1.0f, -0.5f}, {2.5f, 1.0f, 0.5f}, false},
        {"a box and a mirrored sphere", {{box, left}, {sphere, mirrored}}, {-2.5f, -1.0f, -0.5f}, {2.5f, 1.0f, 0.5f},
         true},
    };
    auto coarsest = [](const Mesh* m) {
        while (m->LowDetail()) m = m->LowDetail().get();
        return m;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::shared_ptr<const Mesh> combined = Mesh::Combine("Model", c.parts);
        std::size_t vertices = 0, coarsestVertices = 0;
        for (const MeshPart& p : c.parts) {
            vertices += p.mesh->Vertices().size();
            coarsestVertices += coarsest(p.mesh.get())->Vertices().size();
        }
        EXPECT_EQ(combined->Vertices().size(), vertices);
        CheckShape(*combined, {PrimitiveType::Box, "Model", c.min, c.max, true});
        ASSERT_EQ(combined->LowDetail() != nullptr, c.versions);
        for (const Mesh* m = combined.get(); m->LowDetail(); m = m->LowDetail().get()) {
            SCOPED_TRACE(m->LowDetail()->Name());
            EXPECT_GT(m->LowDetail()->ShapeError(), m->ShapeError());
            EXPECT_LT(m->LowDetail()->Vertices().size(), m->Vertices().size());
            CheckShape(*m->LowDetail(), {PrimitiveType::Box, "Model", c.min, c.max, true});
        }
        EXPECT_EQ(coarsest(combined.get())->Vertices().size(), coarsestVertices);
    }
}

// In a model's versions a small part goes coarse before a large one, from the first version on:
// its facets are smaller by as much as the part is. A version's error is that of the part that
// strays most, as a share of the version's radius.
TEST(RenderMesh, CombinedVersionsMakeSmallPartsCoarseFirst) {
    const std::shared_ptr<const Mesh> sphere = Mesh::Primitive(PrimitiveType::Sphere);
    const glm::mat4 body = glm::scale(glm::mat4(1.0f), glm::vec3(2.0f));
    const glm::mat4 eye = glm::scale(glm::translate(glm::mat4(1.0f), {0.0f, 0.0f, 1.2f}), glm::vec3(0.2f));
    const std::shared_ptr<const Mesh> model = Mesh::Combine("Creature", {{sphere, body}, {sphere, eye}});
    const float radius = model->BoundingRadius();
    EXPECT_FLOAT_EQ(radius, 1.3f);
    auto versionOf = [&](std::size_t vertices) {
        std::size_t k = 0;
        for (const Mesh* m = sphere.get(); m; m = m->LowDetail().get(), ++k)
            if (m->Vertices().size() == vertices) return k;
        return std::size_t{99};
    };
    for (const Mesh* m = model.get(); m; m = m->LowDetail().get()) {
        SCOPED_TRACE(m->Name());
        // The eye's vertices are those in front of the body.
        std::size_t eyeVertices = 0;
        for (const MeshVertex& v : m->Vertices()) eyeVertices += glm::length(v.position - glm::vec3(0, 0, 1.2f)) < 0.1001f;
        const std::size_t bodyVersion = versionOf(m->Vertices().size() - eyeVertices);
        const std::size_t eyeVersion = versionOf(eyeVertices);
        ASSERT_NE(bodyVersion, 99u);
        ASSERT_NE(eyeVersion, 99u);
        if (m == model.get()) {
            EXPECT_EQ(bodyVersion, 0u);
            EXPECT_GT(eyeVersion, 0u);
        }
        EXPECT_GE(eyeVersion, bodyVersion);
        // The error is the larger of the two parts' own, in the model's terms.
        const Mesh* bodyMesh = sphere.get();
        for (std::size_t k = 0; k < bodyVersion; ++k) bodyMesh = bodyMesh->LowDetail().get();
        const Mesh* eyeMesh = sphere.get();
        for (std::size_t k = 0; k < eyeVersion; ++k) eyeMesh = eyeMesh->LowDetail().get();
        const float expected =
            std::max(bodyMesh->ShapeError() * 0.5f * 2.0f, eyeMesh->ShapeError() * 0.5f * 0.2f) / m->BoundingRadius();
        EXPECT_NEAR(m->ShapeError(), expected, 1e-6f);
    }
}
