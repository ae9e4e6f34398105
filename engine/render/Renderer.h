#pragma once
// The renderer: one per engine (Renderer::Of; the runtime provides it). It knows every enabled
// mesh renderer, camera, virtual camera, light, outline, particle effect and animator, and
// once a frame (the runtime's render hook) builds a DrawList from the main camera and hands
// it to its backend:
//   - the null backend (the default; headless runs and tests) draws nothing, so everything
//     but the pixels can be checked without a window;
//   - the GL backend (UseGl, on a current OpenGL 3.3 core context) draws it: one directional
//     light plus ambient, lit base colours with emission, one instanced draw per mesh and
//     material, outlines as grown back faces, particles as camera-facing quads.
//
// The main camera is placed by the driving virtual camera in the main camera's late-frame
// call (see VirtualCamera.h), before the render hook.
//
// Mesh renderers come in two kinds. Movers are looked at one by one every frame. A renderer
// whose world matrix has not changed for kSettleFrames frames in a row lies still: it is kept,
// with what drawing it needs (its instance data, bounds and batch), in a cell of a grid of
// kStillCellSize metres; a cell wholly beyond the draw distance of every renderer in it, or
// wholly outside the view, is left out at once, and one wholly in view and in reach draws its
// renderers without testing them. A still renderer becomes a mover again as soon as its
// placement or one above it changes (Transform::WatchWorld); a change of its mesh, material or
// draw distance is taken in before the next frame. Renderers under an animator, with a
// placement that flattens them or without a mesh to draw are always movers.
//
// What is drawn is what looking at every renderer one by one draws: the same batches with the
// same instances (within a batch they may come in another order). Only the counts of the
// renderers left out may differ: a whole cell beyond reach counts as distant and a whole cell
// out of view as culled, even where one of its renderers alone would have counted the other
// way; and a still renderer destroyed in this frame counts where it would have been left out.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Ref.h"
#include "engine/render/DrawList.h"

namespace engine {

class Animator;
class Camera;
class Engine;
class GameObject;
class Light;
class MeshRenderer;
class Outline;
class ParticleEffect;
class RenderBackend;
class VirtualCamera;

// Frames a renderer's world matrix stays the same before it counts as lying still: things that
// stop for a moment (the top of a jump, a turn) stay among the movers.
inline constexpr int kSettleFrames = 20;
// Side of a cell of still renderers in metres: under a third of a pickup's draw distance, so
// that most cells are wholly in or wholly out of reach and view.
inline constexpr float kStillCellSize = 12.0f;

// Samples per pixel of a window unless asked otherwise (kAutoSamples): chosen by its size, as
// many as the rasteriser can afford while it holds 60 frames a second with the run's crowd. On
// Mesa's software rasteriser (no GPU) 2 samples are 4, and 4 cost 2.3 times a frame without;
// at 1280 x 720 that is 1.2 times a 1920 x 1080 frame without, the largest window that keeps
// them. Larger windows draw plain edges.
inline constexpr int kAutoSamples = -1;
inline constexpr int kSmoothEdgeSamples = 4;
inline constexpr long kMostSmoothedPixels = 1'200'000;
constexpr int DefaultSamples(int width, int height) {
    return static_cast<long>(width) * static_cast<long>(height) <= kMostSmoothedPixels ? kSmoothEdgeSamples : 0;
}

struct RenderSettings {
    // Ambient light from above and from below (blended by the surface's facing).
    glm::vec3 ambientSky{0.46f, 0.50f, 0.58f};
    glm::vec3 ambientGround{0.24f, 0.22f, 0.20f};
    // Exponential distance fog towards the main camera's background colour; 0 is off.
    float fogDensity = 0.0f;
    // Seconds of real time the main camera takes to blend to a new virtual camera.
    float cameraBlendTime = 0.5f;
    // A mesh with coarser versions (Mesh::LowDetail) is drawn with the coarsest whose shape error
    // on screen (its ShapeError times its bounding sphere's radius in pixels) stays within this
    // many pixels; 0: always the mesh itself. Facets that stray a pixel and a half from the
    // round shape do not show, with smoothed edges or without.
    float detailErrorPixels = 1.5f;
    // Renderers that have not moved for a while are kept and left out a cell at a time; off,
    // every renderer is looked at one by one every frame (the same picture; for comparisons).
    bool keepStillRenderers = true;
    // With the null backend nothing is drawn, so the frame's draw lists (LastDrawList,
    // LastOverlayDraws, and the counts of what was drawn and left out in LastFrameStats) are
    // built only when this is on: for tests of what would be drawn and benchmarks of building
    // them. Renderers come to lie still only in frames that build lists (off, they stay as they
    // are; still ones that moved become movers at the next frame that builds). With GL every
    // frame's lists are built and drawn.
    bool listsWithoutDrawing = false;
};

struct FrameStats {
    std::size_t batches = 0;    // instanced draws of meshes (opaque and transparent)
    std::size_t instances = 0;  // mesh renderers drawn
    std::size_t culled = 0;     // mesh renderers outside the view
    std::size_t distant = 0;    // mesh renderers beyond their draw distance
    std::size_t lowDetail = 0;  // mesh renderers drawn with a coarser version of their mesh
    std::size_t outlined = 0;   // mesh renderers drawn with an outline
    std::size_t particles = 0;  // particle quads
    std::size_t still = 0;      // mesh renderers lying still
    std::size_t movers = 0;     // mesh renderers looked at one by one
    std::size_t leftOutByCell = 0;  // lying still and left out with their whole cell (also in culled or distant)
    std::uint64_t frames = 0;   // frames rendered so far
    bool fromCamera = false;    // drawn from a camera (without one, a frame is only a clear colour)
};

class Renderer {
public:
    explicit Renderer(Engine& engine);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // The engine's renderer (the runtime provides it; an engine without one gets one here),
    // drawing with the null backend until UseGl.
    static Renderer& Of(Engine& engine);

