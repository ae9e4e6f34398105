// The OpenGL 3.3 core backend (through libepoxy, on the context current when it is made).
#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <string>
#include <limits>
#include <utility>
#include <unordered_map>

#include "engine/math/Math.h"
#include "engine/render/DrawList.h"
#include "render/RenderBackend.h"

namespace engine {

namespace {

// Turns a finished DrawList into OpenGL calls. MakeGlBackend checks the context and runs Init,
// which builds the lit, outline and particle programs and the particle vertex array; after that
// the three drawing calls all end in DrawInto. DrawInto clears its rect, copies the instances of
// all batches into one buffer, then draws opaque batches, outlines, transparent batches and
// particles in that order. A cursor counted in instances ties a batch to its place in that buffer,
// so the order of copying and the order of counting must agree. Meshes are uploaded at first use,
// cached by id, and freed some time after their last owner has gone.
static_assert(sizeof(MeshVertex) == 9 * sizeof(float), "vertex layout must be tightly packed");
// _staging is copied to the buffer as raw bytes and BindInstances steps through it 16 bytes per
// matrix column, so a placement must be exactly 64 bytes; another member in DrawInstance needs an
// attribute of its own.
static_assert(sizeof(DrawInstance) == 16 * sizeof(float), "instance layout must be tightly packed");
// Attribute 1 reads position and size as a single vec4, which works only while size follows
// position with no gap.
static_assert(sizeof(ParticleQuad) == 8 * sizeof(float), "particle layout must be tightly packed");

// One vertex shader for the lit pass and, with OUTLINE defined, the outline pass: the outline
// grows the mesh along its smooth normals by a width proportional to the distance to the
// camera. (Two programs rather than a test of the width: the software rasteriser would work out
// the growth for every vertex of the lit pass too.)
const char* kMeshVertexShader = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec3 aSmoothNormal;
layout(location = 3) in vec4 aModel0;
layout(location = 4) in vec4 aModel1;
layout(location = 5) in vec4 aModel2;
layout(location = 6) in vec4 aModel3;
uniform mat4 uViewProjection;
uniform vec3 uCameraPosition;
uniform float uOutlineWidth;
out vec3 vWorldPosition;
out vec3 vNormal;
void main() {
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    // Normals turn by the inverse transpose of the 3 x 3; its cofactors are that times the
    // determinant, which normalising takes out but for its sign (a mirroring placement).
    vec3 a = aModel0.xyz;
    vec3 b = aModel1.xyz;
    vec3 c = aModel2.xyz;
    mat3 normalMatrix = mat3(cross(b, c), cross(c, a), cross(a, b));
    if (dot(a, normalMatrix[0]) < 0.0) normalMatrix = -normalMatrix;
    vec4 world = model * vec4(aPosition, 1.0);
    vNormal = normalMatrix * aNormal;
#ifdef OUTLINE
    vec3 grow = normalize(normalMatrix * aSmoothNormal);
    world.xyz += grow * uOutlineWidth * distance(world.xyz, uCameraPosition);
#endif
    vWorldPosition = world.xyz;
    gl_Position = uViewProjection * world;
}
)";

// Colours are authored as seen on screen: lighting runs on their linear values, and the
// result goes back to screen values. The uniform colours (material colour and emission,
// light, ambient, fog) arrive already linear: converted once per frame or batch on the CPU
// (ToLinear), not for every pixel.
const char* kLitFragmentShader = R"(#version 330 core
in vec3 vWorldPosition;
in vec3 vNormal;
uniform vec4 uColor;
uniform vec3 uEmission;
uniform vec3 uToLight;  // unit length
uniform vec3 uLightColor;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform vec3 uCameraPosition;
uniform vec3 uFogColor;
uniform float uFogDensity;
out vec4 fragColor;
void main() {
    vec3 n = normalize(vNormal);
    vec3 toLight = uToLight;
    float diffuse = max(dot(n, toLight), 0.0);
    vec3 ambient = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
    vec3 toEye = normalize(uCameraPosition - vWorldPosition);
    vec3 halfway = normalize(toLight + toEye);
    // The highlight's power of 40 by squaring (x^32 * x^8): a fraction of the cost of pow.
    float x = max(dot(n, halfway), 0.0);
    float x2 = x * x;
    float x4 = x2 * x2;
    float x8 = x4 * x4;
    float x16 = x8 * x8;
    float x32 = x16 * x16;
    float specular = diffuse > 0.0 ? x32 * x8 * 0.25 : 0.0;
    vec3 c = uColor.rgb * (ambient + uLightColor * diffuse) + uLightColor * specular + uEmission;
    float fog = 1.0 - exp(-uFogDensity * distance(uCameraPosition, vWorldPosition));
    c = min(mix(c, uFogColor, clamp(fog, 0.0, 1.0)), 1.0);
    // Back to screen values, c^(1 / 2.2) to within about a 255th by two square roots: a power
    // costs the software rasteriser a logarithm and an exponential for every pixel.
    vec3 root = sqrt(c);
    fragColor = vec4(0.9484 * root + 0.0985 * sqrt(root) - 0.0469 * c, uColor.a);
}
)";

