#pragma once
// The interface: lays out, routes the pointer to and draws the widgets of every canvas.
//
// Reach it with engine::Interface(engine). The runtime provides it and runs its passes: pointer
// routing in the interface hook (before the frame calls), drawing in the render hook (after the
// 3D scene). It works without any window: layout and routing need no drawing. With a window,
// the platform calls AttachToWindow; from then on DrawFrame draws through ImGui's draw lists.
//
// Each frame, in the interface hook:
// - every touch of this frame's input in the order the touches began: a touch that began goes
//   to the topmost visible hit-testable widget under it (a modal panel takes it wherever it
//   lands, so nothing beneath the panel gets it); the widget keeps that touch, hearing its
//   drags and its end or cancel (a widget that was hidden or destroyed meanwhile hears a
//   cancel, or nothing);
// - then the shortcut keys pressed this frame (Button::SetShortcut);
// - then the joysticks take the keys if no touch drags them.
// Handlers run inside this pass and may change the interface; each touch after them sees the
// change. At most one click is delivered per frame.
//
// The layout of the canvases is kept from one frame to the next and worked out again only where
// something it depends on changed (the engine tells what: Engine::LayoutShape, LayoutMoves): the
// whole of it when what is shown or its order may have changed, or the screen's size; the rects
// beneath an object that moved or whose placement changed, otherwise. World-placed labels are
// worked out when they are drawn or asked about, and again only when a placement, the camera or
// the screen changed.
//
// The press guard: a touch that begins in the first kPressGuardSeconds of real time after a
// scene loaded, or after GuardPresses (a screen that pauses the game has opened), does nothing
// on a button or a slider. The widget under it still takes the touch, so nothing beneath gets
// it, but it is not pressed and its release clicks nothing: a click aimed at what was there
// before never picks what appeared under it. The joystick and the shortcut keys are not
// guarded (a key is not aimed at a place on the screen).

#include <array>
#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/ui/UiGeometry.h"

namespace engine {

class Canvas;
class Component;
class Engine;
class GameObject;
class InterfaceRenderer;
class Joystick;
class LayoutGroup;
class RectPlacement;
class Text;
class UiPainter;
class Widget;
struct PointerEvent;
struct Touch;

class InterfaceSystem {
public:
    static constexpr const char* kDefaultFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

    explicit InterfaceSystem(Engine& engine);
    ~InterfaceSystem();
    InterfaceSystem(const InterfaceSystem&) = delete;
    InterfaceSystem& operator=(const InterfaceSystem&) = delete;

    // --- Window ----------------------------------------------------------------------------
    // Sets up drawing on the window's GL context (which must be current). Returns false, with a
    // warning, if drawing cannot be set up; layout and routing go on regardless. sdlWindow is an SDL_Window*, glContext its
    // SDL_GLContext.
    bool AttachToWindow(void* sdlWindow, void* glContext);
    // Frees the GL side while the context is still current (before the window goes).
    void DetachFromWindow();
    bool HasWindow() const { return _renderer != nullptr; }
    // The font file of every label (read by AttachToWindow).
    void SetFontPath(std::string path) { _fontPath = std::move(path); }
    const std::string& FontPath() const { return _fontPath; }
    // Relative picture paths of images start here (empty: as given).
    void SetPictureFolder(std::string folder) { _pictureFolder = std::move(folder); }
    std::string ResolvePicture(const std::string& path) const;

    // --- World-placed labels ---------------------------------------------------------------
    // Projects a world point to screen pixels (y up); false when the point is behind the camera.
    using WorldToScreenFn = std::function<bool(const glm::vec3& world, glm::vec2& screen)>;
    // Without one, world-placed labels go through the renderer's main camera when there is a
    // renderer, and are not drawn otherwise.
    void SetWorldToScreen(WorldToScreenFn fn) {
        _worldToScreen = std::move(fn);
        _worldValid = false;
    }
    float WorldLabelReferenceHeight() const { return _worldLabelHeight; }
    void SetWorldLabelReferenceHeight(float height);

