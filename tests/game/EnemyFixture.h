#pragma once
// The run scene of GameFixture.h with a test player that has health (the enemies' victim), two
// enemy types of test templates (a root on the layer "Enemy" with MiliEnemy, SimpleMover, one
// query-only collider and a model whose material has "_EmissionColor"), and flat ground on the
// level's ground layer, big enough that every activation ray finds it. The crowd's activation
// routine runs only when "Crowd" is in the entry point's order; otherwise a test puts enemies in
// play itself (PutInPlay).

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "Enemies/CrowdManager.h"
#include "Enemies/EnemyBase.h"
#include "Enemies/EnemySO.h"
#include "Enemies/MiliEnemy.h"
#include "Enemies/SimpleMover.h"
#include "GameFixture.h"
#include "content/RunLevel.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/render/Animator.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"

namespace gametest {

// A template of an enemy of type so, named name.
inline engine::Template TestEnemyTemplate(const std::string& name, const EnemySO* so) {
    return engine::Template(name, [name, so](engine::Scene& scene) -> engine::GameObject& {
        engine::GameObject& root = scene.CreateObject(name);
        root.SetLayer(content::kEnemyLayer);
        engine::GameObject& vis = scene.CreateObject("Vis", &root.transform());
        auto material = engine::Material::Create(glm::vec4(0.5f, 0.4f, 0.3f, 1.0f), name);
        material->SetColor(engine::Material::kEmissionColor, glm::vec4(0.0f, 0.0f, 0.0f, 1.0f));
        vis.AddComponent<engine::MeshRenderer>(engine::Mesh::Primitive(engine::PrimitiveType::Sphere), material);
        engine::Animator& anim = vis.AddComponent<engine::Animator>();
        root.AddComponent<engine::CapsuleCollider>(0.4f, 1.6f).SetQueryOnly(true);
        SimpleMover& mover = root.AddComponent<SimpleMover>();
        mover._ObstacleMask = content::kSolidLayers;
        mover._GroundCheckDistance = 1.2f;
        MiliEnemy& enemy = root.AddComponent<MiliEnemy>();
        enemy._EnemySO = so;
        enemy._Anim = &anim;
        return root;
    });
}

struct EnemyFixture : RunFixture {
    explicit EnemyFixture(std::uint64_t seed = 1) : RunFixture(seed) {
        typeA.name = "TypeA";
        typeA.MaxHealth = 50;
        typeA.MoveSpeed = 3.0f;
        typeA.Damage = 10;
        typeA.AttackCooldown = 1.0f;
        typeA.EnemyTemplate = TestEnemyTemplate("EnemyA", &typeA);
        typeB = typeA;
        typeB.name = "TypeB";
        typeB.EnemyTemplate = TestEnemyTemplate("EnemyB", &typeB);
    }

    // Loads the run with the given enemy types; the player (with health) stands at the origin.
    // The spawner makes the enemies when "Spawner" is in the order.
    void LoadEnemies(std::vector<const EnemySO*> types, std::vector<std::string> order = {"Player", "Spawner"},
                     bool ground = true) {
        RunSetup s;
        s.playerHealth = true;
        s.playerStart = glm::vec3(0.0f);
        s.playerStartRotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
        s.enemies = std::move(types);
        s.initOrder = std::move(order);
        Load(std::move(s));
        if (ground) AddGround();
    }

    void AddGround() {
        engine::GameObject& g = engine.ActiveScene().CreateObject("TestGround");
        g.SetLayer(content::kGroundLayer);
        g.AddComponent<engine::BoxCollider>(glm::vec3(400.0f, 1.0f, 400.0f)).SetCenter({0.0f, -0.5f, 0.0f});
    }

    // A wall box on the obstacle layer.
    engine::GameObject& AddObstacle(const glm::vec3& centre, const glm::vec3& size) {
        engine::GameObject& o = engine.ActiveScene().CreateObject("TestObstacle");
        o.SetLayer(content::kObstacleLayer);
        o.transform().SetPosition(centre);
        o.AddComponent<engine::BoxCollider>(size);
        return o;
    }

    // The enemy in the reserve's lowest place, put in play by the crowd and moved to position.
    EnemyBase& PutInPlay(const glm::vec3& position) {
        EnemyBase* next = crowd->Reserve().Lowest();
        EXPECT_NE(next, nullptr);
        crowd->ActivateEnemy();
        EXPECT_TRUE(crowd->IsActive(*next));
        next->transform().SetPosition(position);
        return *next;
    }
    // Puts an enemy in play at position and runs its scale-in out (1 s).
    EnemyBase& PutInPlayActivated(const glm::vec3& position) {
        EnemyBase& e = PutInPlay(position);
        Frames(51);
        EXPECT_TRUE(e.Activated());
        return e;
    }

    // Every enemy the spawner made, in the reserve's order.
    std::vector<EnemyBase*> ReserveInOrder() {
        std::vector<EnemyBase*> out;
        for (engine::Transform* root : engine.ActiveScene().Roots())
            if (EnemyBase* e = root->gameObject().GetComponent<EnemyBase>(); e && crowd->InReserve(*e))
                out.push_back(e);
        std::sort(out.begin(), out.end(), [this](EnemyBase* a, EnemyBase* b) {
            return crowd->Reserve().PlaceOf(*a) < crowd->Reserve().PlaceOf(*b);
        });
        return out;
    }

    EnemySO typeA;
    EnemySO typeB;
};

}  // namespace gametest
