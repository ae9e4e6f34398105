#pragma once
// The game's scenes, registered by name: the start-up scene ("Startup", opened first), the
// lobby ("Lobby") and the run ("SampleScene"); and, for development, "dev-render", a small lit
// scene for checking the renderer.

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"

namespace content {

inline constexpr const char* kStartupScene = "Startup";
inline constexpr const char* kLobbyScene = "Lobby";
inline constexpr const char* kRunScene = "SampleScene";
inline constexpr const char* kDevRenderScene = "dev-render";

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

}  // namespace content
