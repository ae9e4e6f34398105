#include "PickupTemplates.h"

#include <glm/glm.hpp>
#include <memory>

#include "Animations/RotateObj.h"
#include "RunLevel.h"
#include "Spawner/Coin.h"
#include "Spawner/Exp.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/math/Math.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"

namespace content {

namespace {
// The orb floats this far above where it was dropped, and is this big across.
constexpr float kOrbHeight = 0.35f;
constexpr float kOrbSize = 0.32f;
constexpr float kCoinHeight = 0.4f;
constexpr glm::vec3 kCoinSize{0.42f, 0.06f, 0.42f};
// A coin turns about the vertical once in this many seconds, from when it is first dropped.
constexpr float kCoinTurnSeconds = 1.2f;
// Thousands of orbs can lie in a level: eight flat triangles each, and none drawn from 45 m on,
// where an orb is about four pixels across at 720 lines.
constexpr float kPickupDrawDistance = 45.0f;
}  // namespace

engine::Template ExpOrbTemplate() {
    std::shared_ptr<engine::Material> glow = engine::Material::Create({0.40f, 0.80f, 1.00f, 1.0f}, "ExpOrb");
    glow->SetColor(engine::Material::kEmissionColor, {0.20f, 0.45f, 0.60f, 1.0f});
    return engine::Template("ExpOrb", [glow](engine::Scene& scene) -> engine::GameObject& {
        engine::GameObject& root = scene.CreateObject("ExpOrb");
        root.SetLayer(kPickupLayer);
        engine::GameObject& ball = scene.CreateObject("Ball", &root.transform());
        ball.transform().SetLocalPosition({0.0f, kOrbHeight, 0.0f});
        ball.transform().SetLocalScale(glm::vec3(kOrbSize));
        ball.AddComponent<engine::MeshRenderer>(engine::Mesh::Primitive(engine::PrimitiveType::Octahedron), glow)
            .SetDrawDistance(kPickupDrawDistance);
        engine::SphereCollider& collider = root.AddComponent<engine::SphereCollider>(kOrbSize * 0.5f);
        collider.SetCenter({0.0f, kOrbHeight, 0.0f});
        collider.SetQueryOnly(true);
        root.AddComponent<Exp>();
        return root;
    });
}

engine::Template CuprumCoinTemplate() {
    std::shared_ptr<engine::Material> copper =
        engine::Material::Create({0.86f, 0.52f, 0.26f, 1.0f}, "CuprumCoin");
    copper->SetColor(engine::Material::kEmissionColor, {0.18f, 0.09f, 0.02f, 1.0f});
    return engine::Template("CuprumCoin", [copper](engine::Scene& scene) -> engine::GameObject& {
        engine::GameObject& root = scene.CreateObject("CuprumCoin");
        engine::GameObject& spin = scene.CreateObject("Spin", &root.transform());
        spin.transform().SetLocalPosition({0.0f, kCoinHeight, 0.0f});
        spin.AddComponent<RotateObj>()._Speed = kCoinTurnSeconds;
        engine::GameObject& disc = scene.CreateObject("Disc", &spin.transform());
        disc.transform().SetLocalRotation(engine::math::EulerToQuat({90.0f, 0.0f, 0.0f}));
        disc.transform().SetLocalScale(kCoinSize);
        disc.AddComponent<engine::MeshRenderer>(engine::Mesh::Primitive(engine::PrimitiveType::Cylinder), copper)
            .SetDrawDistance(kPickupDrawDistance);
        root.AddComponent<Coin>()._CoinType = CoinType::Cuprum;
        return root;
    });
}

}  // namespace content
