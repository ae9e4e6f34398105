// The renderer with its null backend: what it would draw, without GL.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <random>
#include <string>
#include <string_view>
#include <tuple>

#include "EngineFixture.h"
#include "engine/core/Transform.h"
#include "engine/math/Math.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Outline.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/Renderer.h"
#include "engine/tween/TweenSystem.h"

using namespace engine;
using enginetest::EngineFixture;

namespace {

// A camera at the origin looking along +Z, and helpers to place things in front of it. The null
// backend builds what it would draw.
struct RenderFixture : EngineFixture {
    // Without listsWithoutDrawing the null backend leaves its draw list empty, so it is set before
    // the first frame runs.
    RenderFixture() {
        renderer().Settings().listsWithoutDrawing = true;
        cameraObject = &Make("Camera");
        camera = &cameraObject->AddComponent<Camera>();
    }
    Renderer& renderer() { return Renderer::Of(engine); }
    // A null material is allowed and passed on as it is. Handing the same shared pointer to
    // several calls is what lets their objects start out with one shared material.
    MeshRenderer& Put(const char* name, const glm::vec3& position, std::shared_ptr<Material> material,
                      PrimitiveType type = PrimitiveType::Sphere, Transform* parent = nullptr) {
        GameObject& o = Make(name, parent);
        o.transform().SetPosition(position);
        return o.AddComponent<MeshRenderer>(Mesh::Primitive(type), std::move(material));
    }
    // Runs one frame and returns a reference to the list held by the renderer, not a copy, so
    // check one result before asking for the next.
    const DrawList& Draw() {
        Frames(1);
        return renderer().LastDrawList();
    }
    // Both are set in the constructor. They point at objects owned by the engine, so a test that
    // destroys the camera object must not use them afterwards.
    GameObject* cameraObject;
    Camera* camera;
};

}  // namespace

// Batches form by mesh and by look, so ten blue spheres and a blue box make two batches holding 10
// + 1 = 11 instances. Recolouring one sphere splits its batch into 9 and 1, which gives three.
TEST(Renderer, RepeatedMeshAndMaterialMakeOneInstancedBatch) {
    RenderFixture f;
    auto blue = Material::Create({0, 0, 1, 1}, "Blue");
    std::vector<MeshRenderer*> spheres;
    for (int i = 0; i < 10; ++i) spheres.push_back(&f.Put("s", {float(i) - 5.0f, 0, 10}, blue));
    f.Put("box", {0, 0, 10}, blue, PrimitiveType::Box);

    const DrawList& list = f.Draw();
    ASSERT_EQ(list.opaque.size(), 2u);  // spheres, box
    EXPECT_EQ(f.renderer().LastFrameStats().instances, 11u);
    for (const auto& b : list.opaque) EXPECT_EQ(b.instances.size(), b.mesh->Name() == "Box" ? 1u : 10u);

    // Its own material takes a renderer out of the shared batch; the shared one is untouched.
    spheres[3]->GetMaterial().SetColor({1, 0, 0, 1});
    const DrawList& split = f.Draw();
    ASSERT_EQ(split.opaque.size(), 3u);
    std::size_t red = 0, stillBlue = 0;
    for (const auto& b : split.opaque) {
        if (b.mesh->Name() == "Box") continue;
        (b.color == glm::vec4(1, 0, 0, 1) ? red : stillBlue) += b.instances.size();
    }
    EXPECT_EQ(red, 1u);
    EXPECT_EQ(stillBlue, 9u);
    EXPECT_EQ(blue->Color(), glm::vec4(0, 0, 1, 1));
}

// Six renderers, each but the first with its own reason to be missing. Just the one behind the
// camera counts as culled; the disabled, inactive, zero-sized and destroyed ones must not show up
// in that number.
TEST(Renderer, OnlyEnabledRenderersOnActiveObjectsInViewAreDrawn) {
    RenderFixture f;
    auto m = Material::Create({1, 1, 1, 1});
    MeshRenderer& shown = f.Put("shown", {0, 0, 5}, m);
    MeshRenderer& disabled = f.Put("disabled", {0, 0, 5}, m);
    MeshRenderer& hidden = f.Put("hidden", {0, 0, 5}, m);
    MeshRenderer& behind = f.Put("behind", {0, 0, -5}, m);
    MeshRenderer& flat = f.Put("flat", {0, 0, 5}, m);
    MeshRenderer& destroyed = f.Put("destroyed", {0, 0, 5}, m);
    disabled.SetEnabled(false);
    hidden.gameObject().SetActive(false);
    flat.transform().SetLocalScale(glm::vec3(0.0f));  // scaling in from nothing
    f.engine.Destroy(destroyed.gameObject());

    f.Draw();
    const FrameStats& s = f.renderer().LastFrameStats();
    EXPECT_EQ(s.instances, 1u);
    EXPECT_EQ(s.culled, 1u);
    (void)shown;
    (void)behind;

    hidden.gameObject().SetActive(true);
    disabled.SetEnabled(true);
    f.Draw();
    // The one shown from the start plus the two brought back make 3; the flat, the destroyed and
    // the one behind stay out.
    EXPECT_EQ(f.renderer().LastFrameStats().instances, 3u);
}

// A sphere of radius 0.5 straight ahead: left out once all of it is beyond its draw distance.
TEST(Renderer, DrawDistanceLeavesOutWhatIsWhollyBeyondIt) {
    const struct {
        float depth;
        float drawDistance;
        bool drawn;
    } cases[] = {
        {5.0f, 10.0f, true},
        {10.4f, 10.0f, true},   // its near side is 9.9 away
        {10.6f, 10.0f, false},  // its near side is 10.1 away
        {200.0f, 0.0f, true},   // no draw distance
        {200.0f, -1.0f, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.depth);
        // A fresh fixture for each case keeps one orb in the scene, so the counts below are that
        // orb's own.
        RenderFixture f;
        f.Put("orb", {0, 0, c.depth}, Material::Create({1, 1, 1, 1})).SetDrawDistance(c.drawDistance);
        f.Draw();
        const FrameStats& s = f.renderer().LastFrameStats();
        EXPECT_EQ(s.instances, c.drawn ? 1u : 0u);
        // Being too far away has its own counter, kept apart from what the camera's view culls.
        EXPECT_EQ(s.distant, c.drawn ? 0u : 1u);
    }

    // The distance is the camera's: coming closer brings it back.
    RenderFixture f;
    // At 30 units the near side is 29.5 away, beyond the limit of 10. With the camera at z 25 it
    // is 4.5 away.
    f.Put("orb", {0, 0, 30}, Material::Create({1, 1, 1, 1})).SetDrawDistance(10.0f);
    EXPECT_EQ(f.Draw().InstanceCount(), 0u);
    f.cameraObject->transform().SetPosition({0, 0, 25});
    EXPECT_EQ(f.Draw().InstanceCount(), 1u);
}

