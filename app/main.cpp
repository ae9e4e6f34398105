// The game's executable: parses the options, opens the window and starts the start-up scene
// (or, for development, the scene given with --scene). Bad options, bad definition assets and
// an unknown scene exit with 2, a missing display (or a GL context that cannot draw) with 1, each
// with one line per problem.
#include <cstdio>
#include <string>
#include <vector>

#include "content/GameAssets.h"
#include "content/Scenes.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/platform/AppOptions.h"
#include "engine/platform/Application.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Outline.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/Renderer.h"
#include "engine/ui/InterfaceConnection.h"

namespace {

// A small lit scene for checking the renderer (--scene dev-render): ground, a box, a row of
// spheres, an outlined cylinder, a particle fountain, a light and a camera.
void BuildDevRenderScene(engine::Scene& scene) {
    using namespace engine;
    auto primitive = [&](const char* name, PrimitiveType type, const glm::vec4& color, const glm::vec3& pos,
                         const glm::vec3& scale = glm::vec3(1.0f)) -> GameObject& {
        GameObject& o = scene.CreateObject(name);
        o.transform().SetPosition(pos);
        o.transform().SetLocalScale(scale);
        o.AddComponent<MeshRenderer>(Mesh::Primitive(type), Material::Create(color, name));
        return o;
    };
    primitive("Ground", PrimitiveType::Plane, {0.36f, 0.55f, 0.30f, 1.0f}, {0, 0, 0}, {12, 1, 12});
    Renderer::Of(scene.GetEngine()).Settings().fogDensity = 0.008f;
    GameObject& box =
        primitive("Box", PrimitiveType::Box, {0.85f, 0.32f, 0.22f, 1.0f}, {0, 0.75f, 4}, {1.5f, 1.5f, 1.5f});
    box.transform().SetEulerAngles({0, 30, 0});
    auto sphereMaterial = Material::Create({0.25f, 0.50f, 0.90f, 1.0f}, "Spheres");
    for (int i = 0; i < 7; ++i) {
        GameObject& s = scene.CreateObject("Sphere");
        s.transform().SetPosition({-4.5f + 1.5f * static_cast<float>(i), 0.5f, 8.0f});
        s.AddComponent<MeshRenderer>(Mesh::Primitive(PrimitiveType::Sphere), sphereMaterial);
    }
    GameObject& pillar = primitive("Pillar", PrimitiveType::Cylinder, {0.92f, 0.84f, 0.55f, 1.0f},
                                   {3.2f, 1.0f, 5.0f}, {0.8f, 1.0f, 0.8f});
    pillar.AddComponent<Outline>();
    primitive("Cone", PrimitiveType::Cone, {0.65f, 0.35f, 0.80f, 1.0f}, {-3.0f, 0.75f, 5.0f},
              {1.5f, 1.5f, 1.5f});
    primitive("Capsule", PrimitiveType::Capsule, {0.95f, 0.65f, 0.20f, 1.0f}, {-1.6f, 1.0f, 2.5f},
              {0.6f, 0.5f, 0.6f});

    GameObject& fountain = scene.CreateObject("Fountain");
    fountain.transform().SetPosition({1.6f, 0.2f, 2.4f});
    auto& fx = fountain.AddComponent<ParticleEffect>();
    fx.looping = true;
    fx.playOnCreate = true;
    fx.shape = ParticleEffect::Shape::Cone;
    fx.emissionRate = 60.0f;
    fx.burstCount = 20;
    fx.startSpeed = MinMaxFloat::Range(2.0f, 3.0f);
    fx.startLifetime = MinMaxFloat::Range(0.6f, 1.0f);
    fx.gravity = 4.0f;
    fx.startColor = {1.0f, 0.9f, 0.3f, 1.0f};
    fx.startColorAlt = {1.0f, 0.5f, 0.1f, 1.0f};

    GameObject& sun = scene.CreateObject("Sun");
    sun.transform().SetEulerAngles({50, -30, 0});
    sun.AddComponent<Light>();

    GameObject& cam = scene.CreateObject("Main Camera");
    cam.transform().SetPosition({0, 3.2f, -3.5f});
    cam.transform().SetEulerAngles({20, 0, 0});
    cam.AddComponent<Camera>().SetMarkedMain(true);
}

}  // namespace

int main(int argc, char** argv) {
    engine::AppOptions options;
    std::string error;
    if (!engine::ParseAppOptions(argc, argv, options, error)) {
        std::fprintf(stderr, "velmarsh: %s\n", error.c_str());
        return 2;
    }

    engine::EngineOptions engineOptions;
    engineOptions.seed = options.seed;
    engineOptions.dataDir = options.dataDir;
    engine::Engine engine(engineOptions);
    // The definition assets are read once, before anything starts: a bad file stops the start
    // with a message per problem, naming the file and the field.
    std::vector<std::string> assetErrors;
    if (!content::ProvideGameAssets(engine, assetErrors)) {
        for (const std::string& line : assetErrors) std::fprintf(stderr, "velmarsh: %s\n", line.c_str());
        return 2;
    }
    content::RegisterScenes(engine);
    engine.RegisterScene("dev-render", BuildDevRenderScene);

    const std::string scene = options.scene.empty() ? content::kStartupScene : options.scene;
    if (!engine.HasScene(scene)) {
        std::fprintf(stderr, "velmarsh: there is no scene named '%s'\n", scene.c_str());
        return 2;
    }

    engine::Application app(engine, options);
    engine::ConnectInterface(app, engine);
    // Minimising the window (or the system sending the app away) is the game's background notice.
    app.AddFocusListener([&engine](bool paused) { engine.OnApplicationPause.Invoke(paused); });
    if (!app.Open(error)) {
        std::fprintf(stderr, "velmarsh: %s\n", error.c_str());
        return 1;
    }
    engine.LoadSceneNow(scene);
    return app.Run();
}