    // Switches to drawing with GL on the current context. False (and the null backend kept)
    // when the context cannot do it; error says why.
    bool UseGl(std::string& error);
    void UseNull();
    bool HasGl() const;

    // Size of the drawable in pixels (1280 x 720 until set).
    void SetDrawableSize(int width, int height);
    int Width() const { return _width; }
    int Height() const { return _height; }

    RenderSettings& Settings() { return _settings; }
    const RenderSettings& Settings() const { return _settings; }

    // The camera drawn from: the first enabled camera marked main, else the first enabled one.
    Camera* MainCamera() const;
    // The enabled virtual camera with the highest priority (ties: the one enabled last).
    VirtualCamera* ActiveVirtualCamera() const;
    // The first enabled light; null means the default light.
    Light* MainLight() const;
    // True while the main camera is blending between virtual cameras.
    bool IsBlending() const { return _brain.blending; }

    // A world point to drawable pixels (origin bottom-left, y up) through the main camera.
    // False with no main camera or for a point behind it.
    bool WorldToScreen(const glm::vec3& world, glm::vec2& screenPixelsYUp) const;
    // What WorldToScreen projects through, for many points at once: the main camera's world to
    // clip matrix for the drawable (render::ProjectToScreen with Width and Height). False with
    // no main camera or an empty drawable.
    bool ScreenProjection(glm::mat4& viewProjection) const;

    // Builds and draws the frame (the render hook calls it), then runs the overlays.
    void Render();
    // Called at the end of every Render, in order (interface drawing on top of the scene).
    void AddOverlay(std::function<void()> overlay);
    // Empty with the null backend unless Settings().listsWithoutDrawing is on.
    const DrawList& LastDrawList() const { return _last; }
    // Draws every enabled overlay camera into its viewport, over what the frame holds by then;
    // the runtime's render hook calls it once the interface is drawn.
    void RenderOverlayCameras();
    // What the overlay cameras drew in the last frame, in drawing order.
    struct OverlayDraw {
        glm::ivec4 viewport;  // x, y, width, height in drawable pixels
        DrawList list;
    };
    const std::vector<OverlayDraw>& LastOverlayDraws() const { return _overlayDraws; }
    const FrameStats& LastFrameStats() const { return _stats; }
    // What camera would draw on a picture of width x height pixels.
    void BuildDrawList(const Camera& camera, int width, int height, DrawList& out) const;

    // The last drawn frame of the drawable, rows top to bottom, RGBA. GL only: false otherwise.
    bool ReadPixels(std::vector<std::uint8_t>& rgba, int& width, int& height);
    // Writes the last drawn frame as a PNG file. False (with a warning) without GL, with an
    // empty drawable or when the file cannot be written.
    bool SaveScreenshot(const std::string& path);
    // Draws camera into an off-screen picture of width x height (1..8192) and writes it as
    // a PNG file / hands back its pixels (rows top to bottom, RGBA). GL only.
    bool RenderCameraToPng(const Camera& camera, int width, int height, const std::string& path);
    bool RenderCameraToPixels(const Camera& camera, int width, int height, std::vector<std::uint8_t>& rgba);
    // Waits until the GL work so far is done (benchmarks).
    void Finish();

private:
    friend class Animator;
    friend class Camera;
    friend class Light;
    friend class MeshRenderer;
    friend class Outline;
    friend class ParticleEffect;
    friend class VirtualCamera;