    // --- Frame passes ----------------------------------------------------------------------
    // Pointer routing (the interface hook runs it).
    void Route();
    // Draws the widgets on the window, over the 3D scene (the render hook runs it after the
    // renderer's); nothing without a window.
    void DrawFrame();
    // Paints every visible widget in draw order: world-placed labels first, then the canvases.
    void Draw(UiPainter& painter);

    // --- Queries ---------------------------------------------------------------------------
    glm::vec2 ScreenSize() const;
    // The widget a press at this screen point would go to now (a modal panel, if one blocks
    // it), or null.
    Widget* WidgetAt(glm::vec2 screen);
    // The corners of a widget's rect on screen now (bottom-left, bottom-right, top-right,
    // top-left of the rect, after scale and rotation); false if it is not visible.
    bool ScreenCorners(const Widget& widget, std::array<glm::vec2, 4>& corners);
    // Pixels per canvas unit of the canvas a widget is drawn in (the world label scale for a
    // world-placed label); 0 if it is not visible.
    float ScaleOf(const Widget& widget);

    // How often the layout was worked out (tests and benchmarks): as a whole, and only beneath
    // moved objects.
    struct LayoutCounts {
        std::uint64_t whole = 0;
        std::uint64_t moved = 0;
    };
    const LayoutCounts& Counts() const { return _counts; }
    // Drops the kept layout: the next look works it out as a whole (tests compare the two).
    void ForgetLayout() {
        _layoutValid = false;
        _worldValid = false;
    }

    // The widget that took this frame's touch of this finger (also on the frame the touch ends),
    // or null: a touch look can leave such touches alone.
    Widget* CapturedBy(int fingerId) const;

    // Claims this frame's click; false if a click was already delivered this frame.
    bool TakeClick();

    // --- Press guard -------------------------------------------------------------------------
    static constexpr float kPressGuardSeconds = 0.3f;
    // Starts the guard anew from now (a scene load starts it by itself).
    void GuardPresses();
    // Whether a press on a button that began at this frame's real time would be guarded.
    bool PressesGuarded() const;

    // Widgets that need the system without being found in a canvas walk sign up here.
    void Register(Canvas& canvas);
    void Register(Joystick& joystick);
    // A world-placed label signs up once (Text keeps track of that itself): many come and go
    // with the copies they are on, so it is not looked for among those listed.
    void Register(Text& worldLabel);
    // A world-placed label was shown or hidden.
    void WorldLabelsChanged() { _worldValid = false; }
    // The world-placed labels listed now, gone ones among them (tests).
    std::size_t WorldLabelsListed() const { return _worldLabels.size(); }

private:
    struct Node {
        GameObject* object;
        UiRect rect;        // in the element's own space (canvas units, y up)
        UiAffine toScreen;  // own space -> screen pixels (y up)
        glm::vec4 tint;
        float scale;                // pixels per canvas unit of its canvas
        long parent;                // its parent's node; -1 for a canvas
        const LayoutGroup* group;  // the first layout group on its object
    };
    struct Entry {
        Widget* widget;
        std::size_t node;
    };

