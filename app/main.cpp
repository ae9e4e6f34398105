// The game's executable: parses the options, opens the window and starts the start-up scene
// (or, for development, the scene given with --scene). Bad options, bad definition assets and
// an unknown scene exit with 2, a missing display (or a GL context that cannot draw) with 1, each
// with one line per problem. -h or --help prints the options and the scene names and exits with 0.
#include <cstdio>
#include <string>
#include <vector>

#include "content/DevStart.h"
#include "content/GameAssets.h"
#include "content/Scenes.h"
#include "engine/core/Engine.h"
#include "engine/platform/AppOptions.h"
#include "engine/platform/Application.h"
#include "engine/platform/InterfaceConnection.h"
#include "engine/runtime/Runtime.h"
#include "engine/ui/InterfaceSystem.h"

namespace {

void PrintHelp() {
    // An engine without files or output, only to list the scenes.
    engine::Engine listing(1, /*logToStderr=*/false);
    content::RegisterScenes(listing);
    std::string scenes;
    for (const std::string& name : listing.SceneNames()) scenes += (scenes.empty() ? "" : ", ") + name;
    std::printf("Usage: velmarsh [OPTION]...\n\nOptions:\n%s\nScenes (for --scene): %s\n",
                engine::AppOptionsUsage(content::DevStartUsage()).c_str(), scenes.c_str());
}

}  // namespace

int main(int argc, char** argv) {
    engine::AppOptions options;
    content::DevStart devStart;
    std::string error;
    std::vector<std::string> args(argv + 1, argv + argc);
    if (!content::TakeDevStartOptions(args, devStart, error) || !engine::ParseAppOptions(args, options, error)) {
        std::fprintf(stderr, "velmarsh: %s (velmarsh --help lists the options)\n", error.c_str());
        return 2;
    }
    if (options.help) {
        PrintHelp();
        return 0;
    }

    engine::RuntimeOptions runtimeOptions;
    runtimeOptions.seed = options.seed;
    runtimeOptions.dataDir = options.dataDir;
    engine::Runtime runtime(runtimeOptions);
    engine::Engine& engine = runtime.GetEngine();
    // The definition assets are read once, before anything starts: a bad file stops the start
    // with a message per problem, naming the file and the field.
    std::vector<std::string> assetErrors;
    if (!content::ProvideGameAssets(engine, assetErrors)) {
        for (const std::string& line : assetErrors) std::fprintf(stderr, "velmarsh: %s\n", line.c_str());
        return 2;
    }
    content::ProvideDevStart(engine, devStart);
    content::RegisterScenes(engine);
    runtime.GetInterface().SetPictureFolder(content::PicturesFolder());

    const std::string scene = options.scene.empty() ? content::kStartupScene : options.scene;
    if (!engine.HasScene(scene)) {
        std::fprintf(stderr, "velmarsh: there is no scene named '%s'\n", scene.c_str());
        return 2;
    }

    engine::Application app(runtime, options);
    engine::ConnectInterface(app, runtime);
    // Minimising the window (or the system sending the app away) is the game's background notice.
    app.AddFocusListener([&engine](bool paused) { engine.OnApplicationPause.Invoke(paused); });
    if (!app.Open(error)) {
        std::fprintf(stderr, "velmarsh: %s\n", error.c_str());
        return 1;
    }
    engine.LoadSceneNow(scene);
    return app.Run();
}
