/*
 * Draws interface elements into an ImGui draw list. Shapes and text are added in the element's
 * local coordinates, and EndElement then transforms the vertices added since BeginElement, so
 * rotation and scale affect them all alike. The constructor pushes a clip rect that Finish pops,
 * so drawing must happen before Finish.
 */
#include "ui/DrawListPainter.h"

#include <imgui.h>

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace engine {

namespace {

ImU32 Pack(const glm::vec4& c) {
    // Adding 0.5 rounds to nearest instead of truncating: 0.5 becomes 128.
    auto byte = [](float v) { return static_cast<ImU32>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    return IM_COL32(byte(c.r), byte(c.g), byte(c.b), byte(c.a));
}

ImVec2 V(glm::vec2 p) {
    return ImVec2(p.x, p.y);
}

// Culling in ImGui happens in the coordinates things are drawn in, which here are local ones;
// a vast clip rect keeps it from dropping anything. Finish puts the screen's clip back.
constexpr float kVast = 1.0e7f;

struct Line {
    const char* begin;
    const char* end;
};

int Utf8Length(const char* p, const char* end) {
    const unsigned char c = static_cast<unsigned char>(*p);
    // The lead byte gives the length: 0xE2 shifted right by 4 is 0xE, so 3 bytes. A stray
    // continuation byte counts as 1.
    int n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
    return static_cast<int>(std::min<std::ptrdiff_t>(n, end - p));
}

}  // namespace

DrawListPainter::DrawListPainter(ImDrawList& list, std::vector<ImFont*> fonts, glm::vec2 screenSize,
                           PictureLookup pictures)
    : _list(&list), _fonts(std::move(fonts)), _screen(screenSize), _pictures(std::move(pictures)) {
    // The final false replaces the current clip instead of intersecting with it, which would
    // shrink the vast rect again.
    _list->PushClipRect(ImVec2(-kVast, -kVast), ImVec2(kVast, kVast), false);
}

DrawListPainter::~DrawListPainter() {
    Finish();
}

void DrawListPainter::Finish() {
    if (_finished) return;
    _finished = true;
    _list->PopClipRect();
    // This covers every command in the list, including those recorded before this painter was
    // made.
    for (ImDrawCmd& cmd : _list->CmdBuffer) cmd.ClipRect = ImVec4(0.0f, 0.0f, _screen.x, _screen.y);
}

void DrawListPainter::BeginElement(const Component&, const UiAffine& toScreen) {
    // Screen y runs upward here but downward in ImGui: on a 720 high screen, y 700 becomes 20.
    const UiAffine flip = UiAffine::Translation({0.0f, _screen.y}) * UiAffine::Scale({1.0f, -1.0f});
    _toImGui = flip * toScreen;
    _lengthScale = toScreen.LengthScale();
    _vertexStart = _list->VtxBuffer.Size;
}

void DrawListPainter::EndElement() {
    for (int i = _vertexStart; i < _list->VtxBuffer.Size; ++i) {
        ImDrawVert& v = _list->VtxBuffer[i];
        const glm::vec2 p = _toImGui.Apply({v.pos.x, v.pos.y});
        v.pos = ImVec2(p.x, p.y);
    }
    // Moving the start forward keeps a repeated EndElement from transforming the same vertices
    // twice.
    _vertexStart = _list->VtxBuffer.Size;
}

void DrawListPainter::FillRect(const UiRect& rect, const glm::vec4& color, float rounding) {
    _list->AddRectFilled(V(rect.min), V(rect.max), Pack(color), rounding);
}

void DrawListPainter::Picture(const UiRect& rect, const std::string& path, const glm::vec4& color) {
    void* texture = _pictures ? _pictures(path) : nullptr;
    if (!texture) {
        FillRect(rect, color, 0.0f);
        return;
    }
    _list->AddImage(texture, V(rect.min), V(rect.max), ImVec2(0.0f, 0.0f), ImVec2(1.0f, 1.0f), Pack(color));
}

void DrawListPainter::FillCircle(glm::vec2 center, float radius, const glm::vec4& color) {
    if (radius > 0.0f) _list->AddCircleFilled(V(center), radius, Pack(color), 0);
}

void DrawListPainter::Ring(glm::vec2 center, float radius, float thickness, const glm::vec4& color) {
    if (radius > 0.0f && thickness > 0.0f) _list->AddCircle(V(center), radius, Pack(color), 0, thickness);
}

ImFont* DrawListPainter::FontFor(float pixelSize) const {
    if (_fonts.empty()) return nullptr;
    // Takes the first font of at least 90% of the wanted size, so the list must run from small to
    // large. With 16, 32 and 64, a request for 34 gets 32, and 100 falls back to 64.
    for (ImFont* f : _fonts)
        if (f->FontSize >= pixelSize * 0.9f) return f;
    return _fonts.back();
}

void DrawListPainter::Text(const UiRect& rect, std::string_view text, const TextStyle& style) {
    // The font is chosen for its size on screen, but drawn at the local size, because EndElement
    // scales the glyphs afterwards.
    ImFont* font = FontFor(style.size * _lengthScale);
    if (!font || text.empty() || style.size <= 0.0f) return;
    const float size = style.size;
    const float width = rect.Width();

    std::vector<Line> lines;
    const char* p = text.data();
    const char* const end = p + text.size();
    for (;;) {
        const char* nl = std::find(p, end, '\n');
        if (!style.wrap || width <= 0.0f) {
            lines.push_back({p, nl});
        } else {
            const char* s = p;
            // The body runs at least once, so a blank line between two newlines still takes up its
            // height.
            do {
                const char* brk = font->CalcWordWrapPositionA(size / font->FontSize, s, nl, width);
                // When not even one character fits the width, one whole character is taken anyway;
                // otherwise s would not advance and the loop would never end.
                if (brk <= s) brk = s + Utf8Length(s, nl);
                // Blanks around a break are dropped so that they don't shift centred or
                // right-aligned lines.
                const char* lineEnd = brk;
                while (lineEnd > s && (lineEnd[-1] == ' ' || lineEnd[-1] == '\t')) --lineEnd;
                lines.push_back({s, lineEnd});
                s = brk;
                while (s < nl && (*s == ' ' || *s == '\t')) ++s;
            } while (s < nl);
        }
        if (nl == end) break;
        p = nl + 1;
    }

    // Lines are exactly size apart. Three lines of size 20 in a rect from 0 to 100 total 60, so
    // Middle starts at 20 and Bottom at 40.
    const float total = size * static_cast<float>(lines.size());
    float y = rect.min.y;
    if (style.verticalAlign == TextVAlign::Middle) y = rect.Center().y - total * 0.5f;
    if (style.verticalAlign == TextVAlign::Bottom) y = rect.max.y - total;
    const ImU32 color = Pack(style.color);
    for (const Line& line : lines) {
        const float w = font->CalcTextSizeA(size, FLT_MAX, 0.0f, line.begin, line.end).x;
        float x = rect.min.x;
        if (style.align == TextAlign::Center) x = rect.Center().x - w * 0.5f;
        if (style.align == TextAlign::Right) x = rect.max.x - w;
        if (line.end > line.begin) _list->AddText(font, size, ImVec2(x, y), color, line.begin, line.end);
        y += size;
    }
}

}  // namespace engine
