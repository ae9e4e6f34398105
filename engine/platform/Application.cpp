/*
 * Opens a window with a GL context, points the runtime's renderer at it and runs frames until
 * something asks to quit or the frame limit is reached. Open has to succeed before Run does any
 * work; a null window pointer is what marks the application as not open. Each frame drains the SDL
 * events, passes on the drawable size, steps the runtime and swaps the buffers. Events only set
 * flags or notify listeners, and the loop reads the quit flag once they are drained.
 */
#include "engine/platform/Application.h"

#include <SDL.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/Runtime.h"
#include "render/Window.h"

namespace engine {

// The runtime is not owned and must outlive this object, because closing the window still uses its
// renderer.
Application::Application(Runtime& runtime, AppOptions options) : _runtime(&runtime), _options(std::move(options)) {}

Application::~Application() { Close(); }

// Does nothing when no window is open. The listeners run first, while the GL context still exists
// for them to release what they hold.
void Application::Close() {
    if (!_window) return;
    for (auto& listener : _closeListeners) listener();
    // The GL objects go with the context: the renderer must not touch them afterwards.
    _runtime->GetRenderer().UseNull();
    _window.reset();
}

bool Application::Open(std::string& error) {
    // Opening again succeeds without calling the window listeners a second time.
    if (_window) return true;
    WindowOptions wo;
    wo.title = "Velmarsh";
    wo.width = _options.width;
    wo.height = _options.height;
    wo.resizable = true;
    wo.vsync = _options.frames == 0;
    wo.multisamples = _options.multisamples;
    wo.hidden = true;  // until its first real frame (Run)
    _window = Window::Open(wo, error);
    if (!_window) return false;
    std::string glError;
    if (!_runtime->GetRenderer().UseGl(glError)) {
        error = "cannot draw with this GL context: " + glError;
        // Dropping the window keeps IsOpen false and lets Open be tried again. No listener has
        // heard of this window yet, so the close listeners are not called.
        _window.reset();
        return false;
    }
    // Done before the listeners run, so that they find the renderer and the input with the real
    // size.
    UpdateSizes();
    for (auto& listener : _windowListeners) listener(_window->SdlWindow(), _window->GlContext());
    return true;
}

void Application::AddEventListener(std::function<void(const void*)> listener) {
    // An empty function is dropped here, since calling one later would throw.
    if (listener) _eventListeners.push_back(std::move(listener));
}

void Application::AddWindowListener(std::function<void(void*, void*)> listener) {
    if (!listener) return;
    // Called before the move below, which would leave this parameter without its target.
    if (_window) listener(_window->SdlWindow(), _window->GlContext());
    _windowListeners.push_back(std::move(listener));
}

void Application::AddCloseListener(std::function<void()> listener) {
    if (listener) _closeListeners.push_back(std::move(listener));
}

void Application::AddFocusListener(std::function<void(bool)> listener) {
    if (listener) _focusListeners.push_back(std::move(listener));
}

void Application::SetPaused(bool paused) {
    // Going to the background can bring two SDL events in a row; the listeners hear of it once.
    if (_paused == paused) return;
    _paused = paused;
    for (auto& listener : _focusListeners) listener(paused);
}

void Application::ShowWindow() {
    // Set before showing, because the notice is read by a later PumpEvents. That one notice is
    // swallowed there and so cannot lift a pause; later ones do.
    _ownShowPending = true;
    _window->Show();
}

void Application::UpdateSizes() {
    int w = 0, h = 0;
    // In pixels, which can differ from the window's size on high-density displays. It is asked for
    // every frame, so resize events need no case of their own.
    _window->DrawableSize(w, h);
    _runtime->GetRenderer().SetDrawableSize(w, h);
    _runtime->GetInput().SetScreenSize(w, h);
}

void Application::PumpEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        for (auto& listener : _eventListeners) listener(&event);
        switch (event.type) {
            case SDL_QUIT: _quit = true; break;
            case SDL_APP_WILLENTERBACKGROUND:
            case SDL_APP_DIDENTERBACKGROUND: SetPaused(true); break;
            case SDL_APP_DIDENTERFOREGROUND: SetPaused(false); break;
            case SDL_WINDOWEVENT:
                switch (event.window.event) {
                    case SDL_WINDOWEVENT_MINIMIZED:
                    case SDL_WINDOWEVENT_HIDDEN: SetPaused(true); break;
                    case SDL_WINDOWEVENT_SHOWN:
                        if (_ownShowPending) {
                            _ownShowPending = false;
                            break;
                        }
                        SetPaused(false);
                        break;
                    case SDL_WINDOWEVENT_RESTORED:
                    case SDL_WINDOWEVENT_MAXIMIZED: SetPaused(false); break;
                    case SDL_WINDOWEVENT_CLOSE: _quit = true; break;
                    default: break;
                }
                break;
            default: break;
        }
    }
}

int Application::Run() {
    if (!_window) {
        _runtime->GetEngine().GetLog().Warning("The application cannot run: its window is not open");
        return 1;
    }
    const Uint64 frequency = SDL_GetPerformanceFrequency();
    Uint64 previous = SDL_GetPerformanceCounter();
    int exitCode = 0;
    bool last = false;
    while (!last) {
        const Uint64 frameStart = SDL_GetPerformanceCounter();
        PumpEvents();
        UpdateSizes();
        // _frames counts finished frames, so the one about to run is _frames + 1: with --frames 3
        // this turns true when _frames is 2. A quit request still lets this frame run in full,
        // which gives the screenshot its picture.
        last = _quit || _runtime->GetEngine().QuitRequested() ||
               (_options.frames > 0 && _frames + 1 >= static_cast<std::uint64_t>(_options.frames));

        const int target = _runtime->GetEngine().GetTime().TargetFrameRate();
        float dt = static_cast<float>(static_cast<double>(frameStart - previous) / static_cast<double>(frequency));
        // The first frame has no earlier one to measure from, and the counter may not have
        // advanced; both get a nominal time instead, 1/60 s without a target rate. The step is
        // therefore always given a positive time.
        if (_frames == 0 || !(dt > 0.0f)) dt = 1.0f / static_cast<float>(target > 0 ? target : 60);
        previous = frameStart;

        _runtime->Step(dt);
        ++_frames;
        // Taken before the swap, after which the back buffer's contents are undefined. A failure
        // changes only the exit code.
        if (last && !_options.screenshot.empty() && !_runtime->GetRenderer().SaveScreenshot(_options.screenshot))
            exitCode = 1;
        if (!_window->IsShown() && (_runtime->GetRenderer().LastFrameStats().fromCamera ||
                                    _frames >= kFramesBeforeShowing || last))
            ShowWindow();
        _window->Swap();

        if (target > 0 && !last) {
            const double budget = 1.0 / static_cast<double>(target);
            const double spent =
                static_cast<double>(SDL_GetPerformanceCounter() - frameStart) / static_cast<double>(frequency);
            // The cast drops the fraction of a millisecond: at 60 frames per second, with 10 ms
            // spent, 6.67 ms are left and 6 are asked for. The wait counts towards the next
            // frame's dt, which runs from one frame's start to the next.
            if (spent < budget) SDL_Delay(static_cast<Uint32>((budget - spent) * 1000.0));
        }
    }
    return exitCode;
}

}  // namespace engine
