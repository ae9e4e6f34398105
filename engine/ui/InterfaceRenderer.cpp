/*
 * Draws the interface through Dear ImGui's background draw list and its OpenGL 3 backend. Init
 * makes the ImGui context, fonts and backend; each DrawFrame then opens an ImGui frame, lets the
 * interface paint through a DrawListPainter and submits the result. Pictures become textures when
 * the painter first asks for them and stay cached until Shutdown. The ImGui context pointer
 * doubles as the "is running" flag, and the calls need the window's OpenGL context to be current.
 */
#include "ui/InterfaceRenderer.h"

#include <backends/imgui_impl_opengl3.h>
#include <epoxy/gl.h>
#include <imgui.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/PngFile.h"
#include "engine/ui/InterfaceSystem.h"
#include "ui/DrawListPainter.h"

namespace engine {

namespace {

// Pixel heights the font is rasterised at; text picks the nearest.
constexpr float kFontSizes[] = {16.0f, 32.0f, 64.0f};

// Latin with accents, punctuation, arrows and a few symbols.
const ImWchar kGlyphRanges[] = {0x0020, 0x017F, 0x2010, 0x205E, 0x20AC, 0x20AC,
                                0x2190, 0x21FF, 0x2605, 0x2606, 0};

// Checks the four-byte signature before ImGui parses the data. A file that could not be opened
// arrives here as an empty vector and fails the size test.
bool LooksLikeFont(const std::vector<char>& data) {
    if (data.size() < 12) return false;
    const unsigned char* d = reinterpret_cast<const unsigned char*>(data.data());
    const bool trueType = d[0] == 0x00 && d[1] == 0x01 && d[2] == 0x00 && d[3] == 0x00;
    return trueType || std::memcmp(d, "true", 4) == 0 || std::memcmp(d, "OTTO", 4) == 0;
}

}  // namespace

struct InterfaceRenderer::Impl {
    explicit Impl(Log& l) : log(&l) {}

    struct Texture {
        GLuint id = 0;
        bool ok = false;
    };

    // Failed loads are cached too, with ok false, so a bad picture is read and reported once and
    // later requests just return null.
    void* PictureTexture(const std::string& path) {
        auto it = textures.find(path);
        if (it == textures.end()) it = textures.emplace(path, Load(path)).first;
        return it->second.ok ? reinterpret_cast<void*>(static_cast<std::intptr_t>(it->second.id)) : nullptr;
    }

    Texture Load(const std::string& path) {
        int w = 0, h = 0;
        std::vector<std::uint8_t> pixels;
        std::string error;
        if (!ReadPngFile(path, w, h, pixels, error)) {
            log->Warning("Picture '" + path + "' could not be loaded: " + error);
            return {};
        }
        // Loading can happen in the middle of a frame, so the texture bound before is put back at
        // the end.
        GLint previous = 0;
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &previous);
        Texture t;
        glGenTextures(1, &t.id);
        glBindTexture(GL_TEXTURE_2D, t.id);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        // Unpack settings belong to the OpenGL context and may have been changed elsewhere; a row
        // length of 0 means the rows are exactly w pixels long, as in pixels.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previous));
        t.ok = true;
        return t;
    }

    void LoadFonts(const std::string& path) {
        ImGuiIO& io = ImGui::GetIO();
        std::ifstream file(path, std::ios::binary);
        fontData.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
        if (!LooksLikeFont(fontData)) {
            log->Warning("Font '" + path + "' could not be read; the interface uses the built-in font");
            fontData.clear();
            // The list gets one font even here, so the painter has something to draw text with.
            fonts.push_back(io.Fonts->AddFontDefault());
            return;
        }
        for (float size : kFontSizes) {
            ImFontConfig config;
            config.FontDataOwnedByAtlas = false;  // fontData stays alive with the atlas
            config.OversampleH = 2;
            config.OversampleV = 1;
            fonts.push_back(io.Fonts->AddFontFromMemoryTTF(fontData.data(), static_cast<int>(fontData.size()),
                                                           size, &config, kGlyphRanges));
        }
    }

    Log* log;
    ImGuiContext* context = nullptr;
    bool backend = false;
    // The atlas points into this buffer, so it must not change or be freed while the ImGui context
    // that uses it exists.
    std::vector<char> fontData;
    std::vector<ImFont*> fonts;
    std::map<std::string, Texture> textures;
};

InterfaceRenderer::InterfaceRenderer(Log& log) : _impl(std::make_unique<Impl>(log)) {}

InterfaceRenderer::~InterfaceRenderer() {
    Shutdown();
}

bool InterfaceRenderer::Init(void* sdlWindow, const std::string& fontPath) {
    (void)sdlWindow;  // the size comes from the input's screen size, kept up to date by the application
    Impl& m = *_impl;
    if (m.context) return true;
    m.context = ImGui::CreateContext();
    ImGui::SetCurrentContext(m.context);
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    io.ConfigFlags |= ImGuiConfigFlags_NoMouseCursorChange;
    m.LoadFonts(fontPath);
    // On failure everything made so far is undone: the fonts die with the context, so their
    // pointers are dropped, and the null context turns DrawFrame into a no-op and lets Init be
    // tried again.
    if (!ImGui_ImplOpenGL3_Init("#version 330 core")) {
        m.log->Warning("The interface's OpenGL backend could not start");
        ImGui::DestroyContext(m.context);
        m.context = nullptr;
        m.fonts.clear();
        return false;
    }
    m.backend = true;
    return true;
}

// Safe to repeat, since a second call finds no context. The backend is shut down before the ImGui
// context is destroyed because its state is kept in that context.
void InterfaceRenderer::Shutdown() {
    Impl& m = *_impl;
    if (!m.context) return;
    ImGui::SetCurrentContext(m.context);
    for (auto& [path, t] : m.textures)
        if (t.ok) glDeleteTextures(1, &t.id);
    m.textures.clear();
    if (m.backend) ImGui_ImplOpenGL3_Shutdown();
    m.backend = false;
    ImGui::DestroyContext(m.context);
    m.context = nullptr;
    m.fonts.clear();
}

void InterfaceRenderer::DrawFrame(InterfaceSystem& ui, int width, int height, float deltaTime) {
    Impl& m = *_impl;
    if (!m.context || width <= 0 || height <= 0) return;
    ImGui::SetCurrentContext(m.context);
    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = ImVec2(static_cast<float>(width), static_cast<float>(height));
    io.DisplayFramebufferScale = ImVec2(1.0f, 1.0f);
    // ImGui requires a positive time step after its first frame, so a paused or zero-length frame
    // counts as 1/60 s.
    io.DeltaTime = deltaTime > 0.0f ? deltaTime : 1.0f / 60.0f;
    ImGui_ImplOpenGL3_NewFrame();
    ImGui::NewFrame();
    {
        // The painter lives only inside this block: its work on the draw list must be finished
        // before ImGui::Render closes the frame.
        DrawListPainter painter(
            *ImGui::GetBackgroundDrawList(), m.fonts,
            glm::vec2(static_cast<float>(width), static_cast<float>(height)),
            [&m, &ui](const std::string& path) { return m.PictureTexture(ui.ResolvePicture(path)); });
        ui.Draw(painter);
        painter.Finish();
    }
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

}  // namespace engine
