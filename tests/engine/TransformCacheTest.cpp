#include <gtest/gtest.h>

#include <functional>

#include <glm/gtc/matrix_transform.hpp>

#include "EngineFixture.h"
#include "engine/core/Transform.h"

using namespace engine;
using enginetest::EngineFixture;

namespace {

// The world matrix worked out from scratch, parent by parent, in the same order of operations.
glm::mat4 FreshWorld(const Transform& t) {
    const glm::mat4 local = glm::translate(glm::mat4(1.0f), t.LocalPosition()) * glm::mat4_cast(t.LocalRotation()) *
                            glm::scale(glm::mat4(1.0f), t.LocalScale());
    return t.Parent() ? FreshWorld(*t.Parent()) * local : local;
}

// Every kept matrix of the chain matches one worked out from scratch, to the bit.
void ExpectFresh(const Transform& t) {
    for (const Transform* at = &t; at; at = at->Parent()) {
        const glm::mat4 fresh = FreshWorld(*at);
        EXPECT_EQ(at->WorldMatrix(), fresh) << at->gameObject().GetName();
        EXPECT_EQ(at->WorldNormalMatrix(), glm::transpose(glm::inverse(glm::mat3(fresh))))
            << at->gameObject().GetName();
    }
}

// A chain root > middle > leaf whose matrices have all been read (and kept) once.
struct Chain {
    EngineFixture f;
    GameObject& root = f.Make("root");
    GameObject& middle = f.Make("middle", &root.transform());
    GameObject& leaf = f.Make("leaf", &middle.transform());
    Chain() {
        middle.transform().SetLocalPosition({0, 0, 2});
        leaf.transform().SetLocalPosition({1, 0, 0});
        (void)leaf.transform().WorldMatrix();
        (void)leaf.transform().WorldNormalMatrix();
    }
    Transform& Root() { return root.transform(); }
    Transform& Middle() { return middle.transform(); }
    Transform& Leaf() { return leaf.transform(); }
};

}  // namespace

TEST(CorePlacementCache, KeptWorldMatrixFollowsEveryChangeAboveIt) {
    struct Case {
        const char* change;
        std::function<void(Chain&)> apply;
        glm::vec3 leafPosition;  // exact: the rotations here are whole quarter turns about Y
    };
    const Case cases[] = {
        {"root moved", [](Chain& c) { c.Root().SetPosition({10, 0, 0}); }, {11, 0, 2}},
        {"root moved again", [](Chain& c) { c.Root().SetLocalPosition({0, 5, 0}); }, {1, 5, 2}},
        {"middle moved", [](Chain& c) { c.Middle().SetLocalPosition({0, 0, -3}); }, {1, 0, -3}},
        {"root scaled", [](Chain& c) { c.Root().SetLocalScale({2, 3, 4}); }, {2, 0, 8}},
        {"middle scaled", [](Chain& c) { c.Middle().SetLocalScale({0.5f, 1, 1}); }, {0.5f, 0, 2}},
        {"root turned", [](Chain& c) { c.Root().SetLocalRotation({0, 0, 1, 0}); }, {-1, 0, -2}},
        {"leaf moved", [](Chain& c) { c.Leaf().SetLocalPosition({0, 1, 0}); }, {0, 1, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        Chain chain;
        c.apply(chain);
        const glm::vec3 p = chain.Leaf().Position();
        EXPECT_EQ(p, c.leafPosition);
        EXPECT_EQ(glm::vec3(chain.Leaf().WorldMatrix()[3]), c.leafPosition);
        ExpectFresh(chain.Leaf());
    }
}

TEST(CorePlacementCache, ReParentingKeepsTheWorldOrTheLocalPlacement) {
    Chain chain;
    GameObject& other = chain.f.Make("other");
    other.transform().SetPosition({0, 10, 0});
    (void)other.transform().WorldMatrix();

    // Keeping the world placement: the leaf stays where it was, then follows its new parent only.
    chain.Leaf().SetParent(&other.transform(), true);
    EXPECT_EQ(chain.Leaf().Position(), glm::vec3(1, 0, 2));
    ExpectFresh(chain.Leaf());
    chain.Root().SetPosition({50, 0, 0});
    EXPECT_EQ(chain.Leaf().Position(), glm::vec3(1, 0, 2));
    other.transform().SetPosition({0, 20, 0});
    EXPECT_EQ(chain.Leaf().Position(), glm::vec3(1, 10, 2));
    ExpectFresh(chain.Leaf());

    // Keeping the local placement: the leaf lands where its local placement puts it.
    const glm::vec3 local = chain.Leaf().LocalPosition();
    chain.Leaf().SetParent(&chain.Middle(), false);
    EXPECT_EQ(chain.Leaf().Position(), glm::vec3(50, 0, 2) + local);
    ExpectFresh(chain.Leaf());

    // To the top level and back under a parent that has moved meanwhile.
    chain.Leaf().SetParent(nullptr, false);
    EXPECT_EQ(chain.Leaf().Position(), local);
    chain.Middle().SetLocalPosition({0, 0, 7});
    chain.Leaf().SetParent(&chain.Middle(), false);
    EXPECT_EQ(chain.Leaf().Position(), glm::vec3(50, 0, 7) + local);
    ExpectFresh(chain.Leaf());
}

TEST(CorePlacementCache, NormalMatrixFollowsScaleAndIsZeroWhileFlattened) {
    Chain chain;
    chain.Middle().SetLocalScale({2, 1, 4});
    EXPECT_EQ(chain.Leaf().WorldNormalMatrix(), glm::mat3(glm::vec3(0.5f, 0, 0), glm::vec3(0, 1, 0), glm::vec3(0, 0, 0.25f)));

    chain.Root().SetLocalScale({1, 0, 1});  // flattens everything below
    EXPECT_EQ(chain.Leaf().WorldNormalMatrix(), glm::mat3(0.0f));
    EXPECT_EQ(chain.Middle().WorldNormalMatrix(), glm::mat3(0.0f));

    chain.Root().SetLocalScale({1, 1, 1});
    EXPECT_EQ(chain.Leaf().WorldNormalMatrix(), glm::mat3(glm::vec3(0.5f, 0, 0), glm::vec3(0, 1, 0), glm::vec3(0, 0, 0.25f)));
    ExpectFresh(chain.Leaf());
}

// A sibling's change leaves the other's kept matrix alone (and still right).
TEST(CorePlacementCache, SiblingsAndChildrenCreatedLaterStayRight) {
    Chain chain;
    GameObject& sibling = chain.f.Make("sibling", &chain.Middle());
    sibling.transform().SetLocalPosition({0, 3, 0});
    EXPECT_EQ(sibling.transform().Position(), glm::vec3(0, 3, 2));
    sibling.transform().SetLocalPosition({0, 4, 0});
    EXPECT_EQ(chain.Leaf().Position(), glm::vec3(1, 0, 2));
    EXPECT_EQ(sibling.transform().Position(), glm::vec3(0, 4, 2));
    chain.Middle().SetLocalPosition({0, 0, 0});
    EXPECT_EQ(chain.Leaf().Position(), glm::vec3(1, 0, 0));
    EXPECT_EQ(sibling.transform().Position(), glm::vec3(0, 4, 0));
    ExpectFresh(chain.Leaf());
    ExpectFresh(sibling.transform());
}
