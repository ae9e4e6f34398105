#pragma once
// What the renderer draws with. Internal to engine/render: no GL types appear here.

#ifndef VELMARSH_ENGINE_INTERNAL
#error "an engine-internal header: only the engine and its own tests include it"
#endif

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

struct DrawList;

class RenderBackend {
public:
    virtual ~RenderBackend() = default;
    virtual bool IsGl() const = 0;
    // Draws list into the drawable of width x height.
    virtual void Draw(const DrawList& list, int width, int height) = 0;
    // Draws list into the rect (x, y, width, height; pixels from the bottom-left) of the
    // drawable over what is there, clearing only the depth inside the rect.
    virtual void DrawOver(const DrawList& list, int x, int y, int width, int height) = 0;
    // Reads the drawable back, rows top to bottom, RGBA.
    virtual bool ReadPixels(int width, int height, std::vector<std::uint8_t>& rgba) = 0;
    // Draws list into an off-screen picture and reads it back, rows top to bottom, RGBA.
    virtual bool DrawToPixels(const DrawList& list, int width, int height, std::vector<std::uint8_t>& rgba) = 0;
    virtual void Finish() {}
};

// The backend that draws nothing.
std::unique_ptr<RenderBackend> MakeNullBackend();
// The GL backend on the current context; null (with error set) when it cannot work.
std::unique_ptr<RenderBackend> MakeGlBackend(std::string& error);

}  // namespace engine
