/*
 * Ties the scene names to the functions that fill them, so a scene can be opened by name, and
 * builds the start-up scene, a single object.
 */
#include "Scenes.h"

#include "InitApp.h"

namespace content {

void RegisterScenes(engine::Engine& engine) {
    engine.RegisterScene(kStartupScene, BuildStartupScene);
    engine.RegisterScene(kLobbyScene, BuildLobbyScene);
    engine.RegisterScene(kRunScene, BuildSampleScene);
    engine.RegisterScene(kDevRenderScene, BuildDevRenderScene);
    engine.RegisterScene(kPreviewScene, BuildPreviewScene);
}

void BuildStartupScene(engine::Scene& scene) {
    scene.CreateObject("InitApp").AddComponent<InitApp>();
}

}  // namespace content
