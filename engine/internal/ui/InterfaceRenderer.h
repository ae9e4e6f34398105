#pragma once
// The window side of the interface: ImGui's context and OpenGL 3 backend, the font atlas (one
// face at a few sizes) and the textures of pictures, made the first time each is drawn.
// Only the interface system uses it, and only with a window; it needs the GL context current.

#ifndef VELMARSH_ENGINE_INTERNAL
#error "an engine-internal header: only the engine and its own tests include it"
#endif

#include <memory>
#include <string>

namespace engine {

class InterfaceSystem;
class Log;

class InterfaceRenderer {
public:
    explicit InterfaceRenderer(Log& log);
    ~InterfaceRenderer();
    InterfaceRenderer(const InterfaceRenderer&) = delete;
    InterfaceRenderer& operator=(const InterfaceRenderer&) = delete;

    // False (with a warning) if ImGui's GL backend cannot start. A font file that cannot be
    // read is reported and ImGui's built-in font is used instead.
    bool Init(void* sdlWindow, const std::string& fontPath);
    // Frees the GL objects and the ImGui context (GL context current). Safe to repeat.
    void Shutdown();
    // Draws every visible widget over the framebuffer's contents.
    void DrawFrame(InterfaceSystem& ui, int width, int height, float deltaTime);

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

}  // namespace engine