    void Add(MeshRenderer& r);
    void Remove(MeshRenderer& r);
    void Changed(MeshRenderer& r);
    void Add(Camera& c);
    void Remove(Camera& c);
    void Add(VirtualCamera& c);
    void Remove(VirtualCamera& c);
    void Add(Light& l);
    void Remove(Light& l);
    void Add(Outline& o);
    void Remove(Outline& o);
    void Add(ParticleEffect& p);
    void Remove(ParticleEffect& p);
    void Add(Animator& a);
    void Remove(Animator& a);

    // Places the main camera from the driving virtual camera (its late-frame call).
    void DriveMainCamera(Camera& camera, float realDeltaTime);

    struct StillCell;
    // Before building a frame: still renderers that changed are worked out again or become
    // movers; movers that kept their world matrix for kSettleFrames frames come to lie still.
    void SettleRenderers();
    void RefreshCell(StillCell& cell);
    bool CanLieStill(const MeshRenderer& r) const;
    struct Mover;
    // The nearest animator at or above the renderer's object, or null; for a mover, as found
    // the last time unless the hierarchy or the animators changed since.
    const Animator* AnimatorAbove(const MeshRenderer& r) const;
    const Animator* AnimatorOf(const Mover& m) const;
    std::uint64_t AnimatorsEpoch() const;
    // The animator's motion in world space, worked out once per draw list.
    const glm::mat4& WorldPose(const Animator& a) const;
    void LieStill(MeshRenderer& r);
    // Takes a still renderer out of its cell (it is then neither mover nor still).
    void LeaveCell(MeshRenderer& r);
    void AddMover(MeshRenderer& r);
    void RemoveMover(MeshRenderer& r);
    // Still renderers at or under object become movers (an animator came to move them).
    void StirUnder(const GameObject& object);
    // Whether this frame's draw lists are built: always with GL, on request with the null backend.
    bool BuildsLists() const;

    struct Brain {
        Ref<Camera> camera;          // the camera this state belongs to
        Ref<VirtualCamera> current;  // the virtual camera driving it
        bool driven = false;         // a virtual camera has placed it before
        bool blending = false;
        float elapsed = 0.0f;
        glm::vec3 fromPosition{0.0f};
        glm::quat fromRotation{1.0f, 0.0f, 0.0f, 0.0f};
        float fromFov = 60.0f;
    };

    Engine* _engine;
    std::unique_ptr<RenderBackend> _backend;
    RenderSettings _settings;
    int _width = 1280;
    int _height = 720;
    struct Mover {
        MeshRenderer* renderer;
        glm::mat4 lastWorld;  // its world matrix at the last frame
        int stillFrames;      // frames in a row it kept it
        // The nearest animator at or above it as found when AnimatorsEpoch was animatorsSeen.
        mutable const Animator* animator = nullptr;
        mutable std::uint64_t animatorsSeen = ~std::uint64_t{0};
    };
    std::vector<Mover> _movers;
    std::vector<std::unique_ptr<StillCell>> _stillCells;  // never freed before the renderer: watched flags live there
    std::unordered_map<std::uint64_t, std::size_t> _stillCellOf;  // grid coordinates to cell
    std::size_t _stillCount = 0;
    std::vector<Camera*> _cameras;
    std::vector<VirtualCamera*> _virtualCameras;
    std::vector<Light*> _lights;
    std::vector<Outline*> _outlines;
    std::vector<ParticleEffect*> _particleEffects;
    // The animators of each object, in the order registered, so that one comes and goes in the
    // time its object's few take, however many objects have one.
    std::unordered_map<const GameObject*, std::vector<Animator*>> _animatorsOn;
    // The object of each animator, to the one whose motion shows there (the last registered).
    std::unordered_map<const GameObject*, Animator*> _animatorOf;
    std::uint64_t _animatorChanges = 0;  // animators registered and removed
    mutable std::uint64_t _builds = 0;  // draw lists built: an animator's pose is worked out once in each
    unsigned long _enableCounter = 0;
    Brain _brain;
    std::vector<std::function<void()>> _overlays;
    DrawList _last;
    std::vector<OverlayDraw> _overlayDraws;
    FrameStats _stats;
};

}  // namespace engine
