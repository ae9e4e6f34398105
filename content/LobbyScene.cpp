// The lobby: a marsh at dusk behind the title, the Play button at the centre of the screen and
// the run count beneath it.
#include <cstdint>
#include <glm/glm.hpp>
#include <string>

#include "Animations/ButtonAttention.h"
#include "Lobby/LobbyManager.h"
#include "Scenes.h"
#include "UiKit.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"

namespace content {

namespace {

// The backdrop's palette. The sky colour is the camera's background colour; the others each become
// one material shared by all props of that kind.
constexpr glm::vec4 kSky{0.27f, 0.36f, 0.46f, 1.0f};
constexpr glm::vec4 kMud{0.26f, 0.33f, 0.20f, 1.0f};
constexpr glm::vec4 kWater{0.22f, 0.40f, 0.46f, 1.0f};
constexpr glm::vec4 kReed{0.45f, 0.52f, 0.24f, 1.0f};
constexpr glm::vec4 kReedTip{0.42f, 0.28f, 0.16f, 1.0f};
constexpr glm::vec4 kStone{0.45f, 0.46f, 0.44f, 1.0f};

// Position and scale are applied to a new object without a parent, so both are in world units. The
// material is shared, not copied: changing it later changes each prop that uses it.
engine::GameObject& Prop(engine::Scene& scene, const std::string& name, engine::PrimitiveType type,
                         const std::shared_ptr<engine::Material>& material, const glm::vec3& position,
                         const glm::vec3& scale) {
    engine::GameObject& object = scene.CreateObject(name);
    object.transform().SetPosition(position);
    object.transform().SetLocalScale(scale);
    object.AddComponent<engine::MeshRenderer>(engine::Mesh::Primitive(type), material);
    return object;
}

// A fixed scatter for the backdrop (its own sequence, so the game's random source is untouched).
struct Scatter {
    // The start value is fixed and each BuildBackdrop makes its own Scatter, so the reeds stand in
    // the same places every time the lobby is built.
    std::uint32_t state = 0x2545F491u;
    float Next(float min, float max) {
        // The unsigned product wraps at 32 bits, which is well defined and part of the sequence.
        // The top 24 bits, which a float holds exactly, are divided by 2^24 to give a fraction
        // from 0 to just under 1. If they are 8388608, the fraction is 0.5 and Next(-1.2, 1.2)
        // returns 0.
        state = state * 1664525u + 1013904223u;
        return min + (max - min) * static_cast<float>(state >> 8) / 16777216.0f;
    }
};

// The camera stands at z = -9, tilted down by 6 degrees, and the scenery is spread in front of it
// towards larger z. The fog density is set on the engine's renderer, not on an object of this
// scene.
void BuildBackdrop(engine::Scene& scene) {
    engine::GameObject& camera = scene.CreateObject("Main Camera");
    camera.transform().SetPosition({0.0f, 2.2f, -9.0f});
    camera.transform().SetEulerAngles({6.0f, 0.0f, 0.0f});
    engine::Camera& cam = camera.AddComponent<engine::Camera>();
    cam.SetMarkedMain(true);
    cam.backgroundColor = kSky;
    // The far marsh fades into the evening haze.
    engine::Renderer::Of(scene.GetEngine()).Settings().fogDensity = 0.018f;

    engine::GameObject& sun = scene.CreateObject("Sun");
    sun.transform().SetEulerAngles({30.0f, -50.0f, 0.0f});
    engine::Light& light = sun.AddComponent<engine::Light>();
    light.color = {1.0f, 0.85f, 0.68f};

    Prop(scene, "Ground", engine::PrimitiveType::Plane, engine::Material::Create(kMud, "Mud"), {0, 0, 60},
         {30, 1, 30});
    // The pools are flat discs a hair above the ground at y = 0, since at the same height the two
    // surfaces would flicker through each other.
    auto water = engine::Material::Create(kWater, "Water");
    Prop(scene, "Pool", engine::PrimitiveType::Cylinder, water, {-4.5f, 0.01f, 5.0f}, {8.0f, 0.01f, 4.5f});
    Prop(scene, "Pool", engine::PrimitiveType::Cylinder, water, {6.0f, 0.01f, 11.0f}, {10.0f, 0.01f, 6.0f});
    Prop(scene, "Pool", engine::PrimitiveType::Cylinder, water, {-9.0f, 0.01f, 18.0f}, {12.0f, 0.01f, 6.0f});

    // Clumps of reeds, thickest at the sides, leaving the middle of the view open.
    auto reed = engine::Material::Create(kReed, "Reed");
    auto reedTip = engine::Material::Create(kReedTip, "ReedTip");
    Scatter scatter;
    // Each pair is the x and z of a clump's centre; the reeds are spread around it by up to 1.2 in
    // x and 1.0 in z.
    const glm::vec2 clumps[] = {{-4.4f, -4.0f}, {4.8f, -3.6f},  {-7.5f, 1.5f},   {-5.0f, 9.0f},
                                {6.5f, 3.0f},   {9.0f, 8.0f},   {-12.0f, 12.0f}, {2.5f, 16.0f},
                                {12.0f, 17.0f}, {-2.0f, 24.0f}, {-15.0f, 26.0f}, {14.0f, 28.0f}};
    for (const glm::vec2& clump : clumps) {
        // Nine reeds in each of the twelve clumps make 108 reeds and as many tips, so 216 objects
        // in all.
        for (int i = 0; i < 9; ++i) {
            // The three draws are separate statements to fix their order. As arguments of a single
            // call they could be evaluated in any order, and the layout would differ between
            // compilers. Adding a draw here shifts all reeds that follow.
            const float x = clump.x + scatter.Next(-1.2f, 1.2f);
            const float z = clump.y + scatter.Next(-1.0f, 1.0f);
            // This is half the reed's length, since the cylinder is centred at this height and
            // reaches as far up as down. At 0.8 the reed ends at 1.6 and its tip is centred at
            // 1.72, overlapping the end slightly.
            const float height = scatter.Next(0.5f, 1.1f);
            Prop(scene, "Reed", engine::PrimitiveType::Cylinder, reed, {x, height, z},
                 {0.08f, height, 0.08f});
            Prop(scene, "ReedTip", engine::PrimitiveType::Capsule, reedTip, {x, 2.0f * height + 0.12f, z},
                 {0.14f, 0.16f, 0.14f});
        }
    }
    // The centres lie lower than half the stones' height, so each stone is partly sunk into the
    // ground. The first is 0.55 high at 0.15 and reaches 0.125 below it.
    auto stone = engine::Material::Create(kStone, "Stone");
    Prop(scene, "Stone", engine::PrimitiveType::Sphere, stone, {3.0f, 0.15f, 3.0f}, {1.4f, 0.55f, 1.0f});
    Prop(scene, "Stone", engine::PrimitiveType::Sphere, stone, {-2.6f, 0.12f, -4.5f}, {0.9f, 0.4f, 0.7f});
    Prop(scene, "Stone", engine::PrimitiveType::Sphere, stone, {-3.2f, 0.2f, 12.0f}, {2.0f, 0.8f, 1.6f});
    Prop(scene, "Stone", engine::PrimitiveType::Sphere, stone, {8.0f, 0.25f, 6.0f}, {1.6f, 0.9f, 1.3f});

    // Will-o'-the-wisps over the water.
    auto wisp = engine::Material::Create({1.0f, 0.93f, 0.62f, 1.0f}, "Wisp");
    // The emission colour makes the wisps glow by themselves in the dusk; as they share the
    // material, one call covers all four.
    wisp->SetColor(engine::Material::kEmissionColor, {0.9f, 0.75f, 0.35f, 1.0f});
    const glm::vec3 wisps[] = {
        {-4.0f, 1.3f, 6.0f}, {5.0f, 1.8f, 12.0f}, {-8.5f, 1.5f, 18.0f}, {1.0f, 2.2f, 20.0f}};
    for (const glm::vec3& p : wisps)
        Prop(scene, "Wisp", engine::PrimitiveType::Sphere, wisp, p, glm::vec3(0.22f));
}

void BuildInterface(engine::Scene& scene) {
    engine::GameObject& canvas = MakeCanvas(scene, "LobbyCanvas");

    // A soft band behind the title keeps it readable over the sky.
    Label(scene, canvas, "TitleShadow", "Velmarsh", 120.0f, {0.02f, 0.05f, 0.06f, 0.55f}, {0.5f, 1.0f},
          {1000.0f, 140.0f}, {4.0f, -65.0f});
    Label(scene, canvas, "Title", "Velmarsh", 120.0f, colors::kCream, {0.5f, 1.0f}, {1000.0f, 140.0f},
          {0.0f, -60.0f});
    Label(scene, canvas, "Tagline", "Survive the marsh", 30.0f, {0.88f, 0.93f, 0.90f, 0.9f}, {0.5f, 1.0f},
          {800.0f, 40.0f}, {0.0f, -192.0f});

    // The Play button sits at the centre of the screen at every window size, and pulses.
    engine::Button& play = TextButton(scene, canvas, "ButtonPlay", "PLAY", 64.0f, colors::kAmber,
                                      colors::kInk, {0.5f, 0.5f}, {440.0f, 140.0f}, {0.0f, 0.0f}, 30.0f);
    play.gameObject().AddComponent<ButtonAttention>();

    // The band has the same anchor, size and offset as the text made after it, so the two must be
    // moved together. Its top lies at -102, 32 units under the Play button's lower edge at -70.
    Decoration(scene, canvas, "RunsBack", {0.03f, 0.08f, 0.10f, 0.55f}, {0.5f, 0.5f}, {300.0f, 56.0f},
               {0.0f, -130.0f}, 28.0f);
    engine::Text& runs = Label(scene, canvas, "TextRuns", "Runs: 0", 34.0f, colors::kCream, {0.5f, 0.5f},
                               {300.0f, 56.0f}, {0.0f, -130.0f});

    // The manager lives on an object of its own outside the canvas, and is handed the label that
    // shows the run count.
    LobbyManager& lobby = scene.CreateObject("LobbyManager").AddComponent<LobbyManager>();
    lobby._TextRuns = &runs;
    // The listener keeps a copy of this Ref, because it is called long after this function's local
    // variables are gone.
    engine::Ref<LobbyManager> target(&lobby);
    play.OnClick.AddListener(lobby, [target] { target->PressButtonPlay(); });
}

}  // namespace

// Neither half uses anything the other has made, so they share only the scene.
void BuildLobbyScene(engine::Scene& scene) {
    BuildBackdrop(scene);
    BuildInterface(scene);
}

}  // namespace content
