#pragma once
// Paints the interface into an ImGui draw list: each element is drawn in its local coordinates
// and its vertices are then carried to the screen by the element's map (so scale and rotation
// apply to shapes, pictures and text alike), with y turned down as ImGui wants it.
// Used by the window's interface renderer; a test can drive it with a CPU-only ImGui context.

#ifndef VELMARSH_ENGINE_INTERNAL
#error "an engine-internal header: only the engine and its own tests include it"
#endif

#include <functional>
#include <string>
#include <vector>

#include "engine/ui/UiPainter.h"

struct ImDrawList;
struct ImFont;

namespace engine {

class DrawListPainter : public UiPainter {
public:
    // The texture (an ImTextureID) of a picture file, or null when it cannot be shown.
    using PictureLookup = std::function<void*(const std::string& path)>;

    // fonts: the same face at a few sizes, smallest first; text picks the one nearest its size on
    // screen. The painter draws until Finish.
    DrawListPainter(ImDrawList& list, std::vector<ImFont*> fonts, glm::vec2 screenSize, PictureLookup pictures);
    ~DrawListPainter() override;
    DrawListPainter(const DrawListPainter&) = delete;
    DrawListPainter& operator=(const DrawListPainter&) = delete;

    void BeginElement(const Component& widget, const UiAffine& toScreen) override;
    void EndElement() override;
    void FillRect(const UiRect& rect, const glm::vec4& color, float rounding) override;
    void Picture(const UiRect& rect, const std::string& path, const glm::vec4& color) override;
    void FillCircle(glm::vec2 center, float radius, const glm::vec4& color) override;
    void Ring(glm::vec2 center, float radius, float thickness, const glm::vec4& color) override;
    void Text(const UiRect& rect, std::string_view text, const TextStyle& style) override;

    // Ends drawing: every draw command is clipped to the screen.
    void Finish();

    // The font a text of this height on screen (pixels) uses.
    ImFont* FontFor(float pixelSize) const;

private:
    ImDrawList* _list;
    std::vector<ImFont*> _fonts;
    glm::vec2 _screen;
    PictureLookup _pictures;
    UiAffine _toImGui;  // local -> ImGui pixels (y down)
    float _lengthScale = 1.0f;
    int _vertexStart = 0;
    bool _finished = false;
};

}  // namespace engine