// Named colours: the base colour under "_Color", the emission the renderer adds, and any other;
// a name never set reads as (0, 0, 0, 0) and is not there, and a copy keeps them all.
TEST(Material, NamedColoursReadAsSetAndCopiesKeepThem) {
    const auto material = Material::Create({0.5f, 0.5f, 0.5f, 1}, "Enemy");
    struct Case {
        std::string_view name;
        glm::vec4 before;
        bool hadBefore;
    };
    const Case cases[] = {
        {Material::kColor, {0.5f, 0.5f, 0.5f, 1}, true},
        {Material::kEmissionColor, glm::vec4(0.0f), false},
        {"_RimColor", glm::vec4(0.0f), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name));
        EXPECT_EQ(material->HasColor(c.name), c.hadBefore);
        EXPECT_EQ(material->GetColor(c.name), c.before);
    }
    EXPECT_EQ(material->Emission(), glm::vec3(0.0f));
    // The fourth component is kept and read back by GetColor, while Emission() returns the first
    // three.
    material->SetColor(Material::kEmissionColor, {0.25f, 0.5f, 1, 0.75f});
    material->SetColor("_RimColor", {1, 0, 0, 1});
    // The base colour's alpha of 0.5 is what makes IsTransparent true below.
    material->SetColor(Material::kColor, {0, 1, 0, 0.5f});
    const auto copy = material->Clone();
    // The original is checked along with the clone, so a Clone that moved colours out of its
    // source would fail too.
    for (const auto& m : {material, copy}) {
        EXPECT_TRUE(m->HasColor(Material::kEmissionColor));
        EXPECT_EQ(m->GetColor(Material::kEmissionColor), glm::vec4(0.25f, 0.5f, 1, 0.75f));
        EXPECT_EQ(m->Emission(), glm::vec3(0.25f, 0.5f, 1));
        EXPECT_EQ(m->GetColor("_RimColor"), glm::vec4(1, 0, 0, 1));
        EXPECT_EQ(m->Color(), glm::vec4(0, 1, 0, 0.5f));
        EXPECT_TRUE(m->IsTransparent());
        EXPECT_FALSE(m->HasColor("_Other"));
    }
}

TEST(Renderer, FirstMaterialBecomesItsOwnInstanceOnce) {
    RenderFixture f;
    auto shared = Material::Create({0.5f, 0.5f, 0.5f, 1}, "Enemy");
    MeshRenderer& a = f.Put("a", {0, 0, 5}, shared);
    MeshRenderer& b = f.Put("b", {1, 0, 5}, shared);
    EXPECT_FALSE(a.HasOwnMaterial());
    // The first GetMaterial call swaps the shared material for a private copy, and later calls
    // return that same copy. That makes the reference safe to hold across frames here, and it
    // leaves b on the shared one.
    Material& own = a.GetMaterial();
    EXPECT_EQ(&own, &a.GetMaterial());
    EXPECT_NE(&own, shared.get());
    EXPECT_EQ(own.Name(), "Enemy (Instance)");
    own.SetColor(Material::kEmissionColor, {1, 1, 1, 1});
    EXPECT_EQ(shared->GetColor(Material::kEmissionColor), glm::vec4(0.0f));
    EXPECT_EQ(b.SharedMaterial(), shared);

    // A renderer without a material gets a white one of its own.
    MeshRenderer& none = f.Put("none", {0, 0, 5}, nullptr);
    EXPECT_EQ(none.GetMaterial().Color(), glm::vec4(1.0f));

    // The emission colour is tweened by name, like a hit flash.
    f.runtime.GetTweens()
        .Color([&] { return own.GetColor(Material::kEmissionColor); },
               [&](glm::vec4 c) { own.SetColor(Material::kEmissionColor, c); }, glm::vec4(0, 0, 0, 1), 0.1f)
        .SetTarget(a);
    // Ten frames of 0.02 s add up to 0.2 s, twice the tween's length, so the colour has to rest at
    // its exact end value.
    f.Frames(10, 0.02f);
    EXPECT_EQ(own.GetColor(Material::kEmissionColor), glm::vec4(0, 0, 0, 1));
    for (const auto& batch : f.renderer().LastDrawList().opaque) {
        // The batch is looked up by material pointer, and there may be no match: materials that
        // look alike share a batch, which then carries just one of their pointers.
        if (batch.material.get() == &own) {
            EXPECT_EQ(batch.emission, glm::vec3(0.0f));
        }
    }
}

