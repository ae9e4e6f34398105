// EnvironmentScaner: which interactable the scan chooses (the last found wins), the interact
// button, orbs started within the sphere, and presses after the chosen object is gone.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EnemyFixture.h"
#include "Interfaces/IInteractable.h"
#include "Player/EnvironmentScaner.h"
#include "engine/physics/SphereCollider.h"

using gametest::EnemyFixture;

namespace {

// A chest or jug stand-in: records its outline and its uses.
struct FakeInteractable : engine::Component, IInteractable {
    bool used = false;
    bool outlined = false;
    int outlineChanges = 0;
    int interactions = 0;
    bool IsInteracted() const override { return used; }
    engine::Transform& GetTransform() override { return transform(); }
    void Interact(engine::GameObject&) override { ++interactions; }
    void ShowOutline(bool show) override {
        outlineChanges += show != outlined ? 1 : 0;
        outlined = show;
    }
};

struct Scanner : ::testing::Test {
    void SetUp() override {
        f.LoadEnemies({}, {"Player"});
        engine::GameObject& player = f.player->gameObject();
        scanner = &f.engine.ActiveScene().GetContainer().AddComponent<EnvironmentScaner>(player);
        scanner->_Layer = engine::LayerBit(content::kPickupLayer);
        scanner->_ButtonInteract = f.interactButton;
        scanner->Init();
    }
    // An interactable at position; the query lists colliders in the order they were made.
    FakeInteractable& Add(const glm::vec3& at) {
        engine::GameObject& o = f.engine.ActiveScene().CreateObject("Interactable");
        o.SetLayer(content::kPickupLayer);
        o.transform().SetPosition(at);
        o.AddComponent<engine::SphereCollider>(0.3f).SetQueryOnly(true);
        return o.AddComponent<FakeInteractable>();
    }
    bool ButtonOn() const { return f.interactButton->Interactable(); }
    EnemyFixture f;
    EnvironmentScaner* scanner = nullptr;
};

}  // namespace

TEST_F(Scanner, TheLastNotYetUsedInteractableWithinTwoUnitsIsChosenAndOutlined) {
    EXPECT_FALSE(ButtonOn());  // Init disables the button
    FakeInteractable& first = Add({1.0f, 0.0f, 0.0f});
    FakeInteractable& second = Add({0.0f, 0.0f, 1.5f});
    FakeInteractable& atTwo = Add({2.0f, 0.0f, 0.0f});  // exactly 2: not within reach
    scanner->Tick();
    EXPECT_EQ(scanner->CurrentInteractor(), &second);
    EXPECT_FALSE(first.outlined);
    EXPECT_TRUE(second.outlined);
    EXPECT_FALSE(atTwo.outlined);
    EXPECT_TRUE(ButtonOn());
    // Chosen again by the next scans, it keeps its outline all along.
    scanner->Tick();
    scanner->Tick();
    EXPECT_TRUE(second.outlined);
    EXPECT_EQ(second.outlineChanges, 1);
    scanner->PressButtonInteract();
    EXPECT_EQ(second.interactions, 1);
    EXPECT_EQ(first.interactions, 0);

    // Once used, it loses its outline at the next scan and the earlier one is chosen.
    second.used = true;
    scanner->Tick();
    EXPECT_FALSE(second.outlined);
    EXPECT_EQ(scanner->CurrentInteractor(), &first);
    first.used = true;
    scanner->Tick();
    EXPECT_EQ(scanner->CurrentInteractor(), nullptr);
    EXPECT_FALSE(first.outlined);
    EXPECT_FALSE(ButtonOn());
    scanner->PressButtonInteract();
    EXPECT_EQ(first.interactions, 0);
}

TEST_F(Scanner, APressAfterTheChosenObjectWasDestroyedDoesNothing) {
    FakeInteractable& jug = Add({1.0f, 0.0f, 0.0f});
    scanner->Tick();
    ASSERT_EQ(scanner->CurrentInteractor(), &jug);
    f.engine.Destroy(jug.gameObject());
    f.Frames(1);  // freed at the end of the frame
    EXPECT_EQ(scanner->CurrentInteractor(), nullptr);
    scanner->PressButtonInteract();  // nothing to use, nothing dangles
    scanner->Tick();
    EXPECT_FALSE(ButtonOn());
}

TEST_F(Scanner, OrbsWithinTenUnitsStartTheirCollectionAndFartherOnesDoNot) {
    auto orbAt = [this](const glm::vec3& at) -> Exp& {
        Exp& orb = *f.spawner->GetExp();
        orb.Init();
        orb.transform().SetPosition(at);
        return orb;
    };
    Exp& near = orbAt({6.0f, 0.0f, 6.0f});
    Exp& far = orbAt({0.0f, 0.0f, 10.6f});  // its collider reaches 10.44 from the player
    scanner->Tick();
    EXPECT_TRUE(near.IsLocked());
    EXPECT_FALSE(far.IsLocked());
    EXPECT_EQ(scanner->CurrentInteractor(), nullptr);  // an orb is not an interactable
}