// The outline's colour is drawn as authored.
const char* kFlatFragmentShader = R"(#version 330 core
in vec3 vWorldPosition;
in vec3 vNormal;
uniform vec4 uColor;
out vec4 fragColor;
void main() { fragColor = uColor; }
)";

// Builds a quad that faces the camera from its right and up vectors. Corners lie at plus and minus
// 0.5, so the size is the full edge length: with size 2, corner (0.5, 0.5) lands 1 to the right
// and 1 up. vUv runs from -1 to 1 for the round fade in the fragment shader.
const char* kParticleVertexShader = R"(#version 330 core
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 aPositionSize;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
uniform vec3 uCameraRight;
uniform vec3 uCameraUp;
out vec2 vUv;
out vec4 vColor;
void main() {
    vec3 p = aPositionSize.xyz + (uCameraRight * aCorner.x + uCameraUp * aCorner.y) * aPositionSize.w;
    vUv = aCorner * 2.0;
    vColor = aColor;
    gl_Position = uViewProjection * vec4(p, 1.0);
}
)";

// Makes the square quad a soft disc: full alpha up to 0.55 of the radius, half at 0.775, nothing
// from 1 on, so the quad's corners (length about 1.41) are discarded. The colour is written as
// authored, without the conversion to linear and back that lit surfaces get.
const char* kParticleFragmentShader = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
out vec4 fragColor;
void main() {
    float a = vColor.a * (1.0 - smoothstep(0.55, 1.0, length(vUv)));
    if (a <= 0.004) discard;
    fragColor = vec4(vColor.rgb, a);
}
)";

// Screen (authored) colour values to linear ones, for the lit shader.
constexpr float kScreenGamma = 2.2f;
// Negative channels are raised to 0 first, because a negative base with a fractional power gives
// NaN. Values above 1 are kept: 0.5 becomes about 0.218, while a light channel of 2 (colour times
// intensity) becomes about 4.6.
glm::vec3 ToLinear(const glm::vec3& c) {
    return {std::pow(std::max(c.r, 0.0f), kScreenGamma), std::pow(std::max(c.g, 0.0f), kScreenGamma),
            std::pow(std::max(c.b, 0.0f), kScreenGamma)};
}

