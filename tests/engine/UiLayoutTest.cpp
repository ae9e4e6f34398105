/*
 * Checks the interface's geometry from the bottom up. First the canvas scale, the placement rect
 * and the layout group are exercised as plain arithmetic on objects built alone; then a headless
 * engine lays out whole hierarchies and answers in screen pixels. Results are read in two ways:
 * ScreenCorners asks for one widget, while Draw feeds a RecordingPainter whose shapes keep the
 * order of painting. The last tests compare these routes with each other, and compare a layout
 * kept between queries with one rebuilt after ForgetLayout. Changes are mostly queried at once,
 * without running a frame, because the layout has to notice them by itself.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <vector>

#include "UiFixture.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Text.h"

using namespace engine;
using enginetest::Near;
using enginetest::RecordingPainter;
using enginetest::UiFixture;

namespace {
using Corners = std::array<glm::vec2, 4>;
}

// The scale is the width ratio to the power (1 - match) times the height ratio to the power match,
// against a 1280 x 720 reference. At 640 x 1440 the ratios are 0.5 and 2, which cancel to 1 at
// match 0.5; a plain average would give 1.25, so that case tells the two blends apart.
TEST(CanvasScale, BlendsWidthAndHeightOnALogScale) {
    struct Case {
        glm::vec2 screen;
        float match;
        float scale;
    };
    const Case cases[] = {
        {{1280, 720}, 0.5f, 1.0f},
        {{2560, 1440}, 0.5f, 2.0f},
        {{1920, 720}, 0.0f, 1.5f},
        {{1920, 720}, 1.0f, 1.0f},
        {{1920, 720}, 0.5f, std::sqrt(1.5f)},
        {{640, 1440}, 0.5f, 1.0f},  // half as wide, twice as high
    };
    Canvas canvas;
    for (const Case& c : cases) {
        canvas.SetMatch(c.match);
        EXPECT_NEAR(canvas.ScaleFor(c.screen), c.scale, 1e-5f)
            << c.screen.x << "x" << c.screen.y << " m" << c.match;
    }
    // An out-of-range match is clamped to the nearest end, while a reference with a zero side is
    // refused whole and the old one stays. A zero side would otherwise become a divisor in the
    // ratios.
    canvas.SetMatch(7.0f);
    EXPECT_EQ(canvas.Match(), 1.0f);
    canvas.SetReferenceResolution({0, 100});  // ignored
    EXPECT_EQ(canvas.ReferenceResolution(), glm::vec2(1280, 720));
    // In this mode the screen size drops out and the factor is the scale. The refused -1 leaves
    // the factor at 1, and only the later 2 takes effect.
    canvas.SetScaleMode(CanvasScaleMode::ConstantPixelSize);
    canvas.SetScaleFactor(-1.0f);  // ignored
    EXPECT_EQ(canvas.ScaleFor({5000, 5000}), 1.0f);
    canvas.SetScaleFactor(2.0f);
    EXPECT_EQ(canvas.ScaleFor({5000, 5000}), 2.0f);
}

// The scale is the smaller of the two ratios, so neither side of the reference is cut off. At 1024
// x 768 the ratios are 0.8 and about 1.067; taking 0.8 gives a canvas of 1280 x 960 units, with
// the spare room in height.
TEST(CanvasScale, ExpandingFromTheReferenceKeepsAllOfItOnScreen) {
    struct Case {
        glm::vec2 screen;
        float scale;
    };
    const Case cases[] = {
        {{1280, 720}, 1.0f},    {{800, 450}, 0.625f},  // the reference's shape: either ratio
        {{2560, 1080}, 1.5f},   {{1920, 1080}, 1.5f},  // wider: the height decides
        {{1024, 768}, 0.8f},    {{800, 800}, 0.625f},  // narrower: the width decides
        {{640, 1440}, 0.5f},
    };
    Canvas canvas;
    canvas.SetScaleMode(CanvasScaleMode::ExpandFromReference);
    // Match 1 would follow the height alone in the blending mode, giving about 1.067 at 1024 x 768
    // instead of 0.8, so the narrower cases fail if it leaks into this mode.
    canvas.SetMatch(1.0f);  // plays no part
    for (const Case& c : cases) {
        EXPECT_EQ(canvas.ScaleFor(c.screen), c.scale) << c.screen.x << "x" << c.screen.y;
        // Dividing the screen by the scale gives the canvas size in its own units, which may
        // exceed the reference on one side but must not fall below it on either.
        EXPECT_GE(c.screen.x / c.scale, 1280.0f);
        EXPECT_GE(c.screen.y / c.scale, 720.0f);
    }
}

TEST(RectPlacementMath, AnchorsPivotSizeAndPosition) {
    // The parent starts away from the origin, so a result that forgets to add the parent's minimum
    // corner fails.
    const UiRect parent{{100, 50}, {500, 250}};  // 400 x 200
    struct Case {
        const char* what;
        glm::vec2 anchorMin, anchorMax, pivot, position, size;
        UiRect expected;
    };
    // The size is added to the span between the anchors, and the pivot says which point of the
    // rect lands on the anchor plus position. For "stretched, inset" the span is 400 x 200, so a
    // size of (-20, -10) leaves 380 x 190 around the centre (300, 150). Where both anchors
    // coincide the span is zero and the size is the whole extent.
    const Case cases[] = {
        {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 40}, {{250, 130}, {350, 170}}},
        {"centred, moved",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {10, -20},
         {100, 40},
         {{260, 110}, {360, 150}}},
        {"top-left corner", {0, 1}, {0, 1}, {0, 1}, {5, -5}, {60, 30}, {{105, 215}, {165, 245}}},
        {"bottom-right, pivot centre",
         {1, 0},
         {1, 0},
         {0.5f, 0.5f},
         {0, 0},
         {20, 20},
         {{490, 40}, {510, 60}}},
        {"stretched, inset", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -10}, {{110, 55}, {490, 245}}},
        {"stretched across, on top", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 30}, {{100, 220}, {500, 250}}},
        {"half the width, pivot left", {0, 0}, {0.5f, 1}, {0, 0}, {0, 0}, {0, 0}, {{100, 50}, {300, 250}}},
    };
    for (const Case& c : cases) {
        const UiRect r =
            RectPlacement::Compute(parent, c.anchorMin, c.anchorMax, c.pivot, c.position, c.size);
        EXPECT_TRUE(Near(r.min, c.expected.min)) << c.what;
        EXPECT_TRUE(Near(r.max, c.expected.max)) << c.what;
    }

    RectPlacement p;
    // The insets go left, bottom, right, top: 100 + 10 and 50 + 20 give the minimum corner, 500 -
    // 30 and 250 - 40 the maximum. Four different numbers make a swapped pair show.
    p.Stretch(10, 20, 30, 40);
    const UiRect r = p.RectIn(parent);
    EXPECT_TRUE(Near(r.min, {110, 70}));
    EXPECT_TRUE(Near(r.max, {470, 210}));
    // A single non-finite component must not reach the stored size, since NaN would spread through
    // the later sums into the rects of children.
    p.SetSize({NAN, 1});  // ignored
    EXPECT_TRUE(std::isfinite(p.Size().x));
}

TEST(LayoutGroupMath, RowsColumnsAndGrids) {
    LayoutGroup g;
    const UiRect box{{0, 0}, {300, 100}};
    // The padding leaves 280 x 90 of room, from x 10 to 290 and y 5 to 95. The expected positions
    // below are counted from these edges.
    g.SetPadding({10, 10, 5, 5});
    g.SetSpacing({10, 4});

    g.SetDirection(LayoutDirection::Horizontal);
    g.SetAlignment(LayoutAlign::Center, LayoutAlign::Start);
    // The block is 50 + 10 + 70 = 130 wide, so centring starts it at 10 + (280 - 130) / 2 = 85.
    // Start on the vertical axis means the top: both rects hang from y = 95, and the taller one
    // therefore has the lower minimum.
    auto rects = g.Arrange(box, {{50, 20}, {70, 40}});  // block 130 wide in 280 of room
    ASSERT_EQ(rects.size(), 2u);
    EXPECT_TRUE(Near(rects[0].min, {85, 75}));
    EXPECT_TRUE(Near(rects[0].max, {135, 95}));
    EXPECT_TRUE(Near(rects[1].min, {145, 55}));

    g.SetDirection(LayoutDirection::Vertical);
    // End on the horizontal axis lines up the right edges at 290, so the left edges differ: 290 -
    // 50 = 240 and 290 - 70 = 220. Rows still run downwards from the top: the second has its top
    // at 75 - 4 = 71 and its bottom at 31.
    g.SetAlignment(LayoutAlign::End, LayoutAlign::Start);
    rects = g.Arrange(box, {{50, 20}, {70, 40}});
    EXPECT_TRUE(Near(rects[0].min, {240, 75}));
    EXPECT_TRUE(Near(rects[1].min, {220, 31}));  // 20 + 4 below the first

    g.SetDirection(LayoutDirection::Grid);
    g.SetAlignment(LayoutAlign::Start, LayoutAlign::Start);
    g.SetCellSize({60, 40});
    // The cell size, not the sizes passed in, sets the grid's rects. Four cells take 4 * 60 + 3 *
    // 10 = 270, and a fifth would need 340, so index 4 wraps. Index 3 starts at 10 + 3 * 70 = 220;
    // the second row lies 40 + 4 lower.
    rects = g.Arrange(box, std::vector<glm::vec2>(5));  // 4 cells fit in 280 with spacing 10
    ASSERT_EQ(rects.size(), 5u);
    EXPECT_TRUE(Near(rects[3].min, {220, 55}));
    EXPECT_TRUE(Near(rects[4].min, {10, 11}));  // second row
    // A fixed column count overrides how many cells would fit, so index 2 already opens the second
    // row at the place index 4 had before.
    g.SetColumns(2);
    rects = g.Arrange(box, std::vector<glm::vec2>(3));
    EXPECT_TRUE(Near(rects[2].min, {10, 11}));
    EXPECT_TRUE(g.Arrange(box, {}).empty());
}

TEST(UiLayout, CanvasScalesElementsToTheScreen) {
    UiFixture f;
    GameObject& canvas = f.MakeCanvas();
    // Element uses one point as both anchor and pivot, so the element's top-right corner sits at
    // (1280, 720) less the offset, that is (1270, 710). In ScreenCorners' order c[0] is the
    // bottom-left and c[2] the top-right.
    GameObject& corner = f.Element(canvas, "TopRight", {1, 1}, {100, 50}, {-10, -10});
    auto& image = corner.AddComponent<Image>();

    Corners c{};
    ASSERT_TRUE(f.ui.ScreenCorners(image, c));
    EXPECT_TRUE(Near(c[0], {1170, 660}));
    EXPECT_TRUE(Near(c[2], {1270, 710}));

    // Doubling both sides doubles the offset as well as the size: the gap to the screen's corner
    // grows from 10 to 20 pixels. No frame is run, so the query itself must pick up the new screen
    // size.
    f.input().SetScreenSize(2560, 1440);
    ASSERT_TRUE(f.ui.ScreenCorners(image, c));
    EXPECT_TRUE(Near(c[0], {2340, 1320}));
    EXPECT_TRUE(Near(c[2], {2540, 1420}));
    EXPECT_FLOAT_EQ(f.ui.ScaleOf(image), 2.0f);
}

TEST(UiLayout, LocalScaleAndViewRotationApplyAboutThePivotAndToChildren) {
    UiFixture f;
    GameObject& canvas = f.MakeCanvas();
    GameObject& button = f.Element(canvas, "Button", {0.5f, 0.5f}, {200, 100});
    auto& face = button.AddComponent<Image>();
    GameObject& badge = f.Element(button, "Badge", {1, 1}, {20, 20});
    badge.GetComponent<RectPlacement>()->SetPivot({0.5f, 0.5f});  // centred on the top-right corner
    auto& badgeImage = badge.AddComponent<Image>();

    // The pivot (640, 360) is the fixed point: half of 200 x 100 leaves 50 x 25 on each side of
    // it. The badge follows the scaled corner to (690, 385) and shrinks from 20 to 10, since a
    // parent's map carries its children too.
    button.transform().SetLocalScale({0.5f, 0.5f, 1.0f});
    Corners c{};
    ASSERT_TRUE(f.ui.ScreenCorners(face, c));
    EXPECT_TRUE(Near(c[0], {590, 335}));
    EXPECT_TRUE(Near(c[2], {690, 385}));
    ASSERT_TRUE(f.ui.ScreenCorners(badgeImage, c));
    EXPECT_TRUE(Near((c[0] + c[2]) * 0.5f, {690, 385}));
    EXPECT_TRUE(Near(c[2] - c[0], {10, 10}));

    // A quarter turn about the view axis (positive is anticlockwise on screen).
    button.transform().SetLocalScale({1, 1, 1});
    // A quarter turn takes an offset (x, y) from the pivot to (-y, x): the bottom-left (-100, -50)
    // becomes (50, -100), so c[0] lands on (690, 260). Corners keep their local index when turned,
    // so c[0] is no longer the lowest left point on screen.
    button.transform().SetLocalEulerAngles({0, 0, 90});
    ASSERT_TRUE(f.ui.ScreenCorners(face, c));
    EXPECT_TRUE(Near(c[0], {690, 260}));  // bottom-left corner swung to the bottom-right
    EXPECT_TRUE(Near(c[2], {590, 460}));
    ASSERT_TRUE(f.ui.ScreenCorners(badgeImage, c));
    EXPECT_TRUE(Near((c[0] + c[2]) * 0.5f, {590, 460}));

    // The object's local position is not part of the interface's layout.
    button.transform().SetLocalEulerAngles({0, 0, 0});
    // Placement comes from RectPlacement alone, so the unturned, unscaled button is back at (640 -
    // 100, 360 - 50).
    button.transform().SetLocalPosition({300, 300, 0});
    ASSERT_TRUE(f.ui.ScreenCorners(face, c));
    EXPECT_TRUE(Near(c[0], {540, 310}));
}

TEST(UiLayout, LayoutGroupPlacesActiveChildrenInOrder) {
    UiFixture f;
    GameObject& canvas = f.MakeCanvas();
    GameObject& row = f.Element(canvas, "Row", {0, 0}, {400, 100});
    row.AddComponent<LayoutGroup>().SetSpacing({10, 0});
    Image* images[3];
    for (int i = 0; i < 3; ++i) {
        // The anchor and the offset of 999 would put the cards far off; the group must replace
        // them and use only the card's size.
        GameObject& card = f.Element(row, "Card", {0.5f, 0.5f}, {50, 100}, {999, 999});
        images[i] = &card.AddComponent<Image>();
    }
    images[1]->gameObject().SetActive(false);
    Corners c{};
    ASSERT_TRUE(f.ui.ScreenCorners(*images[2], c));
    // The first card takes 50 and the spacing 10, hence x = 60. If the hidden card kept its slot,
    // this one would start at 120.
    EXPECT_TRUE(Near(c[0], {60, 0}));  // right after the first: the hidden card takes no room
    EXPECT_FALSE(f.ui.ScreenCorners(*images[1], c));
}

// Canvases are painted by rising sort order, and within a canvas a parent comes before its
// children and these before the parent's next sibling. Later shapes cover earlier ones, so this
// order decides what is visible.
TEST(UiDraw, HierarchyOrderSortOrderAndVisibility) {
    UiFixture f;
    GameObject& back = f.MakeCanvas("Back");
    GameObject& front = f.MakeCanvas("Front");
    front.GetComponent<Canvas>()->SetSortOrder(1);
    GameObject& menu = f.MakeCanvas("Menu");  // drawn first: sort order -1
    menu.GetComponent<Canvas>()->SetSortOrder(-1);

    auto& frontImage = f.Element(front, "F", {0.5f, 0.5f}, {10, 10}).AddComponent<Image>();
    auto& parentImage = f.Element(back, "Parent", {0.5f, 0.5f}, {10, 10}).AddComponent<Panel>();
    auto& childText = f.Make("Child", &parentImage.transform()).AddComponent<Text>();
    childText.SetText("hi");
    auto& siblingImage = f.Element(back, "Sibling", {0.5f, 0.5f}, {10, 10}).AddComponent<Image>();
    auto& menuImage = f.Element(menu, "M", {0.5f, 0.5f}, {10, 10}).AddComponent<Image>();
    auto& hidden = f.Element(back, "Hidden", {0.5f, 0.5f}, {10, 10}).AddComponent<Image>();
    hidden.gameObject().SetActive(false);
    auto& disabled = f.Element(back, "Disabled", {0.5f, 0.5f}, {10, 10}).AddComponent<Image>();
    disabled.SetEnabled(false);
    auto& clear = f.Element(back, "Clear", {0.5f, 0.5f}, {10, 10}).AddComponent<Image>();
    clear.SetColor({1, 1, 1, 0});

    RecordingPainter p;
    f.ui.Draw(p);
    // Five of the eight widgets paint: the inactive, the disabled and the fully transparent one
    // must leave no shape at all, as an extra entry would shift the indices below.
    ASSERT_EQ(p.shapes.size(), 5u);
    EXPECT_EQ(p.shapes[0].widget, &menuImage);
    EXPECT_EQ(p.shapes[1].widget, &parentImage);
    EXPECT_EQ(p.shapes[2].widget, &childText);  // a child fills its parent without a placement
    EXPECT_TRUE(Near(p.shapes[2].corners[0], p.shapes[1].corners[0]));
    EXPECT_EQ(p.shapes[3].widget, &siblingImage);
    EXPECT_EQ(p.shapes[4].widget, &frontImage);

    // Local paint coordinates run y down: their first corner is the rect's top-left on screen.
    EXPECT_TRUE(Near(p.shapes[1].corners[0], {635, 365}));
    EXPECT_TRUE(Near(p.shapes[1].corners[2], {645, 355}));

    front.SetActive(false);
    RecordingPainter q;
    f.ui.Draw(q);
    EXPECT_EQ(q.IndexOf(frontImage), -1);
}

TEST(UiDraw, WorldLabelsAreDrawnAtTheirProjectedPoint) {
    UiFixture f;
    // The callback's return value decides whether a label is shown, and the point it writes counts
    // only when it returns true. Scaling by 10 turns (40, 30) into the expected (400, 300).
    f.ui.SetWorldToScreen([](const glm::vec3& w, glm::vec2& s) {
        if (w.z < 0.0f) return false;  // behind the camera
        s = {w.x * 10.0f, w.y * 10.0f};
        return true;
    });
    GameObject& sign = f.Make("Sign");
    sign.transform().SetPosition({40, 30, 5});
    auto& label = sign.AddComponent<Text>();
    label.SetText("12");
    label.SetWorldPlaced(true);
    // The width still equals the reference, so the expected 2 can come only from the height, 1440
    // / 720. A blend of both ratios at match 0.5 would give about 1.41.
    f.input().SetScreenSize(1280, 1440);  // twice the reference height: labels twice as big

    RecordingPainter p;
    f.ui.Draw(p);
    const auto* shape = p.First(label, "text");
    ASSERT_NE(shape, nullptr);
    EXPECT_TRUE(Near(shape->corners[0], {400, 300}));  // a zero-sized rect at the point
    EXPECT_FLOAT_EQ(f.ui.ScaleOf(label), 2.0f);

    sign.transform().SetPosition({40, 30, -5});
    RecordingPainter q;
    f.ui.Draw(q);
    EXPECT_EQ(q.First(label, "text"), nullptr);
}

TEST(UiDraw, ALabelOutOfEveryCanvasGoesIntoTheWorldAndBackWithoutLayingOutTheCanvases) {
    UiFixture f;
    f.ui.SetWorldToScreen([](const glm::vec3& w, glm::vec2& s) {
        s = {w.x, w.y};
        return true;
    });
    GameObject& canvas = f.MakeCanvas();
    f.Element(canvas, "Panel", {0.5f, 0.5f}, {100, 100}).AddComponent<Image>();
    GameObject& sign = f.Make("Sign");
    sign.transform().SetPosition({300, 200, 0});
    auto& label = sign.AddComponent<Text>();
    label.SetText("25");
    RecordingPainter before;
    f.ui.Draw(before);
    EXPECT_EQ(before.First(label, "text"), nullptr);  // under no canvas, it is nowhere
    // Read after a first draw, so that the canvas's own layout is already made and not charged to
    // the label's changes. The canvas holds a panel to give a needless whole layout something to
    // do.
    const std::uint64_t whole = f.ui.Counts().whole;
    // The last round goes back into the world after leaving it, so signing up again is covered as
    // well as signing up the first time.
    for (const bool inWorld : {true, false, true}) {
        SCOPED_TRACE(inWorld);
        label.SetWorldPlaced(inWorld);
        RecordingPainter p;
        f.ui.Draw(p);
        EXPECT_EQ(p.First(label, "text") != nullptr, inWorld);
        EXPECT_EQ(f.ui.Counts().whole, whole);
    }
}

TEST(UiDraw, WorldLabelsThatComeAndGoInNumbersLeaveTheLiveOnesDrawnOnceInTheOrderMade) {
    UiFixture f;
    f.ui.SetWorldToScreen([](const glm::vec3& w, glm::vec2& s) {
        s = {w.x, w.y};
        return true;
    });
    // Rounds of labels of which most go again before the next round: the list of labels is
    // cleared of the gone ones while labels sign up, not only when they are drawn.
    constexpr int kRounds = 6;
    constexpr int kPerRound = 50;
    // Indices 0, 7, ... 49 stay, which is 8 labels a round and 48 in all, out of 300 made. The
    // bound checked below is then 2 * (48 + 50) = 196, so a list that merely grew would exceed it.
    constexpr int kKeptEvery = 7;
    std::vector<Text*> kept;
    for (int round = 0; round < kRounds; ++round) {
        for (int i = 0; i < kPerRound; ++i) {
            GameObject& sign = f.Make("Sign");
            sign.transform().SetPosition({static_cast<float>(round * kPerRound + i), 10.0f, 0.0f});
            Text& label = sign.AddComponent<Text>();
            label.SetText("3");
            label.SetWorldPlaced(true);
            if (i % kKeptEvery == 0) {
                kept.push_back(&label);
            } else {
                f.engine.Destroy(sign);
            }
        }
        f.Frames(1);
    }
    // Nothing drew them yet: the list holds at most twice the labels alive at once (those kept
    // and a round's), not every label made.
    EXPECT_LE(f.ui.WorldLabelsListed(), 2 * (kept.size() + kPerRound));
    RecordingPainter p;
    f.ui.Draw(p);
    // IndexOf gives -1 for a widget that was not painted, so starting at -1 with a strict
    // comparison also catches a missing label, not just a wrong order.
    int last = -1;
    for (const Text* label : kept) {
        const int at = p.IndexOf(*label);
        ASSERT_GT(at, last) << "drawn, after the labels made before it";
        last = at;
    }
    // IndexOf finds only a widget's first shape, so a label listed twice would pass the loop
    // above; the total count catches it, along with labels that should be gone.
    int drawn = 0;
    for (const enginetest::PaintedShape& shape : p.shapes) drawn += shape.kind == "text" ? 1 : 0;
    EXPECT_EQ(drawn, static_cast<int>(kept.size()));
}

TEST(UiDraw, WorldLabelsWithoutAProjectionOfTheirOwnGoThroughTheMainCamera) {
    UiFixture f;
    GameObject& eye = f.Make("Camera");
    eye.transform().SetPosition({0, 2, -10});
    eye.transform().SetEulerAngles({10, 20, 0});
    eye.AddComponent<Camera>();
    const std::vector<glm::vec3> points{{0, 0, 0}, {3, 1, 4}, {-6, 2, 12}, {0, 0, -30}};  // the last behind it
    std::vector<Text*> labels;
    for (const glm::vec3& at : points) {
        GameObject& sign = f.Make("Sign");
        sign.transform().SetPosition(at);
        labels.push_back(&sign.AddComponent<Text>());
        labels.back()->SetText("7");
        labels.back()->SetWorldPlaced(true);
    }
    // The renderer's own projection serves as the reference, with no callback set on the
    // interface. The check below makes sure that one point really is out of view, so the unseen
    // branch is exercised.
    const Renderer& renderer = Renderer::Of(f.engine);
    glm::vec2 behind;
    EXPECT_FALSE(renderer.WorldToScreen(points.back(), behind));
    // Drawn where the camera sees them now, after each change, with no frame in between.
    const std::vector<std::function<void()>> changes{
        [] {},
        [&] { eye.transform().SetPosition({1, 3, -12}); },
        [&] { eye.transform().SetEulerAngles({5, -10, 0}); },
        [&] { labels[1]->transform().SetPosition({-2, 0, 6}); },
        [&] { labels[2]->gameObject().SetActive(false); },
        [&] { labels[0]->SetEnabled(false); },
        [&] { labels[0]->SetEnabled(true); },
        [&] { f.input().SetScreenSize(800, 600); },
    };
    // The changes pile up: none is undone unless a later entry does so, as when labels[0] is
    // switched off and on again. The empty first step checks the starting state.
    for (std::size_t step = 0; step < changes.size(); ++step) {
        changes[step]();
        RecordingPainter p;
        f.ui.Draw(p);
        for (std::size_t i = 0; i < labels.size(); ++i) {
            glm::vec2 expected;
            // The projection is asked only for a label that can be drawn, and expected is read
            // only when seen is true; it holds no value otherwise.
            const bool seen = labels[i]->IsActiveAndEnabled() &&
                              renderer.WorldToScreen(labels[i]->transform().Position(), expected);
            const auto* shape = p.First(*labels[i], "text");
            // Checks both directions, a label missing and one drawn that should not be, and stops
            // before the shape is dereferenced below.
            ASSERT_EQ(shape != nullptr, seen) << step << " " << i;
            if (seen) {
                EXPECT_TRUE(Near(shape->corners[0], expected)) << step << " " << i;
            }
        }
    }
}

// A widget's corners on screen are where the whole layout draws it, after every kind of change
// and without a frame in between: placement, scale and turn, a layout group's children, a canvas
// inside a canvas (laid out as part of the outer one), a second canvas, a hidden branch.
TEST(UiLayout, CornersOfOneWidgetAreWhereTheWholeLayoutDrawsIt) {
    UiFixture f;
    GameObject& canvas = f.MakeCanvas();
    GameObject& panel = f.Element(canvas, "Panel", {0.3f, 0.6f}, {500, 300}, {20, -10});
    GameObject& row = f.Element(panel, "Row", {0, 1}, {400, 100});
    row.AddComponent<LayoutGroup>().SetSpacing({10, 0});
    // The vector ends up holding the panel, three cards, the inner canvas's badge and the other
    // canvas's corner, at indices 0 to 5; a failure message prints the step and this index.
    std::vector<Image*> images{&panel.AddComponent<Image>()};
    for (int i = 0; i < 3; ++i) images.push_back(&f.Element(row, "Card", {0.5f, 0.5f}, {50, 80}).AddComponent<Image>());
    GameObject& inner = f.Element(panel, "Inner", {1, 0}, {120, 60});
    inner.AddComponent<Canvas>();
    images.push_back(&f.Element(inner, "Badge", {0.5f, 0.5f}, {30, 30}).AddComponent<Image>());
    GameObject& other = f.MakeCanvas("Other");
    other.GetComponent<Canvas>()->SetSortOrder(-1);
    images.push_back(&f.Element(other, "Corner", {1, 1}, {64, 64}).AddComponent<Image>());

    const std::vector<std::function<void()>> changes{
        [] {},
        [&] { panel.transform().SetLocalScale({1.5f, 0.75f, 1}); },
        [&] { panel.transform().SetLocalEulerAngles({0, 0, 30}); },
        [&] { row.transform().Child(1).gameObject().SetActive(false); },
        [&] { row.GetComponent<RectPlacement>()->SetSize({300, 120}); },
        [&] { inner.transform().SetLocalEulerAngles({0, 0, -45}); },
        [&] { f.input().SetScreenSize(800, 1000); },
        [&] { inner.SetActive(false); },
    };
    // Each step keeps the earlier changes. The panel's uneven scale of 1.5 by 0.75 is still there
    // when the inner canvas turns by -45 degrees, so the badge becomes a skewed shape. That is why
    // all four corners are compared and not just two opposite ones.
    for (std::size_t step = 0; step < changes.size(); ++step) {
        changes[step]();
        RecordingPainter p;
        f.ui.Draw(p);
        for (std::size_t i = 0; i < images.size(); ++i) {
            Corners c{};
            const auto* drawn = p.First(*images[i], "rect");
            // The query must refuse exactly the widgets that the drawing leaves out, such as the
            // hidden card or the badge after its canvas goes inactive.
            ASSERT_EQ(f.ui.ScreenCorners(*images[i], c), drawn != nullptr) << step << " " << i;
            if (!drawn) continue;
            // Painted from the top-left going round; the corners from the bottom-left.
            EXPECT_TRUE(Near(c[3], drawn->corners[0])) << step << " " << i;
            EXPECT_TRUE(Near(c[2], drawn->corners[1])) << step << " " << i;
            EXPECT_TRUE(Near(c[1], drawn->corners[2])) << step << " " << i;
            EXPECT_TRUE(Near(c[0], drawn->corners[3])) << step << " " << i;
        }
    }
}

// The layout is kept from one frame to the next. After every kind of change, with no frame in
// between, what the kept layout draws (each shape's corners, colour and order) and where presses
// land are what a whole layout gives; a change of rects alone, or none, needs no whole layout.
TEST(UiLayout, TheKeptLayoutFollowsEveryKindOfChange) {
    UiFixture f;
    GameObject& holder = f.Make("Holder");  // made first: its canvas draws first among equals
    GameObject& later = f.Make("Later");
    GameObject& other = f.Make("Other", &holder.transform());
    other.AddComponent<Canvas>();
    GameObject& canvas = f.MakeCanvas("Main");
    GameObject& panel = f.Element(canvas, "Panel", {0.3f, 0.6f}, {500, 300}, {20, -10});
    panel.AddComponent<Image>();
    Button& button = f.Element(panel, "Button", {0, 0}, {120, 50}).AddComponent<Button>();
    f.Element(button.gameObject(), "Face", {0.5f, 0.5f}, {100, 40}).AddComponent<Image>();
    GameObject& row = f.Element(panel, "Row", {0, 1}, {400, 100});
    LayoutGroup& group = row.AddComponent<LayoutGroup>();
    group.SetSpacing({10, 0});
    std::vector<GameObject*> cards;
    for (int i = 0; i < 3; ++i) {
        cards.push_back(&f.Element(row, "Card", {0.5f, 0.5f}, {50, 80}));
        // The red channel differs from card to card (0, 0.1, 0.2), so colours mixed up between
        // cards would show in the comparison.
        cards.back()->AddComponent<Image>().SetColor({0.1f * static_cast<float>(i), 0.5f, 0.5f, 1});
    }
    GameObject& inner = f.Element(panel, "Inner", {1, 0}, {120, 60});
    inner.AddComponent<Canvas>();
    f.Element(inner, "Badge", {0.5f, 0.5f}, {30, 30}).AddComponent<Image>();
    Image& corner = f.Element(other, "Corner", {1, 1}, {300, 200}).AddComponent<Image>();
    Text& label = f.Element(panel, "Label", {0.5f, 0.5f}, {200, 40}).AddComponent<Text>();
    label.SetText("label");

    struct Change {
        const char* what;
        std::function<void()> make;
        // True demands that the whole-layout count stays put. False demands nothing of the count;
        // it only means that a whole layout is allowed.
        bool rectsOnly;  // no whole layout is needed
    };
    const std::vector<Change> changes{
        {"nothing", [] {}, true},
        {"scale", [&] { panel.transform().SetLocalScale({1.5f, 0.75f, 1}); }, true},
        {"turn", [&] { panel.transform().SetLocalEulerAngles({0, 0, 30}); }, true},
        {"moved within its parent", [&] { button.gameObject().GetComponent<RectPlacement>()->SetAnchoredPosition({40, 30}); }, true},
        {"a row's size", [&] { row.GetComponent<RectPlacement>()->SetSize({300, 120}); }, true},
        {"a card's size", [&] { cards[0]->GetComponent<RectPlacement>()->SetSize({90, 60}); }, true},
        {"spacing", [&] { group.SetSpacing({30, 5}); }, true},
        {"canvas scaling", [&] { canvas.GetComponent<Canvas>()->SetMatch(1.0f); }, true},
        {"a card hidden", [&] { cards[1]->SetActive(false); }, false},
        {"the card shown", [&] { cards[1]->SetActive(true); }, false},
        {"an image off", [&] { panel.GetComponent<Image>()->SetEnabled(false); }, false},
        {"a bare child in the row", [&] { f.Make("Spacer", &row.transform()); }, false},
        {"an image added", [&] { f.Element(panel, "New", {0, 0}, {60, 60}).AddComponent<Image>(); }, false},
        {"a card moved to the panel", [&] { cards[2]->transform().SetParent(&panel.transform(), false); }, false},
        {"a card destroyed", [&] {
             // The entry in cards must not be used after this, so the changes that touch cards[0]
             // stand earlier in the list. The frame lets the destruction take effect before the
             // drawing.
             f.engine.Destroy(*cards[0]);
             f.Frames(1);
         }, false},
        {"the button off", [&] { button.SetInteractable(false); }, false},
        {"the inner canvas off", [&] { inner.GetComponent<Canvas>()->SetEnabled(false); }, false},
        {"the label placed in the world", [&] { label.SetWorldPlaced(true); }, false},
        {"sort order", [&] { other.GetComponent<Canvas>()->SetSortOrder(1); }, false},
        {"the holder after the main canvas", [&] {
             // Equal sort orders make the hierarchy decide between the two canvases. The query
             // that follows brings the kept layout up to date with this first, so the new parent
             // is the one change left for the drawing to notice.
             other.GetComponent<Canvas>()->SetSortOrder(0);
             f.ui.WidgetAt({10, 10});
             holder.transform().SetParent(&later.transform());
         }, false},
        {"screen", [&] { f.input().SetScreenSize(800, 1000); }, false},
        {"the corner's canvas hidden", [&] { other.SetActive(false); }, false},
    };
    // Samples the screen on a 40-pixel grid, 33 by 26 points, and records the widget hit at each,
    // null included. The grid reaches 1000 in height to cover the taller screen set later, so some
    // points lie off the smaller one.
    auto presses = [&] {
        std::vector<const Widget*> hits;
        for (float x = 0; x <= 1280; x += 40)
            for (float y = 0; y <= 1000; y += 40) hits.push_back(f.ui.WidgetAt({x, y}));
        return hits;
    };
    // Makes the layout that the first change is measured against; without it the "nothing" case
    // would need a whole layout and fail.
    RecordingPainter first;
    f.ui.Draw(first);
    ASSERT_NE(first.First(corner, "rect"), nullptr);
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        // Taken before the change is made, because a change may itself query the layout or run a
        // frame, and a whole layout done there counts too.
        const std::uint64_t wholeBefore = f.ui.Counts().whole;
        change.make();
        RecordingPainter kept;
        f.ui.Draw(kept);
        // Has to be gathered before ForgetLayout, while the kept layout is still the one
        // answering.
        const std::vector<const Widget*> keptPresses = presses();
        if (change.rectsOnly) {
            EXPECT_EQ(f.ui.Counts().whole, wholeBefore);
        }
        // Forces the next drawing to lay out from nothing, which gives the reference result. It
        // also leaves a fresh layout behind, so each change is tested against a correct start and
        // an error cannot carry over into the next case.
        f.ui.ForgetLayout();
        RecordingPainter whole;
        f.ui.Draw(whole);
        EXPECT_EQ(keptPresses, presses());
        // Stops on a mismatch, since the loop below indexes both lists by the same number.
        // Comparing widgets index by index is also what checks the painting order.
        ASSERT_EQ(kept.shapes.size(), whole.shapes.size());
        for (std::size_t i = 0; i < kept.shapes.size(); ++i) {
            const enginetest::PaintedShape& k = kept.shapes[i];
            const enginetest::PaintedShape& w = whole.shapes[i];
            EXPECT_EQ(k.widget, w.widget) << i;
            EXPECT_EQ(k.kind, w.kind) << i;
            EXPECT_EQ(k.color, w.color) << i;
            for (std::size_t c = 0; c < 4; ++c) EXPECT_TRUE(Near(k.corners[c], w.corners[c])) << i << " " << c;
        }
    }
}