// Each sphere is drawn with the coarsest version whose shape error stays within the allowed
// pixels on screen: nearer or larger, finer; the next coarser version would stray further. A box has no
// versions; without an allowed error every mesh is drawn as it is.
TEST(Renderer, RoundMeshesAreDrawnWithTheCoarsestVersionTheirSizeOnScreenAllows) {
    RenderFixture f;
    const auto sphere = Mesh::Primitive(PrimitiveType::Sphere);
    const struct {
        float depth, scale;
    } cases[] = {{0.6f, 1.0f}, {1.5f, 1.0f}, {3.0f, 1.0f}, {6.0f, 1.0f}, {12.0f, 1.0f},
                 {40.0f, 1.0f}, {200.0f, 1.0f}, {40.0f, 8.0f}, {40.0f, 0.2f}};
    const float fov = f.camera->fieldOfView;
    // Pixels covered by one unit at depth 1 in a picture 720 high. With a field of view of 60
    // degrees this would be 720 / (2 * 0.577), about 623.5.
    const float pixelsPerUnit = 720.0f / (2.0f * std::tan(fov * 0.5f * math::kDeg2Rad));
    const float allowed = f.renderer().Settings().detailErrorPixels;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "depth " << c.depth << ", scale " << c.scale);
        MeshRenderer& r = f.Put("ball", {0, 0, c.depth}, Material::Create({1, 1, 1, 1}));
        r.transform().SetLocalScale(glm::vec3(c.scale));
        const DrawList& list = f.Draw();
        ASSERT_EQ(list.opaque.size(), 1u);
        const std::shared_ptr<const Mesh>& drawn = list.opaque.front().mesh;
        // The sphere's radius on screen. ShapeError is a share of the mesh's radius, so
        // multiplying the two gives the error in pixels. At 623.5 pixels per unit, a ball of scale
        // 1 at depth 3 has a radius of about 104 pixels.
        const float radiusPixels = 0.5f * c.scale * pixelsPerUnit / c.depth;
        // The full sphere is exempt: it has a shape error too, but nothing finer exists to replace
        // it, so very near it may exceed the allowance.
        if (drawn != sphere) {
            EXPECT_LE(drawn->ShapeError() * radiusPixels, allowed);
        }
        // The coarsest version has no successor, so for it there is nothing further to compare.
        if (drawn->LowDetail()) {
            EXPECT_GT(drawn->LowDetail()->ShapeError() * radiusPixels, allowed);
        }
        EXPECT_EQ(list.lowDetail, drawn == sphere ? 0u : 1u);
        // The ball has to go before the next case, which expects a single batch in its list.
        f.engine.Destroy(r.gameObject());
    }
    f.Put("near", {0, 0, 8}, Material::Create({1, 1, 1, 1}));
    f.Put("far", {0, 0, 200}, Material::Create({1, 1, 1, 1}));
    f.Put("far box", {2, 0, 200}, Material::Create({1, 1, 1, 1}), PrimitiveType::Box);
    // Both spheres count, the one 8 units away as well as the one at 200. The box has no coarser
    // version to fall back on.
    EXPECT_EQ(f.Draw().lowDetail, 2u);
    f.renderer().Settings().detailErrorPixels = 0.0f;
    const DrawList& plain = f.Draw();
    EXPECT_EQ(plain.lowDetail, 0u);
    for (const auto& b : plain.opaque) EXPECT_TRUE(b.mesh == sphere || b.mesh->Name() == "Box");
}

// Smooth edges up to 1.2 million pixels, plain ones above.
TEST(Renderer, DefaultSamplesGoByTheWindowsSize) {
    // The limit itself still gets samples: 1500 x 800 is exactly 1,200,000, while 1501 x 800 is
    // 1,200,800 and gets none. 46341 squared is 2,147,488,281, just past the largest 32-bit int,
    // so the product must not be computed in int.
    const struct {
        int width, height, samples;
    } cases[] = {{1, 1, 4},     {800, 450, 4},   {1280, 720, 4},  {1366, 768, 4}, {1500, 800, 4},
                 {1501, 800, 0}, {1600, 900, 0}, {1920, 1080, 0}, {2560, 1080, 0}, {46341, 46341, 0}};
    for (const auto& c : cases) EXPECT_EQ(DefaultSamples(c.width, c.height), c.samples) << c.width << "x" << c.height;
}

// The base colour's alpha decides the list: 0.5 goes to transparent, 1 to opaque. The nearer glass
// is created first, so neither creation order nor distance explains the split.
TEST(Renderer, TransparentMaterialsAreDrawnAfterTheOpaqueOnes) {
    RenderFixture f;
    f.Put("glass", {0, 0, 5}, Material::Create({1, 1, 1, 0.5f}));
    f.Put("stone", {0, 0, 6}, Material::Create({1, 1, 1, 1}));
    const DrawList& list = f.Draw();
    EXPECT_EQ(list.opaque.size(), 1u);
    EXPECT_EQ(list.transparent.size(), 1u);
}

// Chest and Lid make the 2 outlined parts. Lock is a child but inactive, and Other is active but
// no child, so both stay out. The two parts belong to a single entry in outlines.
TEST(Renderer, OutlineCoversTheObjectAndItsActiveChildrenWhileEnabled) {
    RenderFixture f;
    auto m = Material::Create({1, 1, 1, 1});
    MeshRenderer& chest = f.Put("Chest", {0, 0, 5}, m, PrimitiveType::Box);
    f.Put("Lid", {0, 1, 5}, m, PrimitiveType::Box, &chest.transform());
    MeshRenderer& hiddenPart = f.Put("Lock", {0, 1, 5}, m, PrimitiveType::Box, &chest.transform());
    hiddenPart.gameObject().SetActive(false);
    f.Put("Other", {2, 0, 5}, m, PrimitiveType::Box);
    Outline& outline = chest.gameObject().AddComponent<Outline>();

    f.Draw();
    EXPECT_EQ(f.renderer().LastFrameStats().outlined, 2u);
    ASSERT_EQ(f.renderer().LastDrawList().outlines.size(), 1u);
    EXPECT_EQ(f.renderer().LastDrawList().outlines[0].color, outline.color);
    EXPECT_TRUE(outline.IsShown());

    outline.SetEnabled(false);
    f.Draw();
    EXPECT_EQ(f.renderer().LastFrameStats().outlined, 0u);
    EXPECT_FALSE(outline.IsShown());
    // Enabled again before it is destroyed, so that the final 0 comes from its destruction and not
    // from its being switched off.
    outline.SetEnabled(true);
    f.engine.Destroy(outline);
    f.Draw();
    EXPECT_EQ(f.renderer().LastFrameStats().outlined, 0u);
}

// The mark wins over creation order, but only while the marked camera is enabled; otherwise the
// choice falls back to the first enabled one.
TEST(Renderer, MainCameraIsTheMarkedOneElseTheFirstEnabled) {
    RenderFixture f;
    Camera& second = f.Make("Second").AddComponent<Camera>();
    EXPECT_EQ(f.renderer().MainCamera(), f.camera);
    EXPECT_TRUE(f.camera->IsMain());
    second.SetMarkedMain(true);
    EXPECT_EQ(f.renderer().MainCamera(), &second);
    second.SetEnabled(false);
    EXPECT_EQ(f.renderer().MainCamera(), f.camera);
    f.engine.Destroy(*f.cameraObject);
    // One frame lets the destruction take effect. With no camera left, the renderer must report
    // null and an empty list state instead of going on with the old camera.
    f.Frames(1);
    EXPECT_EQ(f.renderer().MainCamera(), nullptr);
    EXPECT_FALSE(f.renderer().LastDrawList().hasCamera);
    glm::vec2 p;
    EXPECT_FALSE(f.renderer().WorldToScreen({0, 0, 5}, p));
}