    // The whole layout of the canvases.
    void Layout();
    // The kept layout, brought up to date.
    void EnsureLayout();
    bool LayoutKept() const;
    // Works out again, in place, the rects of a moved object and what lies beneath it (from its
    // parent down, or its whole canvas); false when the layout must be worked out as a whole.
    bool Relayout(GameObject& object);
    void LayoutCanvas(const Canvas& canvas);
    // Places an object whose rect in its parent's space is given, under a parent drawn through
    // parentToScreen, adding its scale and rotation about its pivot.
    void LayoutObject(GameObject& object, const RectPlacement* placement, const UiRect& rect,
                      const UiAffine& parentToScreen, const glm::vec4& tint, float scale, long parent);
    // The node of an object and those beneath it: appended, or written over where they are
    // while rewriting.
    void AddNode(GameObject& object, const UiRect& rect, const UiAffine& toScreen, glm::vec4 tint,
                 float scale, long parent);
    void LayoutChildren(std::size_t node);
    // tint times the tints of the object's visible widgets; finds its first layout group and
    // collects its widgets when asked.
    glm::vec4 OwnTint(const GameObject& object, glm::vec4 tint, const LayoutGroup** group, bool collect);
    void RefreshTints();
    void EnsureWorldLabels();
    // Takes the labels that are gone off the list.
    void DropGoneWorldLabels();
    // Where the layout draws a widget now (a world label's among the world labels), or null.
    const Node* FindNode(const Widget& widget);
    // Where entries put a widget among nodes (the kept layout as it stands), or null.
    static const Node* NodeIn(const std::vector<Entry>& entries, const std::vector<Node>& nodes, const Widget& widget);
    // Where one widget of a canvas is laid out, by the same steps as the whole layout but only
    // along the way from its root canvas down to it: the same rect, placement and scale. Null
    // when the whole layout leaves it out; whole when the way is not plain (then the whole
    // layout answers).
    enum class Placed { None, One, Whole };
    Placed PlaceOne(const Widget& widget, Node& out);
    // Where a widget is drawn now, by the cheaper of the kept layout and PlaceOne (into one), or
    // null when it is not drawn.
    const Node* NodeNow(const Widget& widget, Node& one);
    std::vector<Canvas*> RootCanvases();
    Widget* HitTest(glm::vec2 screen) const;
    bool IsOver(const Widget& widget, glm::vec2 screen) const;
    bool MakeEvent(const Widget& widget, const Touch& touch, bool over, PointerEvent& out) const;
    void RouteTouch(const Touch& touch);
    void RouteShortcuts();
    void UpdateJoysticks();

    Engine* _engine;
    std::unique_ptr<InterfaceRenderer> _renderer;
    std::string _fontPath = kDefaultFontPath;
    std::string _pictureFolder;
    WorldToScreenFn _worldToScreen;
    float _worldLabelHeight = 720.0f;

    std::vector<Ref<Canvas>> _canvases;
    std::vector<Ref<Joystick>> _joysticks;
    std::vector<Ref<Text>> _worldLabels;
    std::size_t _worldLabelsKept = 0;  // how many were listed when the gone ones were last dropped
    std::map<int, Ref<Widget>> _captures;  // finger id -> the widget that took its touch
    std::map<int, Ref<Widget>> _released;  // touches that ended or were cancelled this frame
    std::uint64_t _clickFrame = 0;
    bool _clicked = false;
    std::uint64_t _sceneLoadListener = 0;
    bool _guarding = false;
    float _guardStart = 0.0f;  // real seconds since the start

    // The kept layout of the canvases, with what it was worked out for.
    std::vector<Node> _nodes;
    std::vector<Entry> _entries;  // canvases' widgets in draw order
    bool _layoutValid = false;
    std::uint64_t _layoutShape = 0;
    glm::vec2 _layoutScreen{0.0f};
    LayoutCounts _counts;
    // While rewriting: the node written next, and whether the objects met are not those laid out.
    static constexpr std::size_t kNoRewrite = ~std::size_t{0};
    std::size_t _rewrite = kNoRewrite;
    bool _rewriteFailed = false;
    // The world-placed labels, with what they were worked out for.
    std::vector<Node> _worldNodes;
    std::vector<Entry> _worldEntries;
    bool _worldValid = false;
    std::uint64_t _worldPlacements = 0;
    std::uint64_t _worldShape = 0;
    glm::vec2 _worldScreen{0.0f};
    bool _worldProjects = false;
    glm::mat4 _worldViewProjection{1.0f};
    // Kept between passes so that a layout allocates nothing once they have grown: the widgets
    // of the objects being laid out (a stack, one run per object on the way down), the frame's
    // touches, the way up from one widget and its siblings' sizes.
    std::vector<Widget*> _widgetStack;
    std::vector<Touch> _touches;
    std::vector<GameObject*> _path;
    std::vector<glm::vec2> _sizes;
};

// The engine's interface system (the runtime provides it; an engine without one gets one here).
InterfaceSystem& Interface(Engine& engine);

}  // namespace engine
