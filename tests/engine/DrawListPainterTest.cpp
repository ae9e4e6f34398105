// The window's painter, driven through a CPU-only ImGui context (no GL, no window).
#include <gtest/gtest.h>
#include <imgui/imgui.h>

#include <algorithm>
#include <cfloat>

#include "engine/ui/Text.h"
#include "ui/DrawListPainter.h"

using namespace engine;

namespace {

constexpr float kW = 800.0f;
constexpr float kH = 600.0f;

struct ImGuiFrame : ::testing::Test {
    ImGuiFrame() {
        context = ImGui::CreateContext();
        ImGuiIO& io = ImGui::GetIO();
        // A null name keeps ImGui from reading or writing its settings file, so no layout state
        // carries over between runs.
        io.IniFilename = nullptr;
        io.DisplaySize = ImVec2(kW, kH);
        io.DeltaTime = 1.0f / 60.0f;
        ImGui::GetStyle().AntiAliasedFill = false;  // exact corners, no fringe
        // The default font is 13 pixels high; with the 26 pixel one below it gives the font choice
        // test two clearly different sizes.
        small = io.Fonts->AddFontDefault();
        ImFontConfig big;
        big.SizePixels = 26.0f;
        large = io.Fonts->AddFontDefault(&big);
        unsigned char* pixels = nullptr;
        int w = 0, h = 0;
        // Called for its side effect: it builds the font atlas, which has to exist before
        // NewFrame. The returned pixels are not used.
        io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
        ImGui::NewFrame();
        list = ImGui::GetBackgroundDrawList();
    }
    // Closes the frame the constructor opened, without rendering it. The fonts and the draw list
    // belong to the context, so their pointers die with it.
    ~ImGuiFrame() override {
        ImGui::EndFrame();
        ImGui::DestroyContext(context);
    }

    // The bounding box of the vertices from index first on.
    ImVec4 Bounds(int first = 0) const {
        // Starts inverted, so the first vertex sets all four sides. With no vertices from first
        // on, the inverted box is returned as it is.
        ImVec4 b(FLT_MAX, FLT_MAX, -FLT_MAX, -FLT_MAX);
        for (int i = first; i < list->VtxBuffer.Size; ++i) {
            const ImVec2 p = list->VtxBuffer[i].pos;
            b = ImVec4(std::min(b.x, p.x), std::min(b.y, p.y), std::max(b.z, p.x), std::max(b.w, p.y));
        }
        return b;
    }

    // Local paint coordinates (y down) equal ImGui's pixels under this map: a flip to the
    // screen's y-up, which the painter flips back.
    static UiAffine Plain() { return UiAffine::Translation({0.0f, kH}) * UiAffine::Scale({1.0f, -1.0f}); }

    ImGuiContext* context;
    ImFont* small;
    ImFont* large;
    ImDrawList* list;
    Text owner;  // any component, to name the element
};

}  // namespace

TEST_F(ImGuiFrame, ElementsAreCarriedToTheScreenWithYDown) {
    DrawListPainter painter(*list, {small}, {kW, kH}, nullptr);
    // Scaled by 2 about the screen origin (y up): local (0,0) lands at (100, 200) on screen.
    painter.BeginElement(owner, UiAffine::Translation({100, 200}) * UiAffine::Scale({2, 2}));
    painter.FillRect({{0, 0}, {10, 20}}, {1, 0, 0, 1}, 0.0f);
    painter.EndElement();
    // The far corner (10, 20) goes to (120, 240) with y up, which is 600 - 240 = 360 in ImGui's
    // y-down pixels, so the box spans y 360 to 400.
    const ImVec4 b = Bounds();
    EXPECT_FLOAT_EQ(b.x, 100.0f);
    EXPECT_FLOAT_EQ(b.z, 120.0f);
    EXPECT_FLOAT_EQ(b.y, kH - 240.0f);
    EXPECT_FLOAT_EQ(b.w, kH - 200.0f);

    // A quarter turn: local x runs up the screen.
    const int first = list->VtxBuffer.Size;
    // glm takes columns: local x maps to (0, 1) and local y to (-1, 0). The corner (10, 20)
    // becomes (-20, 10), and with the offset (380, 310).
    const glm::mat2 quarter(0.0f, 1.0f, -1.0f, 0.0f);
    painter.BeginElement(owner, UiAffine{quarter, {400, 300}});
    painter.FillRect({{0, 0}, {10, 20}}, {1, 1, 1, 1}, 0.0f);
    painter.EndElement();
    // Counting from first leaves the earlier rectangle out of the box.
    const ImVec4 r = Bounds(first);
    EXPECT_NEAR(r.x, 380.0f, 1e-4f);
    EXPECT_NEAR(r.z, 400.0f, 1e-4f);
    EXPECT_NEAR(r.y, kH - 310.0f, 1e-4f);
    EXPECT_NEAR(r.w, kH - 300.0f, 1e-4f);

    painter.Finish();
    // No clipping was asked for, so the commands must keep the whole screen as their clip
    // rectangle, stored as left, top, right, bottom.
    for (const ImDrawCmd& cmd : list->CmdBuffer) {
        EXPECT_EQ(cmd.ClipRect.x, 0.0f);
        EXPECT_EQ(cmd.ClipRect.z, kW);
        EXPECT_EQ(cmd.ClipRect.w, kH);
    }
}

