// The game's executable: parses the options, opens the window and starts the start-up scene
// (or, for development, the scene given with --scene). With --autoplay the pilot plays, in the
// window or headless (no window: frames of 1/60 s as fast as they run, for one run or for
// --frames frames), and --state-log writes the run's state every second of play. Bad options, bad definition
// assets and an unknown scene exit with 2, a missing display (or a GL context that cannot draw) with 1, each
// with one line per problem; a screenshot or state log that could not be written in full is a warning and
// exit 1. -h or --help prints the options and the scene names and exits with 0.
#include <cstdio>
#include <string>
#include <vector>

#include "content/DevStart.h"
#include "content/GameAssets.h"
#include "content/Pilot.h"
#include "content/RunStateLog.h"
#include "content/Scenes.h"
#include "engine/core/Engine.h"
#include "engine/core/FileWrite.h"
#include "engine/platform/LargePages.h"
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

// Frames of a headless autoplay run: 60 to a second of game time.
constexpr float kHeadlessFrame = 1.0f / 60.0f;

// Steps frames without a window until the pilot has played one run, or for the frames given.
int RunHeadless(engine::Runtime& runtime, const content::Pilot& pilot, int frames) {
    std::uint64_t run = 0;
    while (frames > 0 ? run < static_cast<std::uint64_t>(frames) : pilot.RunsFinished() == 0) {
        runtime.Step(kHeadlessFrame);
        ++run;
    }
    std::printf("velmarsh: autoplay: %llu frames, %d runs started, %d finished, %d level-ups answered\n",
                static_cast<unsigned long long>(run), pilot.RunsStarted(), pilot.RunsFinished(),
                pilot.LevelUpsAnswered());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    engine::BackTheHeapWithLargePages();
    // A full disk, a file size limit or a pipe whose reader has gone is told by the write that
    // fails, never by a signal that ends the game without a word.
    engine::LetWritesFailWithoutSignals();
    engine::AppOptions options;
    content::DevStart devStart;
    std::string error;
    std::vector<std::string> args(argv + 1, argv + argc);
    if (!content::TakeDevStartOptions(args, devStart, error) ||
        !engine::ParseAppOptions(args, options, error)) {
        std::fprintf(stderr, "velmarsh: %s (velmarsh --help lists the options)\n", error.c_str());
        return 2;
    }
    if (options.help) {
        PrintHelp();
        return 0;
    }
    if (devStart.autoplay == content::Autoplay::Headless && !options.screenshot.empty()) {
        std::fprintf(stderr, "velmarsh: --screenshot needs a window: --autoplay headless draws nothing\n");
        return 2;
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

    content::Pilot pilot(runtime);
    pilot.SetRunSeconds(devStart.runSeconds);
    if (devStart.autoplay == content::Autoplay::Window)
        pilot.SetCardReadingFrames(content::Pilot::kWindowCardReadingFrames);
    if (devStart.autoplay != content::Autoplay::Off) pilot.Attach();
    content::RunStateLog states(runtime);
    states.SetKeep(false);
    if (!devStart.stateLog.empty()) {
        if (!states.WriteTo(devStart.stateLog, error)) {
            std::fprintf(stderr, "velmarsh: cannot write the state log %s: %s\n", devStart.stateLog.c_str(),
                         error.c_str());
            return 2;
        }
        states.Attach();
    }
    // A log that stopped part-way has been reported; the run does not end as if it were whole.
    const auto withStateLog = [&states](int exitCode) {
        return exitCode == 0 && states.WriteFailed() ? 1 : exitCode;
    };
    if (devStart.autoplay == content::Autoplay::Headless) {
        engine.LoadSceneNow(scene);
        return withStateLog(RunHeadless(runtime, pilot, options.frames));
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
    return withStateLog(app.Run());
}