TEST(Renderer, WorldToScreenKeepsTheEngineAxes) {
    RenderFixture f;
    f.renderer().SetDrawableSize(800, 600);
    // From z -10 the world origin lies straight ahead, and in an 800 by 600 picture it must land
    // on (400, 300).
    f.cameraObject->transform().SetPosition({0, 0, -10});
    struct Case {
        glm::vec3 world;
        bool visible;
        int dx, dy;  // sign of the offset from the screen centre
    };
    const Case cases[] = {
        {{0, 0, 0}, true, 0, 0},   // straight ahead: the centre
        {{2, 0, 0}, true, 1, 0},   // +X is right on screen
        {{0, 2, 0}, true, 0, 1},   // +Y is up (pixels have y up)
        {{-2, -2, 0}, true, -1, -1},
        {{0, 0, -20}, false, 0, 0},  // behind the camera
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.world.x << "," << c.world.y << "," << c.world.z);
        glm::vec2 p(-1.0f);
        ASSERT_EQ(f.renderer().WorldToScreen(c.world, p), c.visible);
        // A point behind the camera has no meaningful screen position, so its pixels are not
        // compared.
        if (!c.visible) continue;
        // Offsets under a thousandth of a pixel count as centred, so float rounding does not turn
        // into a direction.
        auto sign = [](float v) { return std::fabs(v) < 1e-3f ? 0 : (v > 0 ? 1 : -1); };
        EXPECT_EQ(sign(p.x - 400.0f), c.dx);
        EXPECT_EQ(sign(p.y - 300.0f), c.dy);
    }
    // Turned to look along +X, a point on +X is in the centre.
    f.cameraObject->transform().SetPosition({0, 0, 0});
    f.cameraObject->transform().SetEulerAngles({0, 90, 0});
    glm::vec2 p;
    ASSERT_TRUE(f.renderer().WorldToScreen({5, 0, 0}, p));
    EXPECT_NEAR(p.x, 400.0f, 1e-2f);
    EXPECT_NEAR(p.y, 300.0f, 1e-2f);
}

TEST(Renderer, LightAndAmbientComeFromTheSceneAndSettings) {
    RenderFixture f;
    // With no Light in the scene the list still carries a plain white light.
    EXPECT_EQ(f.Draw().lightColor, glm::vec3(1.0f));  // default light
    GameObject& sun = f.Make("Sun");
    sun.transform().SetEulerAngles({90, 0, 0});  // pointing straight down
    Light& light = sun.AddComponent<Light>();
    light.color = {1, 0.5f, 0.25f};
    light.intensity = 2.0f;
    f.renderer().Settings().ambientSky = {0.1f, 0.2f, 0.3f};
    const DrawList& list = f.Draw();
    EXPECT_NEAR(list.lightDirection.y, -1.0f, 1e-5f);
    // Colour times intensity: (1, 0.5, 0.25) * 2 = (2, 1, 0.5). These values are exact in binary,
    // so equality holds, whereas the direction comes from a rotation and needs a tolerance.
    EXPECT_EQ(list.lightColor, glm::vec3(2, 1, 0.5f));
    EXPECT_EQ(list.ambientSky, glm::vec3(0.1f, 0.2f, 0.3f));
    EXPECT_EQ(list.clearColor, f.camera->backgroundColor);
}

TEST(Renderer, AnimatorMovesWhatIsDrawnButNotThePlacement) {
    RenderFixture f;
    MeshRenderer& body = f.Put("Body", {0, 0, 5}, Material::Create({1, 1, 1, 1}));
    Animator& anim = body.gameObject().AddComponent<Animator>();
    anim.SetFloat("Speed", 1.0f);
    f.Frames(7, 0.05f);  // an odd point of the bob
    // Column 3 of the model matrix is the translation, so drawn[3].y is the height at which the
    // body is drawn. The bob goes into this matrix alone; the transform keeps its position.
    const glm::mat4 drawn = f.renderer().LastDrawList().opaque.at(0).instances.at(0).model;
    EXPECT_EQ(body.transform().Position(), glm::vec3(0, 0, 5));
    EXPECT_GT(drawn[3].y, 0.01f);

    // A disabled animator stepped by hand still shows; one with nothing set only breathes.
    anim.SetEnabled(false);
    anim.SetFloat("Speed", 0.0f);
    f.Frames(1);
    EXPECT_NEAR(f.renderer().LastDrawList().opaque.at(0).instances.at(0).model[3].y, 0.0f, 1e-5f);
}

