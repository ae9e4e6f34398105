// Overlay cameras: never the main camera, drawn into their viewport after the interface, and
// CameraView, which keeps a camera's viewport on a rect of the interface while it is shown.
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/CameraView.h"

using namespace engine;
using enginetest::UiFixture;

namespace {

struct Overlay : UiFixture, ::testing::Test {
    Overlay() {
        renderer().Settings().listsWithoutDrawing = true;
        main = &Make("Main").AddComponent<Camera>();
        // The preview: a box far below, seen only by the overlay camera above it.
        GameObject& box = Make("Model");
        box.transform().SetPosition({0.0f, -1000.0f, 3.0f});
        box.AddComponent<MeshRenderer>(Mesh::Primitive(PrimitiveType::Box), Material::Create(glm::vec4(1.0f)));
        GameObject& eye = Make("PreviewCamera");
        eye.transform().SetPosition({0.0f, -1000.0f, 0.0f});
        preview = &eye.AddComponent<Camera>();
        preview->farClip = 10.0f;
    }
    Renderer& renderer() { return Renderer::Of(engine); }

    Camera* main = nullptr;
    Camera* preview = nullptr;
};

}  // namespace

TEST_F(Overlay, AnOverlayCameraIsNeverTheMainOneAndDrawsOnlyInAViewportOfSomeSize) {
    preview->SetOverlay(true);
    preview->SetMarkedMain(true);
    Frames(1);
    EXPECT_EQ(renderer().MainCamera(), main);
    EXPECT_EQ(renderer().LastDrawList().InstanceCount(), 0u);  // the model is out of the main camera's reach
    EXPECT_TRUE(renderer().LastOverlayDraws().empty());       // no viewport yet

    struct Row {
        glm::vec4 viewport;
        bool drawn;
        glm::ivec4 pixels;
    };
    const Row rows[] = {
        {{100.5f, 50.0f, 200.0f, 100.0f}, true, {100, 50, 201, 100}},  // whole pixels covering the rect
        {{1200.0f, 700.0f, 200.0f, 100.0f}, true, {1200, 700, 80, 20}},  // clipped to the drawable
        {{-50.0f, -50.0f, 100.0f, 100.0f}, true, {0, 0, 50, 50}},
        {{100.0f, 50.0f, 0.5f, 100.0f}, false, {}},  // under a pixel wide
        {{2000.0f, 50.0f, 100.0f, 100.0f}, false, {}},  // off the drawable
    };
    for (const Row& row : rows) {
        preview->SetViewport(row.viewport);
        Frames(1);
        const auto& draws = renderer().LastOverlayDraws();
        ASSERT_EQ(draws.size(), row.drawn ? 1u : 0u) << row.viewport.x;
        if (!row.drawn) continue;
        EXPECT_EQ(draws[0].viewport, row.pixels);
        EXPECT_EQ(draws[0].list.InstanceCount(), 1u);
    }
    preview->SetEnabled(false);
    Frames(1);
    EXPECT_TRUE(renderer().LastOverlayDraws().empty());
}

TEST_F(Overlay, ACameraViewPutsTheViewportOnItsRectAndEmptiesItWhenHidden) {
    GameObject& canvas = MakeCanvas();
    GameObject& panel = Element(canvas, "Panel", {0.5f, 0.5f}, {400.0f, 300.0f}, {100.0f, 0.0f});
    GameObject& view = Element(panel, "View", {0.0f, 0.0f}, {200.0f, 100.0f}, {10.0f, 20.0f});
    CameraView& cameraView = view.AddComponent<CameraView>();
    cameraView.SetCamera(preview);
    EXPECT_TRUE(preview->IsOverlay());
    Frames(1);
    // The panel's bottom-left is at (640 + 100 - 200, 360 - 150).
    EXPECT_EQ(preview->Viewport(), glm::vec4(550.0f, 230.0f, 200.0f, 100.0f));
    ASSERT_EQ(renderer().LastOverlayDraws().size(), 1u);

    // A parent's scale applies, as it is drawn.
    panel.transform().SetLocalScale(glm::vec3(0.5f));
    Frames(1);
    EXPECT_EQ(preview->Viewport(), glm::vec4(645.0f, 295.0f, 100.0f, 50.0f));

    panel.SetActive(false);
    Frames(1);
    EXPECT_EQ(preview->Viewport(), glm::vec4(0.0f));
    EXPECT_TRUE(renderer().LastOverlayDraws().empty());
    panel.SetActive(true);
    Frames(1);
    EXPECT_EQ(preview->Viewport().z, 100.0f);
}
