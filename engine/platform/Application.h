#pragma once
// The application: opens the window and the GL renderer, then runs frames.
//
// Each frame: every pending SDL event goes to the event listeners (in order) and is read for
// quitting, resizing and minimising; the drawable size goes to the renderer and to the
// input's screen size; runtime.Step(real frame time) runs (the renderer's render hook draws,
// then whatever draws after it); with --screenshot on the last frame the picture is written;
// the buffers are swapped, which waits for the driver to finish the frame before the last (at
// most two frames queued, see Window::Swap); the loop then waits for the engine's target frame
// rate, if any (with --frames there is no vsync).
//
// The window opens hidden and shows with the first frame drawn from a camera, just before that
// frame is swapped in: frames without one (a start-up scene's, before the first real scene
// loads) would show only the clear colour. Where no camera ever draws, the window shows with
// frame kFramesBeforeShowing, or with the last frame. Showing it is no return from the
// background: focus listeners hear nothing of it.
//
// Minimising the window (or the system sending the app to the background) is a background
// notice: focus listeners get true; restoring it gives false. Only changes are reported.
//
// The SDL and GL handles are opaque pointers here (SDL_Event*, SDL_Window*, SDL_GLContext).

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/AppOptions.h"

namespace engine {

class Runtime;
class Window;

class Application {
public:
    Application(Runtime& runtime, AppOptions options);
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // Opens the window ("Velmarsh", resizable, the options' size) and switches the engine's
    // renderer to GL. False with a one-line reason in error (no display, no GL context).
    bool Open(std::string& error);
    bool IsOpen() const { return _window != nullptr; }

    // Runs frames until the window is closed, the engine asks to quit or --frames frames
    // have run. Returns the exit code: 0, or 1 when not open or the screenshot failed.
    int Run();
    std::uint64_t FramesRun() const { return _frames; }

    // Every SDL event (a const SDL_Event*), before the frame that sees it.
    void AddEventListener(std::function<void(const void* sdlEvent)> listener);
    // Once the window and its GL context exist (called at once if they already do).
    void AddWindowListener(std::function<void(void* sdlWindow, void* glContext)> listener);
    // Just before the window and its GL context go (to release GL resources).
    void AddCloseListener(std::function<void()> listener);
    // Background notices: true when the window is minimised / the app goes to the
    // background, false when it comes back.
    void AddFocusListener(std::function<void(bool paused)> listener);
    bool IsPaused() const { return _paused; }

    Window* GetWindow() const { return _window.get(); }
    static constexpr std::uint64_t kFramesBeforeShowing = 30;
    void RequestQuit() { _quit = true; }

private:
    void PumpEvents();
    void SetPaused(bool paused);
    void UpdateSizes();
    void Close();
    void ShowWindow();

    Runtime* _runtime;
    AppOptions _options;
    std::unique_ptr<Window> _window;
    std::vector<std::function<void(const void*)>> _eventListeners;
    std::vector<std::function<void(void*, void*)>> _windowListeners;
    std::vector<std::function<void()>> _closeListeners;
    std::vector<std::function<void(bool)>> _focusListeners;
    std::uint64_t _frames = 0;
    bool _paused = false;
    bool _quit = false;
    // Set when the window is shown, until SDL's notice of it has come by.
    bool _ownShowPending = false;
};

}  // namespace engine
