#include "render/Window.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cstdlib>

#if defined(__SANITIZE_ADDRESS__)
#include <dlfcn.h>
#include <link.h>

#include <string>
#include <string_view>
#include <vector>
#endif

namespace engine {

namespace {

// A frame the driver has not finished within this time is left to finish on its own: a
// stalled driver must not stall the loop for ever.
constexpr GLuint64 kFenceWaitNanoseconds = 1'000'000'000;

bool EnvSet(const char* name) {
    const char* v = std::getenv(name);
    return v != nullptr && v[0] != '\0';
}

// On a Linux desktop, SDL falls back to its off-screen driver when no display server is
// reachable; without an explicit SDL_VIDEODRIVER that means there is no display.
bool NoDisplay() {
#if defined(__linux__) && !defined(__ANDROID__)
    return !EnvSet("SDL_VIDEODRIVER") && !EnvSet("DISPLAY") && !EnvSet("WAYLAND_DISPLAY");
#else
    return false;
#endif
}

// In the sanitizer build, the GL driver that the context loaded stays mapped until the process
// ends. Unloaded at exit (SDL ends EGL, which closes the driver), the driver's own allocations
// would be reported by the leak check from a module it cannot name, beside ours; kept, they come
// from the driver by name, which the leak suppressions (lsan.supp, beside the presets) can say.
void KeepGlDriverLoaded() {
#if defined(__SANITIZE_ADDRESS__)
    std::vector<std::string> drivers;
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void* found) {
            const std::string_view name = info->dlpi_name != nullptr ? info->dlpi_name : "";
            constexpr auto npos = std::string_view::npos;
            if (name.find("/dri/") != npos || name.find("libgallium") != npos)
                static_cast<std::vector<std::string>*>(found)->emplace_back(name);
            return 0;
        },
        &drivers);
    // Already loaded, so this only marks each to be kept; its handle is never closed.
    for (const std::string& driver : drivers) dlopen(driver.c_str(), RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
#endif
}

}  // namespace

std::unique_ptr<Window> Window::Open(const WindowOptions& options, std::string& error) {
    if (NoDisplay()) {
        error = "no display available (DISPLAY is not set; use SDL_VIDEODRIVER=offscreen to render without one)";
        return nullptr;
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = std::string("no display available: ") + SDL_GetError();
        return nullptr;
    }
    auto fail = [&](const std::string& what) {
        error = what + ": " + SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return nullptr;
    };
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver && std::string(driver) == "dummy") {
        error = "no display available: the dummy video driver has no GL";
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return nullptr;
    }

    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);

    // No high-density drawable: window, drawable and pointer coordinates stay the same pixels.
    Uint32 flags = SDL_WINDOW_OPENGL;
    if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
    flags |= options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    const int w = options.width > 0 ? options.width : 1280;
    const int h = options.height > 0 ? options.height : 720;

    // Smooth edges where the driver offers them; plain otherwise (the fallback below).
    const int asked = options.multisamples == kAutoSamples ? DefaultSamples(w, h) : options.multisamples;
    const int samples = asked > 1 ? std::min(asked, 16) : 0;
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 0 ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples);
    SDL_Window* window =
        SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
    SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
    if (!context) {
        if (window) SDL_DestroyWindow(window);
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, 0);
        window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
        if (!window) return fail("cannot open the window");
        context = SDL_GL_CreateContext(window);
        if (!context) {
            SDL_DestroyWindow(window);
            return fail("cannot create an OpenGL 3.3 core context");
        }
    }
    if (SDL_GL_MakeCurrent(window, context) != 0) {
        SDL_GL_DeleteContext(context);
        SDL_DestroyWindow(window);
        return fail("cannot use the OpenGL context");
    }
    KeepGlDriverLoaded();

    SDL_SetWindowMinimumSize(window, std::max(1, std::min(options.minWidth, w)),
                             std::max(1, std::min(options.minHeight, h)));

    std::unique_ptr<Window> result(new Window());
    result->_window = window;
    result->_context = context;
    result->SetVsync(options.vsync);
    return result;
}

Window::~Window() {
    if (_context) {
        SDL_GL_MakeCurrent(static_cast<SDL_Window*>(_window), static_cast<SDL_GLContext>(_context));
        ReleaseFences();
        SDL_GL_MakeCurrent(static_cast<SDL_Window*>(_window), nullptr);
        SDL_GL_DeleteContext(static_cast<SDL_GLContext>(_context));
    }
    if (_window) SDL_DestroyWindow(static_cast<SDL_Window*>(_window));
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

void Window::DrawableSize(int& width, int& height) const {
    SDL_GL_GetDrawableSize(static_cast<SDL_Window*>(_window), &width, &height);
}

bool Window::SetVsync(bool on) { return SDL_GL_SetSwapInterval(on ? 1 : 0) == 0; }

void Window::Swap() {
    SDL_GL_SwapWindow(static_cast<SDL_Window*>(_window));
    // This slot holds the fence of the frame swapped kFramesInFlight swaps ago: wait for it,
    // then mark the end of this frame in its place.
    void*& slot = _fences[_nextFence];
    if (slot) {
        GLsync oldest = static_cast<GLsync>(slot);
        glClientWaitSync(oldest, GL_SYNC_FLUSH_COMMANDS_BIT, kFenceWaitNanoseconds);
        glDeleteSync(oldest);
    }
    slot = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    _nextFence = (_nextFence + 1) % kFramesInFlight;
}

void Window::ReleaseFences() {
    for (void*& fence : _fences) {
        if (fence) glDeleteSync(static_cast<GLsync>(fence));
        fence = nullptr;
    }
}

void Window::Show() { SDL_ShowWindow(static_cast<SDL_Window*>(_window)); }

bool Window::IsShown() const {
    return (SDL_GetWindowFlags(static_cast<SDL_Window*>(_window)) & SDL_WINDOW_SHOWN) != 0;
}

void Window::SetTitle(const std::string& title) { SDL_SetWindowTitle(static_cast<SDL_Window*>(_window), title.c_str()); }

int Window::Samples() const {
    GLint samples = 0;
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glGetIntegerv(GL_SAMPLES, &samples);
    return samples;
}

std::string Window::DriverName() const {
    const char* d = SDL_GetCurrentVideoDriver();
    return d ? d : "";
}

}  // namespace engine
