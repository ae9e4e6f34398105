#pragma once
// The application window with its OpenGL 3.3 core context (SDL2). The SDL types stay in
// Window.cpp: the handles are handed out as opaque pointers (SDL_Window*, SDL_GLContext).

#ifndef VELMARSH_ENGINE_INTERNAL
#error "an engine-internal header: only the engine and its own tests include it"
#endif

#include <memory>
#include <string>

#include "engine/render/Renderer.h"

namespace engine {

struct WindowOptions {
    std::string title = "Velmarsh";
    int width = 1280;
    int height = 720;
    // The smallest size the window can be resized to: the smallest screen the interface is laid
    // out for, or the size it opens at if that is smaller still.
    int minWidth = 800;
    int minHeight = 450;
    bool resizable = true;
    bool hidden = false;  // tests and benchmarks
    bool vsync = true;
    // Samples per pixel for smooth edges (0 or 1: none; kAutoSamples: DefaultSamples for the
    // size it opens at, kept when it is resized); without support, none.
    int multisamples = kAutoSamples;
};

class Window {
public:
    // Opens a window and makes its GL context current. Null, with a one-line reason in
    // error, when there is no display or no suitable GL context.
    static std::unique_ptr<Window> Open(const WindowOptions& options, std::string& error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    void* SdlWindow() const { return _window; }
    void* GlContext() const { return _context; }
    // The drawable size in pixels (may differ from the window size on high-density screens).
    void DrawableSize(int& width, int& height) const;
    // Swap interval 1 (true) or 0; false when the driver refuses.
    bool SetVsync(bool on);
    // Shows the frame drawn, then waits until the driver has finished the frame before it:
    // at most kFramesInFlight frames are queued. A driver that never waits (Mesa's software
    // rasteriser) would otherwise take frame after frame, holding the memory of each and
    // showing input later and later.
    void Swap();
    static constexpr int kFramesInFlight = 2;
    void SetTitle(const std::string& title);
    // Samples per pixel of the drawable as the driver made it (0: none).
    int Samples() const;
    // Shows a window opened hidden; nothing when it shows already.
    void Show();
    bool IsShown() const;
    // The SDL video driver in use ("x11", "wayland", "offscreen"...).
    std::string DriverName() const;

private:
    Window() = default;
    void ReleaseFences();

    void* _window = nullptr;
    void* _context = nullptr;
    // GL fences (GLsync) set after the last swaps, oldest first at _nextFence.
    void* _fences[kFramesInFlight] = {};
    int _nextFence = 0;
};

}  // namespace engine