// Returns a shader the caller must delete, or 0 with the driver's log in error. On success error
// is left as it was.
GLuint Compile(GLenum type, const char* source, std::string& error) {
    GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        char log[1024] = {};
        // One byte less than the buffer, which starts zeroed, so a cut-off log still ends in a
        // terminator.
        glGetShaderInfoLog(shader, sizeof(log) - 1, nullptr, log);
        error = std::string("shader does not compile: ") + log;
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

// Returns a program the caller owns, or 0 with error set. The two shaders are released on each
// path out, including the one where only the fragment shader fails.
GLuint Link(const char* vertex, const char* fragment, std::string& error) {
    GLuint vs = Compile(GL_VERTEX_SHADER, vertex, error);
    if (!vs) return 0;
    GLuint fs = Compile(GL_FRAGMENT_SHADER, fragment, error);
    if (!fs) {
        glDeleteShader(vs);
        return 0;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // Deleting an attached shader only marks it; GL keeps it until the program goes. Doing it here
    // leaves the program id as the one thing to clean up.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        char log[1024] = {};
        glGetProgramInfoLog(program, sizeof(log) - 1, nullptr, log);
        error = std::string("shader program does not link: ") + log;
        glDeleteProgram(program);
        return 0;
    }
    return program;
}

// A program with its uniform locations. A uniform the linked program does not use has location -1,
// and GL ignores values set there; that is why SetFrameUniforms can treat the lit and the outline
// program alike, though the outline program has no light or fog.
struct MeshProgram {
    GLuint id = 0;
    GLint viewProjection = -1, cameraPosition = -1, outlineWidth = -1, color = -1, emission = -1;
    GLint toLight = -1, lightColor = -1, ambientSky = -1, ambientGround = -1, fogColor = -1,
          fogDensity = -1;
    // Needs a linked id. Locations belong to one program, so they must be looked up again if id is
    // ever replaced.
    void Locate() {
        viewProjection = glGetUniformLocation(id, "uViewProjection");
        cameraPosition = glGetUniformLocation(id, "uCameraPosition");
        outlineWidth = glGetUniformLocation(id, "uOutlineWidth");
        color = glGetUniformLocation(id, "uColor");
        emission = glGetUniformLocation(id, "uEmission");
        toLight = glGetUniformLocation(id, "uToLight");
        lightColor = glGetUniformLocation(id, "uLightColor");
        ambientSky = glGetUniformLocation(id, "uAmbientSky");
        ambientGround = glGetUniformLocation(id, "uAmbientGround");
        fogColor = glGetUniformLocation(id, "uFogColor");
        fogDensity = glGetUniformLocation(id, "uFogDensity");
    }
};

// Owns its GL objects by plain ids, so the context they were made on must be current whenever it
// draws or reads.
class GlBackend final : public RenderBackend {
public:
    ~GlBackend() override {
        // Without its context (already destroyed) the objects have gone with it.
        if (SDL_GL_GetCurrentContext() == nullptr) return;
        // Also runs after an Init that stopped half way: ids it never reached are still 0 and are
        // passed over.
        for (auto& [id, m] : _meshes) Release(m);
        if (_instanceBuffer) glDeleteBuffers(1, &_instanceBuffer);
        if (_particleBuffer) glDeleteBuffers(1, &_particleBuffer);
        if (_quadBuffer) glDeleteBuffers(1, &_quadBuffer);
        if (_particleVao) glDeleteVertexArrays(1, &_particleVao);
        if (_lit.id) glDeleteProgram(_lit.id);
        if (_flat.id) glDeleteProgram(_flat.id);
        if (_particles) glDeleteProgram(_particles);
    }

    // Must succeed once before anything is drawn. On failure it returns false with error set and
    // leaves what it has already made in the members, for the destructor to free.
    bool Init(std::string& error) {
        const std::string version = "#version 330 core\n";
        _lit.id = Link((version + kMeshVertexShader).c_str(), kLitFragmentShader, error);
        if (!_lit.id) return false;
        _lit.Locate();
        // GLSL wants the version directive ahead of everything else, so the define goes between it
        // and the shared source. That is also why kMeshVertexShader carries no version line of its
        // own.
        _flat.id = Link((version + "#define OUTLINE\n" + kMeshVertexShader).c_str(), kFlatFragmentShader, error);
        if (!_flat.id) return false;
        _flat.Locate();
        _particles = Link(kParticleVertexShader, kParticleFragmentShader, error);
        if (!_particles) return false;
        _particleViewProjection = glGetUniformLocation(_particles, "uViewProjection");
        _particleRight = glGetUniformLocation(_particles, "uCameraRight");
        _particleUp = glGetUniformLocation(_particles, "uCameraUp");

        glGenBuffers(1, &_instanceBuffer);
        glGenBuffers(1, &_particleBuffer);
        glGenBuffers(1, &_quadBuffer);
        glGenVertexArrays(1, &_particleVao);
        // Ordered as a triangle strip: bottom left, bottom right, top left, top right. The
        // particle draw call asks for exactly these 4 vertices.
        const float corners[8] = {-0.5f, -0.5f, 0.5f, -0.5f, -0.5f, 0.5f, 0.5f, 0.5f};
        glBindVertexArray(_particleVao);
        glBindBuffer(GL_ARRAY_BUFFER, _quadBuffer);
        glBufferData(GL_ARRAY_BUFFER, sizeof(corners), corners, GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
        // An attribute pointer remembers the buffer bound when it is set, so this bind must come
        // after attribute 0 and before attributes 1 and 2. Refilling the same buffer later keeps
        // the pointers valid, and drawing need not set them again.
        glBindBuffer(GL_ARRAY_BUFFER, _particleBuffer);
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(ParticleQuad), nullptr);
        // Steps once per particle instead of once per corner, so the four corners share one
        // position, size and colour.
        glVertexAttribDivisor(1, 1);
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(ParticleQuad),
                              reinterpret_cast<const void*>(offsetof(ParticleQuad, color)));
        glVertexAttribDivisor(2, 1);
        glBindVertexArray(0);
        glBindBuffer(GL_ARRAY_BUFFER, 0);

        // GL holds an error until it is asked for, so this one check covers the setup calls above.
        const GLenum status = glGetError();
        if (status != GL_NO_ERROR) {
            error = "GL error " + std::to_string(status) + " while setting up the renderer";
            return false;
        }
        return true;
    }

    bool IsGl() const override { return true; }

    // Draws to the window's framebuffer, clearing both colour and depth.
    void Draw(const DrawList& list, int width, int height) override { DrawInto(0, list, width, height); }

    // x and y are the rect's bottom-left corner, as GL counts. The depth in the rect is cleared
    // even when the list has no camera.
    void DrawOver(const DrawList& list, int x, int y, int width, int height) override {
        DrawInto(0, list, {x, y, width, height}, false);
    }

    // Call it before the buffers are swapped: after a swap the back buffer's contents are
    // undefined. The first row in rgba is the top of the picture, and the read framebuffer stays
    // bound to the window.
    bool ReadPixels(int width, int height, std::vector<std::uint8_t>& rgba) override {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
        glReadBuffer(GL_BACK);
        return Read(width, height, rgba);
    }

    // Draws into a temporary framebuffer of the given size, so the picture does not depend on the
    // window. The caller's framebuffer bindings and viewport are put back. If the framebuffer
    // cannot be completed it returns false and leaves rgba untouched.
    bool DrawToPixels(const DrawList& list, int width, int height, std::vector<std::uint8_t>& rgba) override {
        GLint previousDraw = 0, previousRead = 0;
        GLint viewport[4] = {0, 0, 0, 0};
        glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &previousDraw);
        glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &previousRead);
        glGetIntegerv(GL_VIEWPORT, viewport);

        GLuint fbo = 0, color = 0, depth = 0;
        glGenFramebuffers(1, &fbo);
        glGenRenderbuffers(1, &color);
        glGenRenderbuffers(1, &depth);
        glBindRenderbuffer(GL_RENDERBUFFER, color);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
        glBindRenderbuffer(GL_RENDERBUFFER, depth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT32F, width, height);
        glBindRenderbuffer(GL_RENDERBUFFER, 0);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
        bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        if (ok) {
            DrawInto(fbo, list, width, height);
            glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo);
            glReadBuffer(GL_COLOR_ATTACHMENT0);
            ok = Read(width, height, rgba);
        }
        // Draw and read bindings can differ, so each is put back by itself. This comes before the
        // deletes, since deleting a bound framebuffer would reset its binding to 0.
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(previousDraw));
        glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(previousRead));
        glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
        glDeleteRenderbuffers(1, &color);
        glDeleteRenderbuffers(1, &depth);
        glDeleteFramebuffers(1, &fbo);
        return ok;
    }

    // Waits until the GL has carried out all commands given so far, not merely sent them off.
    void Finish() override { glFinish(); }

