// The application on SDL's offscreen driver: frames, the screenshot of the last frame, sizes
// and background notices. Skipped where no GL context can be made.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cstdio>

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

void PushWindowEvent(Application& app, std::uint8_t what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = SDL_GetWindowID(static_cast<SDL_Window*>(app.GetWindow()->SdlWindow()));
    e.window.event = what;
    SDL_PushEvent(&e);
}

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
