// The application on SDL's offscreen driver: frames, the screenshot of the last frame, sizes,
// background notices and the window shown with its first real frame. Skipped where no GL
// context can be made.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "EngineFixture.h"
#include "GlTestSupport.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PngFile.h"
#include "engine/render/Renderer.h"
#include "render/Window.h"

using namespace engine;

namespace {

// Addresses the event to the application's own window by its SDL id, so the window must exist:
// call this only after Open has succeeded. SDL copies the event into its queue, where it waits for
// the application to poll it.
void PushWindowEvent(Application& app, std::uint8_t what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = SDL_GetWindowID(static_cast<SDL_Window*>(app.GetWindow()->SdlWindow()));
    e.window.event = what;
    SDL_PushEvent(&e);
}

// Loads a scene in its frame call of the given frame.
class LoadsOnFrame : public Component {
public:
    LoadsOnFrame(int frame, std::string scene) : _frame(frame), _scene(std::move(scene)) {}
    void OnFrame() override {
        if (++_frames == _frame) GetEngine().LoadScene(_scene);
    }

private:
    int _frame;
    std::string _scene;
    int _frames = 0;
};

// The camera keeps its default transform and the box stands at z = 4, which puts the box in the
// middle of the image and leaves the background in the corner. The pixel checks below rely on
// both.
void BuildBoxScene(Scene& s) {
    GameObject& box = s.CreateObject("Box");
    box.transform().SetPosition({0, 0, 4});
    box.AddComponent<MeshRenderer>(Mesh::Primitive(PrimitiveType::Box), Material::Create({0.9f, 0.2f, 0.2f, 1}));
    s.CreateObject("Camera").AddComponent<Camera>().backgroundColor = {0, 0, 0, 1};
}

}  // namespace

TEST(Application, RunsItsFramesWritesTheLastOneAndReportsMinimising) {
    enginetest::PreferOffscreenVideo();
    Runtime runtime(enginetest::HeadlessOptions());
    Engine& engine = runtime.GetEngine();
    engine.RegisterScene("Box", BuildBoxScene);
    AppOptions options;
    options.width = 320;
    options.height = 200;
    options.frames = 3;
    options.screenshot = testing::TempDir() + "velmarsh-app-test.png";
    Application app(runtime, options);

    std::vector<bool> notices;
    int events = 0;
    void* seenWindow = nullptr;
    app.AddFocusListener([&](bool paused) { notices.push_back(paused); });
    app.AddEventListener([&](const void* e) { events += e != nullptr ? 1 : 0; });
    app.AddWindowListener([&](void* window, void* context) {
        seenWindow = window;
        EXPECT_NE(context, nullptr);
    });
    std::string error;
    if (!app.Open(error)) GTEST_SKIP() << "no GL context here: " << error;
    ASSERT_NE(seenWindow, nullptr);
    EXPECT_TRUE(Renderer::Of(engine).HasGl());
    EXPECT_EQ(runtime.GetInput().ScreenWidth(), 320);
    EXPECT_EQ(runtime.GetInput().ScreenHeight(), 200);
    EXPECT_EQ(Renderer::Of(engine).Width(), 320);
    engine.LoadSceneNow("Box");

    PushWindowEvent(app, SDL_WINDOWEVENT_MINIMIZED);
    PushWindowEvent(app, SDL_WINDOWEVENT_MINIMIZED);  // no change, no second notice
    EXPECT_EQ(app.Run(), 0);
    EXPECT_EQ(app.FramesRun(), 3u);
    EXPECT_EQ(notices, std::vector<bool>{true});
    EXPECT_TRUE(app.IsPaused());
    EXPECT_GE(events, 2);

    int w = 0, h = 0;
    std::vector<std::uint8_t> rgba;
    ASSERT_TRUE(ReadPngFile(options.screenshot, w, h, rgba, error)) << error;
    EXPECT_EQ(w, 320);
    EXPECT_EQ(h, 200);
    const std::size_t centre = (static_cast<std::size_t>(h / 2) * static_cast<std::size_t>(w) + static_cast<std::size_t>(w / 2)) * 4u;
    EXPECT_GT(rgba[centre], 60);  // the red box, lit
    EXPECT_EQ(rgba[0], 0);        // the black sky
    std::remove(options.screenshot.c_str());

    PushWindowEvent(app, SDL_WINDOWEVENT_RESTORED);
    EXPECT_EQ(app.Run(), 0);  // past its frame count: one last frame
    EXPECT_EQ(notices, (std::vector<bool>{true, false}));
}

TEST(Application, QuitsAfterTheFrameThatSeesTheQuitEvent) {
    enginetest::PreferOffscreenVideo();
    Runtime runtime(enginetest::HeadlessOptions());
    AppOptions options;
    options.width = 64;
    options.height = 64;
    options.screenshot = "/nonexistent-folder/shot.png";
    Application app(runtime, options);
    EXPECT_EQ(app.Run(), 1);  // not open
    std::string error;
    if (!app.Open(error)) GTEST_SKIP() << "no GL context here: " << error;
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    EXPECT_EQ(app.Run(), 1);  // the screenshot cannot be written
    EXPECT_EQ(app.FramesRun(), 1u);
}

TEST(Application, ShowsItsWindowWithTheFirstFrameDrawnFromACamera) {
    enginetest::PreferOffscreenVideo();
    struct Case {
        const char* what;
        int loadBoxOnFrame;  // 0: no camera ever
        int frames;
        int firstShown;      // the first frame drawn into a window already shown; 0: none
    };
    const Case cases[] = {
        // The box scene comes with frame 3, which is drawn hidden and then shown.
        {"a camera from the third frame", 2, 5, 4},
        {"no camera: shown with the frame that ends the wait", 0, 33, 31},
        {"no camera and a single frame: shown with it", 0, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Runtime runtime(enginetest::HeadlessOptions());
        Engine& engine = runtime.GetEngine();
        engine.RegisterScene("Box", BuildBoxScene);
        engine.RegisterScene("Blank", [&c](Scene& s) {
            if (c.loadBoxOnFrame > 0) s.CreateObject("Loader").AddComponent<LoadsOnFrame>(c.loadBoxOnFrame, "Box");
        });
        AppOptions options;
        options.width = 160;
        options.height = 100;
        options.frames = c.frames;
        Application app(runtime, options);
        std::string error;
        if (!app.Open(error)) GTEST_SKIP() << "no GL context here: " << error;
        EXPECT_FALSE(app.GetWindow()->IsShown());
        std::vector<bool> notices;
        app.AddFocusListener([&](bool paused) { notices.push_back(paused); });
        // In the background from the first frame: the window's own showing must not bring it back.
        PushWindowEvent(app, SDL_WINDOWEVENT_MINIMIZED);
        std::vector<bool> shownWhileDrawing;
        Renderer::Of(engine).AddOverlay([&] { shownWhileDrawing.push_back(app.GetWindow()->IsShown()); });
        engine.LoadSceneNow("Blank");
        EXPECT_EQ(app.Run(), 0);
        ASSERT_EQ(shownWhileDrawing.size(), static_cast<std::size_t>(c.frames));
        for (int frame = 1; frame <= c.frames; ++frame)
            EXPECT_EQ(shownWhileDrawing[static_cast<std::size_t>(frame - 1)], c.firstShown > 0 && frame >= c.firstShown)
                << "frame " << frame;
        EXPECT_TRUE(app.GetWindow()->IsShown());
        EXPECT_EQ(app.Run(), 0);  // SDL's notice of the showing comes in this frame
        EXPECT_EQ(notices, std::vector<bool>{true});
        EXPECT_TRUE(app.IsPaused());
    }
}