// Whether a renderer is drawn with an animator's motion follows the hierarchy and the animators
// in the very frame they change, also for one that was looked at before.
TEST(Renderer, AnimatorMotionFollowsReParentingAndTheAnimatorLeaving) {
    // Each case starts from a body under a holder, drawn for seven frames, then changes the
    // hierarchy or the animators. posed says whether the very next frame must still show an
    // animator's motion.
    const struct {
        const char* what;
        bool holderAnimated;  // at the start; a second root "Rig" is always animated
        std::function<void(RenderFixture&, MeshRenderer&, GameObject& rig)> act;
        bool posed;
    } cases[] = {
        {"nothing", true, [](RenderFixture&, MeshRenderer&, GameObject&) {}, true},
        {"taken out of the animated holder",
         true, [](RenderFixture&, MeshRenderer& r, GameObject&) { r.transform().SetParent(nullptr); }, false},
        {"holder put under the rig", false,
         [](RenderFixture&, MeshRenderer& r, GameObject& rig) { r.transform().Parent()->SetParent(&rig.transform()); },
         true},
        {"holder's animator destroyed", true,
         [](RenderFixture& f, MeshRenderer& r, GameObject&) {
             f.engine.Destroy(*r.transform().Parent()->gameObject().GetComponent<Animator>());
             f.Frames(1);  // gone at the end of this frame
         },
         false},
        {"holder's later animator destroyed: the earlier one shows again", true,
         [](RenderFixture& f, MeshRenderer& r, GameObject&) {
             // Registered last, it shows; with nothing set it only breathes.
             Animator& quiet = r.transform().Parent()->gameObject().AddComponent<Animator>();
             // A frame with the second animator in place makes it the one that shows, so
             // destroying it really has to hand the body back to the first.
             f.Frames(1);
             f.engine.Destroy(quiet);
             f.Frames(1);
         },
         true},
        {"animator added to the holder", false,
         [](RenderFixture&, MeshRenderer& r, GameObject&) {
             r.transform().Parent()->gameObject().AddComponent<Animator>().SetFloat("Speed", 1.0f);
         },
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RenderFixture f;
        GameObject& rig = f.Make("Rig");
        rig.AddComponent<Animator>().SetFloat("Speed", 1.0f);
        GameObject& holder = f.Make("Holder");
        if (c.holderAnimated) holder.AddComponent<Animator>().SetFloat("Speed", 1.0f);
        MeshRenderer& body = f.Put("Body", {0, 0, 5}, Material::Create({1, 1, 1, 1}), PrimitiveType::Sphere,
                                   &holder.transform());
        // These frames come before the change on purpose: the renderer has by then settled which
        // animator applies, and a stale answer would show up below.
        f.Frames(7, 0.05f);  // an odd point of the bob
        c.act(f, body, rig);
        f.Frames(1, 0.05f);
        const glm::mat4 drawn = f.renderer().LastDrawList().opaque.at(0).instances.at(0).model;
        // Holder and rig both sit at the origin, so re-parenting does not shift the body, and any
        // offset in the drawn matrix comes from an animator.
        EXPECT_EQ(body.transform().Position(), glm::vec3(0, 0, 5));
        if (c.posed) {
            EXPECT_GT(glm::distance(glm::vec3(drawn[3]), glm::vec3(0, 0, 5)), 0.01f);
        } else {
            // Without an animator the drawn matrix must equal the world matrix exactly, with no
            // remainder of the earlier pose.
            EXPECT_EQ(drawn, body.transform().WorldMatrix());
        }
    }
}

// Own copies of a material are drawn with the others while they look the same: only one that
// looks different (a flash) takes a batch of its own.
TEST(Renderer, MaterialsThatLookTheSameShareABatch) {
    RenderFixture f;
    const auto shared = Material::Create({0.5f, 0.5f, 0.5f, 1.0f}, "Skin");
    shared->SetColor(Material::kEmissionColor, {0, 0, 0, 1});
    MeshRenderer& a = f.Put("A", {-1, 0, 5}, shared);
    MeshRenderer& b = f.Put("B", {1, 0, 5}, shared);
    f.Put("C", {0, 1, 5}, shared);
    // Calling GetMaterial is enough to give A and B private copies. Three different material
    // objects are then drawn, and they must still fall into one batch.
    a.GetMaterial();
    b.GetMaterial();
    EXPECT_EQ(f.Draw().opaque.size(), 1u);
    b.GetMaterial().SetColor(Material::kEmissionColor, {1, 1, 1, 1});
    const DrawList& flashing = f.Draw();
    ASSERT_EQ(flashing.opaque.size(), 2u);
    for (const DrawBatch& batch : flashing.opaque) {
        const bool lit = batch.emission == glm::vec3(1.0f);
        EXPECT_EQ(batch.instances.size(), lit ? 1u : 2u);
    }
    // Going back to the old colour merges the batches again, so grouping goes by how a material
    // looks now, not by whether it was ever changed.
    b.GetMaterial().SetColor(Material::kEmissionColor, {0, 0, 0, 1});
    EXPECT_EQ(f.Draw().opaque.size(), 1u);
    EXPECT_EQ(f.Draw().InstanceCount(), 3u);
}

TEST(Renderer, ParticlesOfEnabledEffectsAreDrawnAsQuads) {
    RenderFixture f;
    GameObject& o = f.Make("Sparks");
    o.transform().SetPosition({0, 0, 5});
    auto& fx = o.AddComponent<ParticleEffect>();
    // With no steady emission the burst from Play() is the sole source, so the count after one
    // frame is exactly 12.
    fx.burstCount = 12;
    fx.emissionRate = 0.0f;
    fx.Play();
    f.Frames(1);
    EXPECT_EQ(f.renderer().LastFrameStats().particles, 12u);
    fx.SetEnabled(false);
    f.Frames(1);
    EXPECT_EQ(f.renderer().LastFrameStats().particles, 0u);
}

TEST(Renderer, PicturesNeedGlAndSayWhy) {
    RenderFixture f;
    f.Frames(1);
    EXPECT_FALSE(f.renderer().HasGl());
    EXPECT_FALSE(f.renderer().SaveScreenshot("/tmp/never-written.png"));
    EXPECT_FALSE(f.renderer().RenderCameraToPng(*f.camera, 64, 64, "/tmp/never-written.png"));
    EXPECT_FALSE(f.renderer().RenderCameraToPng(*f.camera, 0, 64, "/tmp/never-written.png"));
    // Each of the three refused pictures logs one message, the one with a width of 0 included.
    // ReadPixels is called after this count, so whether it logs is not tested.
    EXPECT_EQ(f.engine.GetLog().Captured().size(), 3u);
    std::vector<std::uint8_t> pixels;
    int w = 0, h = 0;
    EXPECT_FALSE(f.renderer().ReadPixels(pixels, w, h));
}

// ---------------------------------------------------------------------------------------
// Still renderers

namespace {

// Runs one frame more than the kSettleFrames after which an untouched renderer counts as lying
// still.
void Settle(RenderFixture& f) { f.Frames(kSettleFrames + 1); }

// Every instance a draw list draws, order aside: its mesh, material and model matrix.
using DrawnInstance = std::tuple<std::uint64_t, const Material*, std::array<float, 16>>;
// Flattens both lists into one sorted vector, so that two lists can be compared whatever their
// batching or order. Material pointers take part in the sort, so results can be compared within
// one run but not between runs.
std::vector<DrawnInstance> Drawn(const DrawList& list) {
    std::vector<DrawnInstance> out;
    for (const auto* batches : {&list.opaque, &list.transparent})
        for (const DrawBatch& b : *batches)
            for (const DrawInstance& i : b.instances) {
                std::array<float, 16> m{};
                // Matrices are stored column by column, so the translation of column 3 ends up at
                // indices 12 to 14.
                for (int c = 0; c < 4; ++c)
                    for (int r = 0; r < 4; ++r) m[static_cast<std::size_t>(c * 4 + r)] = i.model[c][r];
                out.emplace_back(b.mesh->Id(), b.material.get(), m);
            }
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace

// An orb under a holder, lying still in view; then one thing happens to it.
TEST(Renderer, StillRenderersFollowWhatHappensToThem) {
    const auto red = Material::Create({1, 0, 0, 1}, "Red");
    // Two kinds of change are told apart. Moving, scaling, re-parenting or switching off and on
    // takes the renderer out of the still ones, and it has to settle anew. A new mesh, material or
    // draw distance leaves it still, but must show in the next frame all the same. An animated
    // renderer does not settle at all.
    const struct {
        const char* what;
        std::function<void(RenderFixture&, MeshRenderer&)> act;
        bool stillNextFrame;
        std::size_t drawn;
        glm::vec3 drawnAt;
        bool settlesAgain;
    } cases[] = {
        {"nothing", [](RenderFixture&, MeshRenderer&) {}, true, 1, {0, 0, 5}, true},
        {"moved", [](RenderFixture&, MeshRenderer& r) { r.transform().SetPosition({1, 0, 6}); }, false, 1,
         {1, 0, 6}, true},
        {"holder moved", [](RenderFixture&, MeshRenderer& r) { r.transform().Parent()->SetPosition({0, 1, 0}); },
         false, 1, {0, 1, 5}, true},
        {"scaled", [](RenderFixture&, MeshRenderer& r) { r.transform().SetLocalScale(glm::vec3(2.0f)); }, false, 1,
         {0, 0, 5}, true},
        {"re-parented", [](RenderFixture&, MeshRenderer& r) { r.transform().SetParent(nullptr); }, false, 1,
         {0, 0, 5}, true},
        {"mesh changed", [](RenderFixture&, MeshRenderer& r) { r.SetMesh(Mesh::Primitive(PrimitiveType::Box)); },
         true, 1, {0, 0, 5}, true},
        {"material changed", [&](RenderFixture&, MeshRenderer& r) { r.SetSharedMaterial(red); }, true, 1,
         {0, 0, 5}, true},
        {"own material", [](RenderFixture&, MeshRenderer& r) { r.GetMaterial().SetColor({0, 1, 0, 1}); }, true, 1,
         {0, 0, 5}, true},
        {"draw distance shortened", [](RenderFixture&, MeshRenderer& r) { r.SetDrawDistance(2.0f); }, true, 0,
         {}, true},
        {"disabled", [](RenderFixture&, MeshRenderer& r) { r.SetEnabled(false); }, false, 0, {}, false},
        {"re-enabled", [](RenderFixture&, MeshRenderer& r) { r.SetEnabled(false), r.SetEnabled(true); }, false, 1,
         {0, 0, 5}, true},
        {"deactivated", [](RenderFixture&, MeshRenderer& r) { r.gameObject().SetActive(false); }, false, 0, {},
         false},
        {"reactivated",
         [](RenderFixture&, MeshRenderer& r) { r.gameObject().SetActive(false), r.gameObject().SetActive(true); },
         false, 1, {0, 0, 5}, true},
        {"animated", [](RenderFixture&, MeshRenderer& r) { r.gameObject().AddComponent<Animator>(); }, false, 1,
         {0, 0, 5}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RenderFixture f;
        GameObject& holder = f.Make("Holder");
        // The octahedron has no coarser versions, and neither has the box one case switches to, so
        // the drawn mesh can be compared directly with GetMesh().
        MeshRenderer& orb = f.Put("Orb", {0, 0, 5}, Material::Create({1, 1, 1, 1}), PrimitiveType::Octahedron,
                                  &holder.transform());
        // Generous for an orb 5 units away. The case that shortens it to 2 puts the near side, at
        // 4.5, out of reach.
        orb.SetDrawDistance(20.0f);
        // One frame short of the limit it must not count as still yet; the next frame tips it
        // over. This pins kSettleFrames exactly.
        f.Frames(kSettleFrames - 1);
        EXPECT_FALSE(orb.LiesStill());
        f.Frames(1);
        EXPECT_TRUE(orb.LiesStill());

        c.act(f, orb);
        const DrawList& list = f.Draw();
        EXPECT_EQ(orb.LiesStill(), c.stillNextFrame);
        ASSERT_EQ(list.InstanceCount(), c.drawn);
        if (c.drawn > 0) {
            const DrawBatch& b = list.opaque.at(0);
            EXPECT_LT(glm::distance(glm::vec3(b.instances.at(0).model[3]), c.drawnAt), 1e-5f);
            EXPECT_EQ(b.mesh, orb.GetMesh());
            EXPECT_EQ(b.material, orb.SharedMaterial());
            EXPECT_EQ(b.color, orb.SharedMaterial()->Color());
        }
        // After a full settling time the state must hold: what was drawn is still drawn, now from
        // the still ones, and what was left out has not come back.
        Settle(f);
        EXPECT_EQ(orb.LiesStill(), c.settlesAgain);
        EXPECT_EQ(f.Draw().InstanceCount(), c.drawn);
    }
}

TEST(Renderer, StillRendererDestroyedIsNotDrawnAndNotKept) {
    RenderFixture f;
    auto m = Material::Create({1, 1, 1, 1});
    MeshRenderer& kept = f.Put("kept", {0, 0, 5}, m);
    MeshRenderer& picked = f.Put("picked", {1, 0, 5}, m);
    MeshRenderer& far = f.Put("far", {0, 0, -50}, m);  // its whole cell out of view
    Settle(f);
    ASSERT_EQ(f.renderer().LastFrameStats().still, 3u);
    f.engine.Destroy(picked.gameObject());
    // This one is out of view, so forgetting it must not depend on its cell being visited for
    // drawing.
    f.engine.Destroy(far.gameObject());
    const DrawList& list = f.Draw();  // destroyed in this frame: not drawn, freed at its end
    EXPECT_EQ(Drawn(list).size(), 1u);
    EXPECT_EQ(glm::vec3(list.opaque.at(0).instances.at(0).model[3]), glm::vec3(0, 0, 5));
    f.Frames(2);
    // Two of the three are gone from the count, so the renderer holds on to neither of them once
    // they are freed.
    EXPECT_EQ(f.renderer().LastFrameStats().still, 1u);
    EXPECT_TRUE(kept.LiesStill());
}

TEST(Renderer, StillRendererDestroyedAloneIsNotDrawnInThatFrame) {
    RenderFixture f;
    auto m = Material::Create({1, 1, 1, 1});
    MeshRenderer& kept = f.Put("kept", {0, 0, 5}, m);
    MeshRenderer& picked = f.Put("picked", {1, 0, 5}, m);
    Settle(f);
    ASSERT_TRUE(picked.LiesStill());
    // Its object stays alive and active, so the renderer's own destruction has to be noticed;
    // looking at the object would not reveal it.
    f.engine.Destroy(picked);  // the renderer alone, its object stays
    const DrawList& list = f.Draw();
    EXPECT_EQ(Drawn(list).size(), 1u);
    EXPECT_EQ(glm::vec3(list.opaque.at(0).instances.at(0).model[3]), glm::vec3(0, 0, 5));
    f.Frames(2);
    EXPECT_EQ(f.renderer().LastFrameStats().still, 1u);
    EXPECT_EQ(f.renderer().LastFrameStats().instances, 1u);
    EXPECT_TRUE(kept.LiesStill());
}

// Two renderers on one placement share what tells them it moved: one leaving must not leave
// the other unaware.
TEST(Renderer, StillRendererLeavingKeepsItsNeighbourOnThePlacementWatched) {
    RenderFixture f;
    GameObject& o = f.Make("Chest");
    o.transform().SetPosition({0, 0, 5});
    MeshRenderer& box = o.AddComponent<MeshRenderer>(Mesh::Primitive(PrimitiveType::Box), Material::Create({1, 1, 1, 1}));
    MeshRenderer& glow = o.AddComponent<MeshRenderer>(Mesh::Primitive(PrimitiveType::Sphere), Material::Create({1, 1, 0, 1}));
    Settle(f);
    ASSERT_TRUE(box.LiesStill() && glow.LiesStill());
    glow.SetEnabled(false);
    // The frame in between lets glow leave the still ones before the object moves. If its leaving
    // also ended the watch on the placement, box would be drawn at its old position.
    f.Frames(1);
    o.transform().SetPosition({2, 0, 5});
    const DrawList& list = f.Draw();
    ASSERT_EQ(list.InstanceCount(), 1u);
    EXPECT_EQ(glm::vec3(list.opaque.at(0).instances.at(0).model[3]), glm::vec3(2, 0, 5));
    EXPECT_FALSE(box.LiesStill());
}

// Thousands of lying renderers of a few kinds, sizes and draw distances, some under a turned
// holder: looked at from anywhere, the grid draws the same instances as looking at each one.
TEST(Renderer, StillRenderersDrawWhatLookingAtEachOneDraws) {
    RenderFixture f;
    std::mt19937 rng(7);
    // Keeps the top 24 bits and divides by 2 to the 24th, which gives values from 0 up to but not
    // including 1 that a float holds exactly.
    auto unit = [&] { return static_cast<float>(rng() >> 8) / 16777216.0f; };
    const std::shared_ptr<Material> materials[] = {Material::Create({0.3f, 0.8f, 0.9f, 1}, "Orb"),
                                                   Material::Create({0.9f, 0.8f, 0.2f, 1}, "Coin"),
                                                   Material::Create({1, 1, 1, 0.5f}, "Glass")};
    const PrimitiveType kinds[] = {PrimitiveType::Octahedron, PrimitiveType::Sphere, PrimitiveType::Box};
    const float drawDistances[] = {0.0f, 10.0f, 25.0f, 40.0f};
    const float scales[] = {0.3f, 1.0f, 4.0f};
    GameObject& holder = f.Make("Holder");
    holder.transform().SetPositionAndRotation({5, 0, 5}, math::EulerToQuat({0, 30, 0}));
    constexpr int kCount = 2000;
    for (int i = 0; i < kCount; ++i) {
        // Things are spread over x and z from -70 to 70 and y from 0 to 12, wide enough for some
        // groups to be wholly out of view or reach while others straddle the edge.
        const glm::vec3 at(unit() * 140.0f - 70.0f, unit() * 12.0f, unit() * 140.0f - 70.0f);
        // Each fifth thing, 400 of the 2000, hangs under the turned holder, so world matrices with
        // a rotation are compared as well.
        MeshRenderer& r = f.Put("thing", at, materials[rng() % 3], kinds[rng() % 3], i % 5 == 0 ? &holder.transform() : nullptr);
        r.SetDrawDistance(drawDistances[rng() % 4]);
        r.transform().SetLocalScale(glm::vec3(scales[rng() % 3]));
    }
    Settle(f);
    ASSERT_EQ(f.renderer().LastFrameStats().still, static_cast<std::size_t>(kCount));

    // The views cover both directions along Z, straight down, from outside the field looking in,
    // tilted, and fields of view from 10 to 179 degrees, where a cell test is most likely to
    // differ from a test of each renderer.
    const struct {
        glm::vec3 position;
        glm::vec3 euler;
        float fov;
    } views[] = {
        {{0, 1, 0}, {0, 0, 0}, 60},         {{0, 1, 0}, {0, 180, 0}, 60},    {{20, 2, -30}, {12, 40, 0}, 60},
        {{0, 80, 0}, {90, 0, 0}, 60},       {{0, 20, -150}, {8, 0, 0}, 60},  {{-60, 5, 60}, {10, 135, 25}, 60},
        {{12, 12, 12}, {30, 45, 0}, 10},    {{12, 12, 12}, {-20, 225, 0}, 120}, {{0, 3, 0}, {0, 90, 0}, 179},
        {{300, 3, 300}, {0, 225, 0}, 60},   {{-35.5f, 0.5f, 24}, {0, 300, 0}, 40},
    };
    std::size_t byCell = 0, drawn = 0;
    for (const auto& v : views) {
        SCOPED_TRACE(testing::Message() << v.position.x << "," << v.position.y << "," << v.position.z);
        f.cameraObject->transform().SetPositionAndRotation(v.position, math::EulerToQuat(v.euler));
        f.camera->fieldOfView = v.fov;
        DrawList grid, each;
        // No frame runs between the two builds, so they see the same scene and camera.
        // keepStillRenderers alone decides whether the grid is used.
        f.renderer().Settings().keepStillRenderers = true;
        f.renderer().BuildDrawList(*f.camera, 1280, 720, grid);
        f.renderer().Settings().keepStillRenderers = false;
        f.renderer().BuildDrawList(*f.camera, 1280, 720, each);
        EXPECT_EQ(Drawn(grid), Drawn(each));
        EXPECT_EQ(grid.lowDetail, each.lowDetail);
        // The sum is compared, not the two counts: a cell left out as a whole books its renderers
        // under one reason, though some of them alone might have failed for the other.
        EXPECT_EQ(grid.culled + grid.distant, each.culled + each.distant);
        EXPECT_EQ(each.leftOutByCell, 0u);
        // Added up over the views, because a single view may leave out no cell. The checks after
        // the loop make sure that the shortcut was taken at all and that something was drawn.
        byCell += grid.leftOutByCell;
        drawn += grid.InstanceCount();
    }
    // Both ways of drawing a cell were taken.
    EXPECT_GT(byCell, 0u);
    EXPECT_GT(drawn, 0u);
}

// Ten orbs lying close together with a draw distance of 10 m, and the camera on the way to them.
TEST(Renderer, StillRenderersBeyondTheirDrawDistanceAreLeftOutByCell) {
    // Draw distance is checked before the view, so the far cell behind the camera counts as
    // distant. At z 50 the nearer row is just in reach: its outermost orb, at x 1.6, is about
    // 10.13 away, or 9.98 less its radius of 0.15. The second row, 11 away, is not, so the cell
    // must be looked into.
    const struct {
        const char* what;
        float cameraZ;
        bool oneWithoutDrawDistance;
        std::size_t drawn, distant, culled, leftOutByCell;
    } cases[] = {
        {"far", 0.0f, false, 0, 10, 0, 10},
        {"in reach", 52.0f, false, 10, 0, 0, 0},
        {"nearer row in reach", 50.0f, false, 5, 5, 0, 0},
        {"far, one seen at any distance", 0.0f, true, 1, 9, 0, 0},
        {"behind", 120.0f, false, 0, 10, 0, 10},   // beyond reach first
        {"behind, in reach", 66.0f, false, 0, 0, 10, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RenderFixture f;
        auto m = Material::Create({1, 1, 1, 1});
        for (int i = 0; i < 10; ++i) {
            // Five orbs stand at z 60 and five at z 61, from x 0 to 1.6, close enough to be judged
            // as one cell.
            MeshRenderer& orb = f.Put("orb", {static_cast<float>(i % 5) * 0.4f, 0, 60.0f + static_cast<float>(i / 5)}, m,
                                      PrimitiveType::Octahedron);
            orb.transform().SetLocalScale(glm::vec3(0.3f));
            // A draw distance of 0 means no limit, so a single such orb keeps the whole cell from
            // being left out, and the other nine are judged one by one.
            orb.SetDrawDistance(c.oneWithoutDrawDistance && i == 0 ? 0.0f : 10.0f);
        }
        Settle(f);
        // Moving the camera does not unsettle the orbs: all ten still count as still below.
        f.cameraObject->transform().SetPosition({0, 0, c.cameraZ});
        const DrawList& list = f.Draw();
        EXPECT_EQ(f.renderer().LastFrameStats().still, 10u);
        EXPECT_EQ(list.InstanceCount(), c.drawn);
        EXPECT_EQ(list.distant, c.distant);
        EXPECT_EQ(list.culled, c.culled);
        EXPECT_EQ(list.leftOutByCell, c.leftOutByCell);
    }
}

TEST(Renderer, NullBackendBuildsNoListUnlessAskedAndRenderersSettleOnlyWithLists) {
    RenderFixture f;
    MeshRenderer& still = f.Put("still", {0, 0, 5}, Material::Create({1, 1, 1, 1}));
    Settle(f);
    ASSERT_TRUE(still.LiesStill());

    f.renderer().Settings().listsWithoutDrawing = false;
    // One frame without lists must empty the last list and its counts, not leave the previous
    // frame's on show.
    f.Frames(1);
    EXPECT_FALSE(f.renderer().LastDrawList().hasCamera);
    EXPECT_EQ(f.renderer().LastDrawList().InstanceCount(), 0u);
    EXPECT_EQ(f.renderer().LastFrameStats().instances, 0u);
    // Nothing is built to pick this move up at once, so it has to be remembered until lists are
    // made again.
    still.transform().SetPosition({0, 1, 5});  // moves while nothing is built
    MeshRenderer& added = f.Put("added", {1, 0, 5}, Material::Create({1, 0, 0, 1}));
    Settle(f);
    EXPECT_FALSE(added.LiesStill());  // nothing settles without lists
    EXPECT_EQ(f.renderer().LastFrameStats().movers, 1u);

    f.renderer().Settings().listsWithoutDrawing = true;
    const DrawList& list = f.Draw();  // the moved one is drawn where it is now
    ASSERT_EQ(list.InstanceCount(), 2u);
    // The move is taken up with the first list: it is drawn at its new place and has to settle
    // again.
    EXPECT_FALSE(still.LiesStill());
    std::vector<glm::vec3> at;
    for (const auto& b : list.opaque)
        for (const auto& i : b.instances) at.push_back(glm::vec3(i.model[3]));
    // The order of batches is not part of the promise, so positions are sorted by x before they
    // are compared.
    std::sort(at.begin(), at.end(), [](const glm::vec3& a, const glm::vec3& b) { return a.x < b.x; });
    EXPECT_EQ(at, (std::vector<glm::vec3>{{0, 1, 5}, {1, 0, 5}}));
    Settle(f);
    EXPECT_TRUE(still.LiesStill());
    EXPECT_TRUE(added.LiesStill());
}
