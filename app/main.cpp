// The game's executable: parses the options, opens the window and starts the start-up scene
// (or, for development, the scene given with --scene). Bad options and an unknown scene exit
// with 2, a missing display (or a GL context that cannot draw) with 1, each with one line.
#include <cstdio>
#include <string>

#include "content/PlayerDefinition.h"
#include "content/Scenes.h"
#include "engine/core/Engine.h"
#include "engine/platform/AppOptions.h"
#include "engine/platform/Application.h"
#include "engine/ui/InterfaceConnection.h"

int main(int argc, char** argv) {
    engine::AppOptions options;
    std::string error;
    if (!engine::ParseAppOptions(argc, argv, options, error)) {
        std::fprintf(stderr, "velmarsh: %s\n", error.c_str());
        return 2;
    }

    // Authored content is checked before anything starts: a bad file stops the start with a
    // message naming the file and the field.
    const content::PlayerSOLoad character = content::LoadPlayerSO(content::AssetPath(content::kPlayerAssetName));
    if (!character.asset) {
        std::fprintf(stderr, "velmarsh: %s\n", character.error.c_str());
        return 2;
    }

    engine::EngineOptions engineOptions;
    engineOptions.seed = options.seed;
    engineOptions.dataDir = options.dataDir;
    engine::Engine engine(engineOptions);
    content::RegisterScenes(engine);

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
