// The GL backend on an off-screen context (SDL's offscreen driver through EGL). Skipped when
// no GL context can be made on this machine.
#include <gtest/gtest.h>

#include <cstdio>

#include "EngineFixture.h"
#include "GlTestSupport.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Outline.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/PngFile.h"
#include "engine/render/Renderer.h"
#include "render/Window.h"

using namespace engine;

namespace {

// Channels are widened from bytes to int, so the colour checks below can add margins and take
// differences that go negative.
struct Rgb {
    int r, g, b;
};

class RenderGl : public testing::Test {
protected:
    // The order matters: the offscreen preference has to be in place before the window opens, and
    // UseGl needs both the window's context and a runtime. Either skip leaves SetUp early, yet
    // TearDown still runs and has to cope with whatever was built by then.
    void SetUp() override {
        enginetest::PreferOffscreenVideo();
        WindowOptions wo;
        wo.width = 160;
        wo.height = 120;
        wo.hidden = true;
        wo.vsync = false;
        std::string error;
        window = Window::Open(wo, error);
        if (!window) GTEST_SKIP() << "no GL context here: " << error;
        runtime = std::make_unique<Runtime>(enginetest::HeadlessOptions());
        engine = &runtime->GetEngine();
        engine->RegisterScene("Test", [](Scene&) {});
        engine->LoadSceneNow("Test");
        if (!renderer().UseGl(error)) GTEST_SKIP() << "the GL context cannot draw: " << error;
        // The size is read back because the drawable may differ from the 160 by 120 asked for;
        // tests compare pictures with these numbers.
        window->DrawableSize(width, height);
        renderer().SetDrawableSize(width, height);

        GameObject& cam = scene().CreateObject("Camera");
        cam.transform().SetPosition({0, 0, -5});
        camera = &cam.AddComponent<Camera>();
        // In bytes this is 51, 102, 204, the values IsSky looks for, so the two have to change
        // together.
        camera->backgroundColor = {0.2f, 0.4f, 0.8f, 1.0f};
        GameObject& sun = scene().CreateObject("Sun");
        sun.transform().SetEulerAngles({0, 90, 0});  // shining along +X: lights faces turned to -X
        sun.AddComponent<Light>();
    }
    // The renderer leaves GL while the context still exists, then the runtime goes, and the window
    // goes last. engine is still null when SetUp skipped for want of a window.
    void TearDown() override {
        if (engine) renderer().UseNull();
        runtime.reset();
        engine = nullptr;
        window.reset();
    }

    Scene& scene() { return engine->ActiveScene(); }
    Renderer& renderer() { return Renderer::Of(*engine); }
    MeshRenderer& Put(PrimitiveType type, const glm::vec3& pos, const glm::vec4& color, float yaw = 0.0f) {
        GameObject& o = scene().CreateObject("Thing");
        o.transform().SetPosition(pos);
        o.transform().SetEulerAngles({0, yaw, 0});
        return o.AddComponent<MeshRenderer>(Mesh::Primitive(type), Material::Create(color));
    }
    // Fills pixels, pw and ph, which At and Count read, so a picture has to be read back before
    // either is called.
    void Frame() {
        runtime->Step(1.0f / 60.0f);
        ASSERT_TRUE(renderer().ReadPixels(pixels, pw, ph));
    }
    // x, y in pixels from the top-left.
    Rgb At(int x, int y) const {
        // Rows run from the top with four bytes to a pixel: at pw 160, pixel (2, 2) starts at (2 *
        // 160 + 2) * 4 = 1288.
        const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(pw) + static_cast<std::size_t>(x)) * 4u;
        return {pixels[i], pixels[i + 1], pixels[i + 2]};
    }
    // A plain function pointer accepts the named checks below as well as lambdas that capture
    // nothing.
    int Count(bool (*match)(Rgb)) const {
        int n = 0;
        for (int y = 0; y < ph; ++y)
            for (int x = 0; x < pw; ++x) n += match(At(x, y)) ? 1 : 0;
        return n;
    }

    std::unique_ptr<Window> window;
    std::unique_ptr<Runtime> runtime;
    Engine* engine = nullptr;
    Camera* camera = nullptr;
    int width = 0, height = 0;
    std::vector<std::uint8_t> pixels;
    int pw = 0, ph = 0;
};

// The margin of 2 absorbs rounding when the background's float channels become bytes.
bool IsSky(Rgb c) { return std::abs(c.r - 51) <= 2 && std::abs(c.g - 102) <= 2 && std::abs(c.b - 204) <= 2; }
bool IsOutline(Rgb c) { return c.r > 240 && c.g > 200 && c.b < 60; }

}  // namespace