private:
    // The GL side of one mesh. The weak pointer lets CollectMeshes see when the mesh has gone
    // without keeping it alive. Copying this struct copies ids, not GL objects, so only the copy
    // in _meshes may be released.
    struct GpuMesh {
        GLuint vao = 0, vertices = 0, indices = 0;
        GLsizei count = 0;
        std::weak_ptr<const Mesh> source;
    };

    // Resets the ids to 0 afterwards, so releasing the same entry twice does no harm.
    static void Release(GpuMesh& m) {
        if (m.vao) glDeleteVertexArrays(1, &m.vao);
        if (m.vertices) glDeleteBuffers(1, &m.vertices);
        if (m.indices) glDeleteBuffers(1, &m.indices);
        m = GpuMesh{};
    }

    // Reads from whichever framebuffer and read buffer the caller has selected. A GL error still
    // pending from earlier drawing also makes it return false.
    bool Read(int width, int height, std::vector<std::uint8_t>& rgba) {
        const std::size_t row = static_cast<std::size_t>(width) * 4u;
        rgba.assign(row * static_cast<std::size_t>(height), 0);
        // Rows must be packed tightly to fit the buffer sized above. With an alignment of 8 set
        // elsewhere, a picture 3 pixels wide would take 16 bytes a row instead of 12 and run past
        // the end.
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        if (glGetError() != GL_NO_ERROR) return false;
        // GL hands rows bottom to top.
        std::vector<std::uint8_t> swap(row);
        // Swaps rows from both ends inwards. With 5 rows, 0 trades with 4 and 1 with 3, while the
        // middle row stays in place.
        for (int y = 0; y < height / 2; ++y) {
            std::uint8_t* a = rgba.data() + static_cast<std::size_t>(y) * row;
            std::uint8_t* b = rgba.data() + static_cast<std::size_t>(height - 1 - y) * row;
            std::memcpy(swap.data(), a, row);
            std::memcpy(a, b, row);
            std::memcpy(b, swap.data(), row);
        }
        return true;
    }

    // The id alone decides whether a mesh is uploaded, so new vertices under an id already seen
    // would not reach the GPU. The returned reference survives later uploads, because an
    // unordered_map does not move its elements; it ends when CollectMeshes erases the entry, which
    // happens after the drawing.
    const GpuMesh& Upload(const std::shared_ptr<const Mesh>& mesh) {
        auto it = _meshes.find(mesh->Id());
        if (it != _meshes.end()) return it->second;
        GpuMesh m;
        m.source = mesh;
        m.count = static_cast<GLsizei>(mesh->Indices().size());
        glGenVertexArrays(1, &m.vao);
        glGenBuffers(1, &m.vertices);
        glGenBuffers(1, &m.indices);
        glBindVertexArray(m.vao);
        glBindBuffer(GL_ARRAY_BUFFER, m.vertices);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh->Vertices().size() * sizeof(MeshVertex)),
                     mesh->Vertices().data(), GL_STATIC_DRAW);
        // The index buffer binding is stored in the vertex array, so it must be made while m.vao
        // is bound. Binding that array later is then enough to draw by index.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.indices);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh->Indices().size() * sizeof(std::uint32_t)),
                     mesh->Indices().data(), GL_STATIC_DRAW);
        const GLsizei stride = sizeof(MeshVertex);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(MeshVertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(MeshVertex, normal)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 3, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offsetof(MeshVertex, smoothNormal)));
        // A mat4 attribute takes four locations, one per column. Only the stepping is set here;
        // the pointers are left to BindInstances, because the place in the instance buffer changes
        // with the batch.
        for (GLuint a = 3; a <= 6; ++a) {
            glEnableVertexAttribArray(a);
            glVertexAttribDivisor(a, 1);
        }
        glBindVertexArray(0);
        return _meshes.emplace(mesh->Id(), m).first->second;
    }

    // Meshes whose last owner has gone are freed now and then.
    void CollectMeshes() {
        // Counts completed calls of DrawInto rather than game frames: overlays and draws to pixels
        // count too, and lists without a camera do not.
        if (++_framesSinceCollect < 600) return;
        _framesSinceCollect = 0;
        for (auto it = _meshes.begin(); it != _meshes.end();) {
            if (it->second.source.expired()) {
                Release(it->second);
                // erase hands back the next entry, so the loop must not step forward as well.
                it = _meshes.erase(it);
            } else {
                ++it;
            }
        }
    }

    // Points the instance attributes of the bound vertex array at instance first.
    void BindInstances(std::size_t first) {
        // OpenGL 3.3 has no draw call that starts at a given instance, so the pointers are moved
        // instead. They take the buffer bound at this moment, and the vertex array of the mesh
        // must already be bound.
        glBindBuffer(GL_ARRAY_BUFFER, _instanceBuffer);
        // For first = 3 the base is 3 * 64 = 192 bytes, and the four columns start at 192, 208,
        // 224 and 240.
        const std::size_t base = first * sizeof(DrawInstance);
        const GLsizei stride = sizeof(DrawInstance);
        for (GLuint c = 0; c < 4; ++c)
            glVertexAttribPointer(3 + c, 4, GL_FLOAT, GL_FALSE, stride,
                                  reinterpret_cast<const void*>(base + c * 4 * sizeof(float)));
    }

    // Leaves p as the current program, which the calls after it rely on: DrawOne sets its colours
    // without selecting a program.
    void SetFrameUniforms(const MeshProgram& p, const DrawList& list) {
        glUseProgram(p.id);
        glUniformMatrix4fv(p.viewProjection, 1, GL_FALSE, &list.viewProjection[0][0]);
        glUniform3fv(p.cameraPosition, 1, &list.cameraPosition[0]);
        // The way to the light, worked out once rather than for every pixel.
        const glm::vec3 toLight = -math::Normalized(list.lightDirection);
        glUniform3fv(p.toLight, 1, &toLight[0]);
        const glm::vec3 light = ToLinear(list.lightColor);
        const glm::vec3 sky = ToLinear(list.ambientSky);
        const glm::vec3 ground = ToLinear(list.ambientGround);
        const glm::vec3 fog = ToLinear(list.fogColor);
        glUniform3fv(p.lightColor, 1, &light[0]);
        glUniform3fv(p.ambientSky, 1, &sky[0]);
        glUniform3fv(p.ambientGround, 1, &ground[0]);
        glUniform3fv(p.fogColor, 1, &fog[0]);
        glUniform1f(p.fogDensity, list.fogDensity);
        // A starting value only; the outline loop sets the width for each batch.
        glUniform1f(p.outlineWidth, 0.0f);
    }

    // The opaque batches nearest first, by the nearest far side of an instance's bounding sphere:
    // what they hide then fails the depth test before it is shaded. Large things (the ground)
    // count as far, small near ones (the crowd) come first.
    void OrderNearestFirst(const DrawList& list) {
        _order.clear();
        const glm::vec3 eye = list.cameraPosition;
        for (std::size_t k = 0; k < list.opaque.size(); ++k) {
            const DrawBatch& b = list.opaque[k];
            // A batch without instances keeps infinity and sorts last. For the others the radius
            // is added to the distance: ground 10 away with radius 50 counts as 60, a figure 20
            // away with radius 1 as 21, so the figure is drawn first.
            float nearest = std::numeric_limits<float>::infinity();
            for (const DrawInstance& i : b.instances)
                nearest = std::min(nearest, glm::length(glm::vec3(i.model[3]) - eye) + b.mesh->PlacedRadius(i.model));
            _order.push_back({nearest, k});
        }
        // Stable, so batches at equal distance keep the order of the list.
        std::stable_sort(_order.begin(), _order.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
    }

    // Expects _lit to be current and cursor to be the index in _staging of this batch's first
    // instance; it moves cursor on to the next batch. The colours come from the batch itself, not
    // from its material.
    void DrawOne(const DrawBatch& b, std::size_t& cursor) {
        const GpuMesh& m = Upload(b.mesh);
        glBindVertexArray(m.vao);
        BindInstances(cursor);
        // Alpha is a blending weight, not a screen colour, so it is passed on unconverted.
        const glm::vec4 color(ToLinear(glm::vec3(b.color)), b.color.a);
        const glm::vec3 emission = ToLinear(b.emission);
        glUniform4fv(_lit.color, 1, &color[0]);
        glUniform3fv(_lit.emission, 1, &emission[0]);
        glDrawElementsInstanced(GL_TRIANGLES, m.count, GL_UNSIGNED_INT, nullptr,
                                static_cast<GLsizei>(b.instances.size()));
        cursor += b.instances.size();
    }

    // Keeps the order of the list, which matters for the transparent batches it is used for:
    // blending gives another result in another order.
    void DrawBatches(const std::vector<DrawBatch>& batches, std::size_t& cursor) {
        for (const DrawBatch& b : batches) DrawOne(b, cursor);
    }

    void DrawInto(GLuint framebuffer, const DrawList& list, int width, int height) {
        DrawInto(framebuffer, list, {0, 0, width, height}, true);
    }

    // Draws list into the rect of framebuffer; without clearColor only the rect's depth is
    // cleared, so the list is drawn over what is there.
    void DrawInto(GLuint framebuffer, const DrawList& list, const std::array<int, 4>& rect, bool clearColor) {
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glViewport(rect[0], rect[1], rect[2], rect[3]);
        // The viewport does not limit glClear; the scissor rect does. Without it an overlay would
        // clear the depth of the whole target.
        glScissor(rect[0], rect[1], rect[2], rect[3]);
        glEnable(GL_SCISSOR_TEST);
        // Clearing obeys the colour and depth masks, so both are opened first in case other
        // drawing on this context left them closed.
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glDepthMask(GL_TRUE);
        glClearColor(list.clearColor.r, list.clearColor.g, list.clearColor.b, 1.0f);
        glClearDepth(1.0);
        glClear(clearColor ? GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT : GL_DEPTH_BUFFER_BIT);
        glDisable(GL_SCISSOR_TEST);
        // The rect has been cleared by now, so a scene without a camera shows the plain clear
        // colour.
        if (!list.hasCamera) return;

        // All instances of the frame in one buffer: opaque, transparent, then outlines.
        OrderNearestFirst(list);
        // The copying order here fixes the cursor values below. With 5 opaque, 2 transparent and 3
        // outline instances, they take 0 to 4, 5 to 6 and 7 to 9.
        _staging.clear();
        for (const auto& [nearest, k] : _order)
            _staging.insert(_staging.end(), list.opaque[k].instances.begin(), list.opaque[k].instances.end());
        for (const auto& b : list.transparent) _staging.insert(_staging.end(), b.instances.begin(), b.instances.end());
        for (const auto& b : list.outlines) _staging.insert(_staging.end(), b.instances.begin(), b.instances.end());
        glBindBuffer(GL_ARRAY_BUFFER, _instanceBuffer);
        // Replaces the buffer's whole storage each time, so the driver need not wait for earlier
        // draws that still read the old contents.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_staging.size() * sizeof(DrawInstance)),
                     _staging.empty() ? nullptr : _staging.data(), GL_STREAM_DRAW);

        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glEnable(GL_CULL_FACE);
        glFrontFace(GL_CCW);
        glCullFace(GL_BACK);
        glDisable(GL_BLEND);

        std::size_t cursor = 0;
        SetFrameUniforms(_lit, list);
        for (const auto& [nearest, k] : _order) DrawOne(list.opaque[k], cursor);
        // Outlines are drawn before the transparent batches but lie after them in the buffer. The
        // start is kept for later and cursor skips ahead to the first outline instance.
        const std::size_t transparentStart = cursor;
        for (const auto& b : list.transparent) cursor += b.instances.size();

        // Outlines: the grown mesh's back faces, in one flat colour, show around the object.
        if (!list.outlines.empty()) {
            SetFrameUniforms(_flat, list);
            // With front faces culled, the depth left by the opaque pass hides the grown back
            // faces behind the object itself, and only the rim remains.
            glCullFace(GL_FRONT);
            for (const OutlineBatch& b : list.outlines) {
                const GpuMesh& m = Upload(b.mesh);
                glBindVertexArray(m.vao);
                BindInstances(cursor);
                glUniform4fv(_flat.color, 1, &b.color[0]);
                // The shader multiplies this by the distance to the camera, so the rim looks about
                // equally wide near and far: 0.01 grows the mesh by 0.2 at a distance of 20.
                glUniform1f(_flat.outlineWidth, b.width);
                glDrawElementsInstanced(GL_TRIANGLES, m.count, GL_UNSIGNED_INT, nullptr,
                                        static_cast<GLsizei>(b.instances.size()));
                cursor += b.instances.size();
            }
            glCullFace(GL_BACK);
        }

        glEnable(GL_BLEND);
        // Alpha has its own factors so that an opaque target stays opaque: alpha 0.5 drawn over 1
        // gives 0.5 + 1 * 0.5 = 1, where the colour factors would give 0.75.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        // From here on surfaces are still tested against the opaque depth but write none, so
        // transparent things and particles do not cut holes in one another.
        glDepthMask(GL_FALSE);
        if (!list.transparent.empty()) {
            // Needed again because the outline pass may have made _flat the current program.
            SetFrameUniforms(_lit, list);
            std::size_t t = transparentStart;
            DrawBatches(list.transparent, t);
        }
        if (!list.particles.empty()) {
            // Lets the quads show whichever way their corners wind.
            glDisable(GL_CULL_FACE);
            glUseProgram(_particles);
            glUniformMatrix4fv(_particleViewProjection, 1, GL_FALSE, &list.viewProjection[0][0]);
            glUniform3fv(_particleRight, 1, &list.cameraRight[0]);
            glUniform3fv(_particleUp, 1, &list.cameraUp[0]);
            glBindBuffer(GL_ARRAY_BUFFER, _particleBuffer);
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.particles.size() * sizeof(ParticleQuad)),
                         list.particles.data(), GL_STREAM_DRAW);
            glBindVertexArray(_particleVao);
            glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(list.particles.size()));
        }

        // Puts back the state changed for blending, so later drawing on the same context does not
        // inherit a closed depth mask.
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
        glDisable(GL_CULL_FACE);
        glBindVertexArray(0);
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        glUseProgram(0);
        CollectMeshes();
    }

    // _lit draws the opaque and transparent batches, _flat the outlines.
    MeshProgram _lit;
    MeshProgram _flat;
    GLuint _particles = 0;
    GLint _particleViewProjection = -1, _particleRight = -1, _particleUp = -1;
    GLuint _instanceBuffer = 0, _particleBuffer = 0, _quadBuffer = 0, _particleVao = 0;
    // Keyed by the mesh's id, not its address, which another mesh could take over after the first
    // is freed.
    std::unordered_map<std::uint64_t, GpuMesh> _meshes;
    // Kept between draws for its capacity; the contents are rebuilt in each DrawInto that has a
    // camera.
    std::vector<DrawInstance> _staging;
    std::vector<std::pair<float, std::size_t>> _order;  // the opaque batches as drawn: how near, which
    int _framesSinceCollect = 0;
};

}  // namespace

// Returns null with the reason in error when there is no usable context. The context must be
// current before the call, since the version check and Init both work on it.
std::unique_ptr<RenderBackend> MakeGlBackend(std::string& error) {
    if (SDL_GL_GetCurrentContext() == nullptr) {
        error = "no GL context is current";
        return nullptr;
    }
    // epoxy gives the version as ten times the major plus the minor number, so 33 means 3.3.
    // OpenGL ES is refused whatever its version, as the shaders are written for desktop GLSL.
    if (!epoxy_is_desktop_gl() || epoxy_gl_version() < 33) {
        error = "the GL context is not OpenGL 3.3 or later (version " + std::to_string(epoxy_gl_version()) + ")";
        return nullptr;
    }
    auto backend = std::make_unique<GlBackend>();
    // Dropping the half-made backend here runs its destructor, which frees whatever Init had
    // created.
    if (!backend->Init(error)) return nullptr;
    return backend;
}

}  // namespace engine