TEST_F(ImGuiFrame, TextIsAlignedInItsRectLineByLine) {
    DrawListPainter painter(*list, {small}, {kW, kH}, nullptr);
    TextStyle style;
    style.size = 13.0f;
    const UiRect rect{{100, 100}, {300, 200}};
    // Captures style by reference, so a change made between calls, such as turning wrap on below,
    // applies to the later ones. Only the glyphs of the current call are measured.
    auto draw = [&](TextAlign a, TextVAlign v, const char* text) {
        const int first = list->VtxBuffer.Size;
        style.align = a;
        style.verticalAlign = v;
        painter.BeginElement(owner, Plain());
        painter.Text(rect, text, style);
        painter.EndElement();
        return Bounds(first);
    };
    const ImVec4 left = draw(TextAlign::Left, TextVAlign::Top, "Runs: 0");
    EXPECT_NEAR(left.x, 100.0f, 2.0f);
    // Vertices bound the visible glyphs, not the line box, hence a looser tolerance vertically
    // than horizontally.
    EXPECT_NEAR(left.y, 100.0f, 4.0f);
    const ImVec4 right = draw(TextAlign::Right, TextVAlign::Bottom, "Runs: 0");
    EXPECT_NEAR(right.z, 300.0f, 2.0f);
    EXPECT_NEAR(right.w, 200.0f, 4.0f);
    const ImVec4 centre = draw(TextAlign::Center, TextVAlign::Middle, "Runs: 0");
    EXPECT_NEAR((centre.x + centre.z) * 0.5f, 200.0f, 2.0f);
    EXPECT_NEAR((centre.y + centre.w) * 0.5f, 150.0f, 4.0f);
    // Alignment may only shift the text; its width has to stay the same.
    EXPECT_NEAR(centre.z - centre.x, left.z - left.x, 0.01f);

    // Two lines, each centred on its own.
    const ImVec4 two = draw(TextAlign::Center, TextVAlign::Top, "Play\nRuns: 10");
    EXPECT_GT(two.w - two.y, 13.0f);
    // If the shorter line started at the left edge instead of being centred, it would pull the
    // middle of the joint box away from 200.
    EXPECT_NEAR((two.x + two.z) * 0.5f, 200.0f, 2.0f);

    // Wrapping at the rect's width.
    style.wrap = true;
    const ImVec4 wrapped =
        draw(TextAlign::Left, TextVAlign::Top, "one two three four five six seven eight nine ten");
    // One pixel of slack past the right edge at 300; the height check after it proves that more
    // than one line came out.
    EXPECT_LE(wrapped.z, 301.0f);
    EXPECT_GT(wrapped.w - wrapped.y, 13.0f * 1.5f);
}

TEST_F(ImGuiFrame, PicturesUseTheirTextureOrFallBackToTheColour) {
    int fake = 0;
    // The address of fake serves only as a recognisable texture handle; the test compares it and
    // does not read through it.
    DrawListPainter painter(*list, {small}, {kW, kH}, [&fake](const std::string& path) -> void* {
        return path == "icon.png" ? &fake : nullptr;
    });
    painter.BeginElement(owner, Plain());
    painter.Picture({{0, 0}, {10, 10}}, "missing.png", {1, 0, 0, 1});
    painter.Picture({{0, 0}, {10, 10}}, "icon.png", {1, 1, 1, 1});
    painter.EndElement();
    painter.Finish();
    // Empty commands are not counted, since a draw list can hold a command with a texture but no
    // elements.
    const bool usesTexture =
        std::any_of(list->CmdBuffer.begin(), list->CmdBuffer.end(),
                    [&](const ImDrawCmd& c) { return c.TextureId == &fake && c.ElemCount > 0; });
    EXPECT_TRUE(usesTexture);
    // Both pictures are drawn, the missing one as a plain rectangle. Each takes four vertices
    // because anti-aliased fill is off.
    EXPECT_EQ(list->VtxBuffer.Size, 8);  // two quads
}

TEST_F(ImGuiFrame, TextPicksTheFontNearestItsSizeOnScreen) {
    DrawListPainter painter(*list, {small, large}, {kW, kH}, nullptr);
    EXPECT_EQ(painter.FontFor(10.0f), small);
    // 20 is 6 away from the 26 pixel font and 7 away from the 13 pixel one, so the larger wins;
    // sizes beyond both also take the larger.
    EXPECT_EQ(painter.FontFor(20.0f), large);
    EXPECT_EQ(painter.FontFor(200.0f), large);
    DrawListPainter none(*list, {}, {kW, kH}, nullptr);
    none.BeginElement(owner, Plain());
    none.Text({{0, 0}, {10, 10}}, "x", TextStyle{});  // no fonts: nothing drawn, nothing breaks
    none.EndElement();
}