TEST_F(RenderGl, DrawsALitColouredBoxOnTheSkyWithoutMirroring) {
    Put(PrimitiveType::Box, {0, 0, 0}, {0.8f, 0.1f, 0.1f, 1.0f}, 45.0f);
    Put(PrimitiveType::Sphere, {2.2f, 0, 0}, {0.1f, 0.8f, 0.1f, 1.0f});
    Frame();
    EXPECT_EQ(pw, width);
    EXPECT_EQ(ph, height);
    EXPECT_TRUE(IsSky(At(2, 2)));
    EXPECT_TRUE(IsSky(At(pw - 3, ph - 3)));

    // The box turned 45 degrees shows two faces: the one facing -X is lit, the other only by
    // the ambient light.
    const Rgb lit = At(pw / 2 - pw / 12, ph / 2);
    // In a picture 160 wide, pw / 12 is 13, so the two samples lie in columns 67 and 93, on either
    // side of the edge that the turned box points at the camera.
    const Rgb shade = At(pw / 2 + pw / 12, ph / 2);
    EXPECT_GT(lit.r, lit.g + 60) << lit.r << " " << lit.g << " " << lit.b;
    EXPECT_GT(shade.r, shade.g + 20);
    EXPECT_GT(lit.r, shade.r + 30);

    // The green sphere at +X is on the right of the picture.
    int greenLeft = 0, greenRight = 0;
    for (int y = 0; y < ph; ++y)
        for (int x = 0; x < pw; ++x) {
            const Rgb c = At(x, y);
            // The comparison with blue keeps the sky out: its green of 102 beats its red of 51 by
            // more than 40, but not its blue of 204.
            if (c.g > c.r + 40 && c.g > c.b + 20) (x < pw / 2 ? greenLeft : greenRight)++;
        }
    EXPECT_EQ(greenLeft, 0);
    EXPECT_GT(greenRight, 50);
}

TEST_F(RenderGl, AnOverlayCameraDrawsInItsRectOverTheFrameAndNowhereElse) {
    // The main camera sees sky; the overlay looks at a red box far below, in the left half.
    Put(PrimitiveType::Box, {0, -1000, 3}, {0.9f, 0.1f, 0.1f, 1.0f});
    GameObject& eye = scene().CreateObject("Overlay");
    eye.transform().SetPosition({0, -1000, 0});
    Camera& overlay = eye.AddComponent<Camera>();
    overlay.SetOverlay(true);
    // The box's centre is 3 units ahead of this camera, well inside the shortened range, while the
    // main camera at height 0 has it 1000 units below its line of sight.
    overlay.farClip = 10.0f;
    overlay.SetViewport({0.0f, 0.0f, static_cast<float>(width / 2), static_cast<float>(height)});
    // Frame() would read the picture too early here: the overlay has to be drawn between the step
    // and the read.
    runtime->Step(1.0f / 60.0f);
    renderer().RenderOverlayCameras();
    ASSERT_TRUE(renderer().ReadPixels(pixels, pw, ph));
    auto red = [](Rgb c) { return c.r > c.g + 60 && c.r > c.b + 60; };
    EXPECT_TRUE(red(At(pw / 4, ph / 2)));
    // Round the box, the rect keeps the sky beneath it: only the depth was cleared.
    EXPECT_TRUE(IsSky(At(2, 2)));
    // Checking each pixel of the right half catches both a box that spills over the rect and a
    // clear that reaches beyond it.
    for (int y = 0; y < ph; ++y)
        for (int x = pw / 2; x < pw; ++x) ASSERT_TRUE(IsSky(At(x, y))) << x << " " << y;
}

