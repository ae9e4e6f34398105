// The authored enemies and pickups of the run: three types that differ, their templates as the
// enemy needs them, the ground around the level, and enemies that come into play in the run.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "Enemies/CrowdManager.h"
#include "Enemies/EnemyBase.h"
#include "Enemies/EnemySO.h"
#include "Enemies/SimpleMover.h"
#include "Player/EnvironmentScaner.h"
#include "SceneFixture.h"
#include "Spawner/SpawnManager.h"
#include "content/EnemyDefinition.h"
#include "content/RunLevel.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"

using gametest::SceneFixture;

TEST(EnemyContent, ThreeEnemyTypesDifferInLookSizeAndValues) {
    SceneFixture f;
    const std::vector<const EnemySO*> types = f.engine.AppContainer().Resolve<content::AssetLibrary>()->All<EnemySO>();
    ASSERT_GE(types.size(), 3u);
    std::set<int> health;
    std::set<float> speed;
    for (const EnemySO* so : types) {
        health.insert(so->MaxHealth);
        speed.insert(so->MoveSpeed);
        EXPECT_TRUE(so->EnemyTemplate.IsSet()) << so->name;
        EXPECT_EQ(so->EnemyTemplate.Name(), so->name);
    }
    EXPECT_EQ(health.size(), types.size());
    EXPECT_EQ(speed.size(), types.size());
}

TEST(EnemyContent, TheRunMakesItsEnemiesFromTemplatesTheEnemyCanUse) {
    SceneFixture f;
    f.engine.LoadSceneNow("SampleScene");
    CrowdManager& crowd = f.Get<CrowdManager>("CrowdManager");
    f.Frames(1);
    std::vector<EnemyBase*> enemies;
    for (engine::Transform* root : f.engine.ActiveScene().Roots())
        if (EnemyBase* e = root->gameObject().GetComponent<EnemyBase>()) enemies.push_back(e);
    ASSERT_EQ(enemies.size(), content::RunEnemyList().size() * SpawnManager::kEnemiesPerType);

    const int enemyLayer = engine::PhysicsWorld::Of(f.engine).NameToLayer("Enemy");
    ASSERT_EQ(enemyLayer, content::kEnemyLayer);
    std::set<std::string> looks;
    for (EnemyBase* e : enemies) {
        engine::GameObject& root = e->gameObject();
        ASSERT_NE(e->GetEnemySO(), nullptr);
        EXPECT_EQ(root.GetLayer(), enemyLayer);
        // One collider, on the root, which only queries see.
        const std::vector<engine::Collider*> colliders = root.GetComponentsInChildren<engine::Collider>(true);
        ASSERT_EQ(colliders.size(), 1u);
        EXPECT_EQ(&colliders[0]->gameObject(), &root);
        EXPECT_TRUE(colliders[0]->IsQueryOnly());
        // A model that flashes, an animator with "moving".
        const std::vector<engine::MeshRenderer*> renderers = root.GetComponentsInChildren<engine::MeshRenderer>(true);
        ASSERT_FALSE(renderers.empty());
        for (engine::MeshRenderer* r : renderers)
            EXPECT_TRUE(r->SharedMaterial()->HasColor(engine::Material::kEmissionColor));
        ASSERT_NE(e->_Anim.Get(), nullptr);
        EXPECT_TRUE(e->_Anim->HasParameter(EnemyBase::kMovingParameter));
        // A mover that keeps to the ground and sees the obstacles.
        const SimpleMover* mover = e->MoveService();
        ASSERT_NE(mover, nullptr);
        EXPECT_EQ(mover->_ObstacleMask, content::kSolidLayers);
        EXPECT_GT(SimpleMover::kGroundRayHeight - mover->_GroundCheckDistance, -0.5f);
        EXPECT_LT(SimpleMover::kGroundRayHeight - mover->_GroundCheckDistance, 0.0f);
        looks.insert(renderers.front()->SharedMaterial()->Name());
    }
    EXPECT_EQ(looks.size(), 3u);

    // Enemies come into play around the character.
    f.Frames(60);
    EXPECT_GT(crowd.ActiveCount(), 0u);
}

TEST(EnemyContent, TheGroundReachesFortyUnitsBeyondWhereTheCharacterCanGo) {
    SceneFixture f;
    f.engine.LoadSceneNow("SampleScene");
    engine::PhysicsWorld& physics = engine::PhysicsWorld::Of(f.engine);
    // The character stays inside the walls, within 99 of the centre on each axis.
    const float reach = content::kLevelSize * 0.5f - 1.0f + 40.0f;
    for (const glm::vec2 p : {glm::vec2(reach, reach), glm::vec2(-reach, reach), glm::vec2(reach, -reach),
                              glm::vec2(-reach, -reach), glm::vec2(0.0f, reach)}) {
        const std::optional<engine::RaycastHit> hit =
            physics.Raycast({p.x, 10.0f, p.y}, {0.0f, -1.0f, 0.0f}, 11.0f, engine::LayerBit(content::kGroundLayer));
        ASSERT_TRUE(hit.has_value()) << p.x << ", " << p.y;
        EXPECT_EQ(hit->point.y, 0.0f);
    }
}

TEST(EnemyContent, ThePlayersScannerSeesThePickupsAndOwnsTheInteractButton) {
    SceneFixture f;
    f.engine.LoadSceneNow("SampleScene");
    EnvironmentScaner& scanner = f.Get<EnvironmentScaner>("Player");
    EXPECT_EQ(scanner._Layer, engine::LayerBit(content::kPickupLayer));
    ASSERT_NE(scanner._ButtonInteract.Get(), nullptr);
    EXPECT_EQ(scanner._ButtonInteract->gameObject().GetName(), "ButtonInteract");
    EXPECT_FALSE(scanner._ButtonInteract->Interactable());
    // The orb template is on the scanner's layer, with its collider beside its Exp.
    SpawnManager& spawner = f.Get<SpawnManager>("SpawnManager");
    Exp* orb = spawner.GetExp();
    ASSERT_NE(orb, nullptr);
    EXPECT_EQ(orb->gameObject().GetLayer(), content::kPickupLayer);
    EXPECT_NE(orb->gameObject().GetComponent<engine::Collider>(), nullptr);
}
