#pragma once
// The game's scenes, registered by name: the start-up scene ("Startup", opened first), the
// lobby ("Lobby") and the run ("SampleScene"); and, for development, "dev-render", a small lit
// scene for checking the renderer, and "model-preview", the game's models one after another.

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"

namespace content {

inline constexpr const char* kStartupScene = "Startup";
inline constexpr const char* kLobbyScene = "Lobby";
inline constexpr const char* kRunScene = "SampleScene";
inline constexpr const char* kDevRenderScene = "dev-render";
inline constexpr const char* kPreviewScene = "model-preview";

void RegisterScenes(engine::Engine& engine);

// One object with InitApp.
void BuildStartupScene(engine::Scene& scene);
// A marsh backdrop, the title, the Play button at the centre of the screen and the run count.
void BuildLobbyScene(engine::Scene& scene);
// The run (see SampleScene.h).
void BuildSampleScene(engine::Scene& scene);
// Ground, a box, a row of spheres, an outlined cylinder, a particle fountain, a light and a
// camera.
void BuildDevRenderScene(engine::Scene& scene);
// Every enemy and weapon model on a turning stand, shown one after another from 2 s on, 0.5 s
// each (see PreviewModels.h).
void BuildPreviewScene(engine::Scene& scene);

}  // namespace content
