// The renderer's cost per instance: 5,000 spheres of one mesh and material (one instanced
// draw) at 1280x720 under SDL's offscreen driver (Mesa's software rasteriser on a machine
// without a GPU), and the same frame with the null backend (building the frame only, no GL).
// Skipped, with a message, where no GL context can be created.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/Runtime.h"
#include "render/Window.h"

namespace {

// Spheres in the scene being measured.
int g_count = 5000;

// 100 x 50 spheres facing a camera, all in view.
void BuildSpheres(engine::Engine& engine) {
    engine.RegisterScene("Spheres", [](engine::Scene& s) {
        auto material = engine::Material::Create({0.3f, 0.55f, 0.9f, 1.0f});
        auto mesh = engine::Mesh::Primitive(engine::PrimitiveType::Sphere);
        for (int i = 0; i < g_count; ++i) {
            engine::GameObject& o = s.CreateObject("Sphere");
            o.transform().SetPosition({static_cast<float>(i % 100) - 49.5f, static_cast<float>(i / 100) - 24.5f, 60.0f});
            o.transform().SetLocalScale(glm::vec3(0.8f));
            o.AddComponent<engine::MeshRenderer>(mesh, material);
        }
        s.CreateObject("Camera").AddComponent<engine::Camera>();
        engine::GameObject& sun = s.CreateObject("Sun");
        sun.transform().SetEulerAngles({40, -30, 0});
        sun.AddComponent<engine::Light>();
    });
    engine.LoadSceneNow("Spheres");
}

void ReportPerInstance(benchmark::State& state, const engine::Renderer& renderer) {
    const auto& stats = renderer.LastFrameStats();
    state.counters["instances"] = static_cast<double>(stats.instances);
    state.counters["batches"] = static_cast<double>(stats.batches);
    state.counters["low_detail"] = static_cast<double>(stats.lowDetail);
    // Seconds per instance (shown with a unit prefix, e.g. 1.2u = 1.2 microseconds).
    if (g_count > 0)
        state.counters["per_instance"] =
            benchmark::Counter(g_count, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// Argument: the number of spheres (0 gives the fixed cost of a frame: clearing, swapping).
// Argument 2: samples per pixel of the window (4 is the default of a window of this size).
void BM_RenderInstancedSpheresGl(benchmark::State& state) {
    g_count = static_cast<int>(state.range(0));
    setenv("SDL_VIDEODRIVER", "offscreen", /*overwrite=*/0);
    engine::WindowOptions wo;
    wo.hidden = true;
    wo.vsync = false;
    wo.multisamples = static_cast<int>(state.range(1));
    std::string error;
    auto window = engine::Window::Open(wo, error);
    if (!window) {
        state.SkipWithError(("no GL context can be created: " + error).c_str());
        return;
    }
    {
        engine::Runtime runtime(engine::RuntimeOptions::Headless());
        engine::Engine& engine = runtime.GetEngine();
        engine::Renderer& renderer = engine::Renderer::Of(engine);
        if (!renderer.UseGl(error)) {
            state.SkipWithError(("the GL context cannot draw: " + error).c_str());
            return;
        }
        int w = 0, h = 0;
        window->DrawableSize(w, h);
        renderer.SetDrawableSize(w, h);
        BuildSpheres(engine);
        for (int i = 0; i < 3; ++i) runtime.Step(1.0f / 60.0f);  // uploads, first draws
        renderer.Finish();
        for (auto _ : state) {
            runtime.Step(1.0f / 60.0f);
            renderer.Finish();
        }
        ReportPerInstance(state, renderer);
        renderer.UseNull();
    }
}
BENCHMARK(BM_RenderInstancedSpheresGl)
    ->Args({0, 4})
    ->Args({5000, 4})
    ->Args({5000, 0})
    ->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RenderInstancedSpheresNull(benchmark::State& state) {
    g_count = 5000;
    engine::Runtime runtime(engine::RuntimeOptions::Headless());
    engine::Engine& engine = runtime.GetEngine();
    engine::Renderer& renderer = engine::Renderer::Of(engine);
    renderer.Settings().listsWithoutDrawing = true;  // what is measured is building the list
    BuildSpheres(engine);
    for (auto _ : state) runtime.Step(1.0f / 60.0f);
    ReportPerInstance(state, renderer);
}
BENCHMARK(BM_RenderInstancedSpheresNull)->Unit(benchmark::kMillisecond);

}  // namespace