TEST_F(RenderGl, OutlineInstancesParticlesAndPictures) {
    MeshRenderer& box = Put(PrimitiveType::Box, {0, 0, 0}, {0.3f, 0.3f, 0.9f, 1.0f}, 30.0f);
    Outline& outline = box.gameObject().AddComponent<Outline>();
    outline.width = 0.03f;  // a few pixels on this small picture
    // The frame without the outline proves that nothing else in the scene passes IsOutline, so the
    // later count can come from the outline alone.
    outline.SetEnabled(false);
    Frame();
    EXPECT_EQ(Count(IsOutline), 0);
    outline.SetEnabled(true);
    Frame();
    EXPECT_GT(Count(IsOutline), 40);

    // 100 spheres of one material: one instanced draw.
    auto grey = Material::Create({0.6f, 0.6f, 0.6f, 1.0f});
    for (int i = 0; i < 100; ++i) {
        GameObject& o = scene().CreateObject("Ball");
        // The balls form ten columns from x -4.5 to 4.5 and ten rows from y -3.0 to -2.1, at one z
        // and one scale.
        o.transform().SetPosition({-4.5f + float(i % 10), -3.0f + float(i / 10) * 0.1f, 6.0f});
        o.transform().SetLocalScale(glm::vec3(0.4f));
        o.AddComponent<MeshRenderer>(Mesh::Primitive(PrimitiveType::Sphere), grey);
    }
    GameObject& sparks = scene().CreateObject("Sparks");
    sparks.transform().SetPosition({-1.8f, 1.2f, -1.0f});
    auto& fx = sparks.AddComponent<ParticleEffect>();
    fx.burstCount = 30;
    fx.emissionRate = 0.0f;
    // With no speed, a ten-second life and no further emission, the burst is still in place and
    // alive when the frame is drawn.
    fx.startSpeed = MinMaxFloat::Constant(0.0f);
    fx.startSize = MinMaxFloat::Constant(0.6f);
    fx.startLifetime = MinMaxFloat::Constant(10.0f);
    fx.startColor = fx.startColorAlt = {1, 1, 1, 1};
    fx.Play();
    Frame();
    // The box makes one batch and the balls the other, 1 + 100 instances; neither the outline nor
    // the particles add to these two counts.
    EXPECT_EQ(renderer().LastFrameStats().batches, 2u);
    EXPECT_EQ(renderer().LastFrameStats().instances, 101u);
    EXPECT_GT(Count([](Rgb c) { return c.r > 230 && c.g > 230 && c.b > 230; }), 20);

    const std::string shot = testing::TempDir() + "velmarsh-gl-shot.png";
    const std::string pic = testing::TempDir() + "velmarsh-gl-camera.png";
    ASSERT_TRUE(renderer().SaveScreenshot(shot));
    ASSERT_TRUE(renderer().RenderCameraToPng(*camera, 64, 48, pic));
    // A width of 0 is refused, and the picture written just before must survive the refusal, as it
    // is read back below.
    EXPECT_FALSE(renderer().RenderCameraToPng(*camera, 0, 48, pic));
    for (const auto& [path, w, h] : {std::tuple{shot, width, height}, std::tuple{pic, 64, 48}}) {
        int rw = 0, rh = 0;
        std::vector<std::uint8_t> rgba;
        std::string error;
        ASSERT_TRUE(ReadPngFile(path, rw, rh, rgba, error)) << error;
        EXPECT_EQ(rw, w);
        EXPECT_EQ(rh, h);
        // Top-left is sky, the middle is the blue box.
        EXPECT_TRUE(IsSky({rgba[0], rgba[1], rgba[2]}));
        // For the 64 by 48 picture this is (24 * 64 + 32) * 4 = 6272, the red byte of the middle
        // pixel.
        const std::size_t mid = (static_cast<std::size_t>(rh / 2) * static_cast<std::size_t>(rw) + static_cast<std::size_t>(rw / 2)) * 4u;
        EXPECT_GT(rgba[mid + 2], rgba[mid] + 40);
        std::remove(path.c_str());
    }
}

// Without --samples a window takes smooth edges while it is small enough for the rasteriser to
// afford them; samples asked for are taken at any size (up to what the driver can do).
TEST(RenderGlWindow, TakesItsSamplesByItsSizeUnlessTold) {
    enginetest::PreferOffscreenVideo();
    // 1366 x 768 is 1,049,088 pixels and still gets smooth edges, 1600 x 900 is 1,440,000 and does
    // not. The last two cases state a count: 0 means plain edges even in a small window, 4 means
    // smooth ones even in a large one.
    const struct {
        int asked, width, height;
        bool smooth;
    } cases[] = {
        {kAutoSamples, 1280, 720, true}, {kAutoSamples, 1366, 768, true},   {kAutoSamples, 1600, 900, false},
        {kAutoSamples, 1920, 1080, false}, {0, 640, 360, false},            {4, 1920, 1080, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.asked << " samples asked at " << c.width << "x" << c.height);
        WindowOptions wo;
        wo.width = c.width;
        wo.height = c.height;
        wo.hidden = true;
        wo.vsync = false;
        wo.multisamples = c.asked;
        std::string error;
        const std::unique_ptr<Window> window = Window::Open(wo, error);
        // The skip ends the whole test, not just this case.
        if (!window) GTEST_SKIP() << "no GL context here: " << error;
        // What counts is whether there is more than one sample, since the driver may grant a
        // different number from the one asked for.
        EXPECT_EQ(window->Samples() > 1, c.smooth) << window->Samples();
    }
}
