/*
 * Turns the hierarchy of canvases into two flat lists, nodes (rect, transform to the screen, tint)
 * and entries (widgets in draw order, pointing at nodes by index), and answers drawing, touches
 * and queries from them. A node is stored before the nodes beneath it, so tints can be refreshed
 * in one forward pass and rects rewritten in place. Painting walks the entries forwards and hit
 * testing walks them backwards, which makes the widget painted last the first to be hit. HitTest
 * and MakeEvent read the lists as they stand, so their callers bring the layout up to date first.
 * World-placed labels have lists of their own, which the pointer passes do not read.
 */
#include "engine/ui/InterfaceSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/render/CameraMath.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectPlacement.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiPainter.h"
#include "engine/ui/Widget.h"
#include "ui/InterfaceRenderer.h"

namespace engine {

namespace {

// The element's own scale and rotation, seen along the view axis: the screen-plane part of its
// local rotation (a turn about the view axis exactly; a tilt about x or y foreshortens it)
// times its local scale.
glm::mat2 LocalLinear(const Transform& t) {
    // The columns of r are the turned axes, and glm::mat2 takes its values column by column, so
    // each axis is scaled by its own factor before the turn. A quarter turn about z with scale (2,
    // 3) gives the columns (0, 2) and (-3, 0).
    const glm::mat3 r = glm::mat3_cast(t.LocalRotation());
    const glm::vec3 s = t.LocalScale();
    return glm::mat2(r[0].x * s.x, r[0].y * s.x, r[1].x * s.y, r[1].y * s.y);
}

// Local paint coordinates (x right, y down from the rect's top-left) -> the element's own space.
UiAffine PaintToOwn(const UiRect& rect) {
    // The flip comes first and the move second. For a rect from (10, 20) to (110, 60), paint point
    // (0, 0) lands on (10, 60), the top-left, and (100, 40) lands on (110, 20), the bottom-right.
    return UiAffine::Translation({rect.min.x, rect.max.y}) * UiAffine::Scale({1.0f, -1.0f});
}

// Below this many listed world labels, the gone ones wait for the labels to be placed.
constexpr std::size_t kFewestWorldLabelsToDrop = 64;

// Takes what has gone off a list.
template <class T>
void DropGone(std::vector<Ref<T>>& list) {
    std::erase_if(list, [](const Ref<T>& r) { return !r; });
}

template <class T>
void AddOnce(std::vector<Ref<T>>& list, T& item) {
    // Dropping the gone entries here bounds the list without a separate clean-up pass; an item
    // already listed keeps its place.
    DropGone(list);
    for (const Ref<T>& r : list)
        if (r.Get() == &item) return;
    list.emplace_back(&item);
}

bool Visible(const Component& c) {
    return c.IsCreated() && c.IsActiveAndEnabled();
}

// The widgets that a press changes at once: the ones the press guard holds back.
bool IsGuardedControl(const Widget& w) {
    return dynamic_cast<const Button*>(&w) != nullptr || dynamic_cast<const Slider*>(&w) != nullptr;
}

// The object's place in the hierarchy, for ordering canvases: scene, then places from the root
// (a root's place in its scene's order, without a pass over the roots).
std::vector<long> HierarchyKey(Engine& engine, const GameObject& object) {
    // Collected from the object up to its root and then reversed, so that comparing two keys
    // compares the scene first, then the roots, then each level down. An object with sibling index
    // 1 under a root at place 3 of the active scene gets {0, 3, 1}. A parent's key is a prefix of
    // its child's and so sorts before it.
    std::vector<long> path;
    for (const Transform* t = &object.transform(); t; t = t->Parent())
        path.push_back(t->Parent() ? t->SiblingIndex() : object.GetScene().RootPlace(*t));
    path.push_back(&object.GetScene() == &engine.ActiveScene() ? 0 : 1);
    std::reverse(path.begin(), path.end());
    return path;
}

}  // namespace

InterfaceSystem::InterfaceSystem(Engine& engine) : _engine(&engine) {
    // Raised as the scene is left, right before the next one is built: the real time of the load.
    _sceneLoadListener = engine.OnSceneUnloading.AddListener([this](const Scene&) { GuardPresses(); });
}

InterfaceSystem::~InterfaceSystem() {
    // The listener captured this, so it has to go before the object does.
    _engine->OnSceneUnloading.RemoveListener(_sceneLoadListener);
    if (_renderer) _renderer->Shutdown();
}

// ---------------------------------------------------------------------------------------
// Window

bool InterfaceSystem::AttachToWindow(void* sdlWindow, void* glContext) {
    (void)glContext;  // drawing uses the context that is current
    // Attaching again while a renderer is held changes nothing and reports success, even for
    // another window; detach first to switch.
    if (_renderer) return true;
    auto renderer = std::make_unique<InterfaceRenderer>(_engine->GetLog());
    if (!renderer->Init(sdlWindow, _fontPath)) {
        _engine->GetLog().Warning("The interface cannot draw in this window; it runs without drawing");
        return false;
    }
    // Stored only after Init succeeded, so a non-null _renderer means drawing is set up. A failed
    // attempt leaves it null and can be repeated.
    _renderer = std::move(renderer);
    return true;
}

void InterfaceSystem::DetachFromWindow() {
    if (!_renderer) return;
    _renderer->Shutdown();
    _renderer.reset();
}

std::string InterfaceSystem::ResolvePicture(const std::string& path) const {
    // Only a leading slash marks a path as absolute. With the folder "pics", "a.png" becomes
    // "pics/a.png", while "/x/a.png" comes back as it is.
    if (path.empty() || path.front() == '/' || _pictureFolder.empty()) return path;
    return _pictureFolder + "/" + path;
}

void InterfaceSystem::SetWorldLabelReferenceHeight(float height) {
    // Values that are not finite or are below 1 are ignored and the earlier height stays.
    // EnsureWorldLabels divides by this height, so it must not reach zero.
    if (std::isfinite(height) && height >= 1.0f) _worldLabelHeight = height;
}

void InterfaceSystem::DrawFrame() {
    if (!_renderer) return;
    const Input& input = Input::Of(*_engine);
    _renderer->DrawFrame(*this, input.ScreenWidth(), input.ScreenHeight(),
                         _engine->GetTime().UnscaledDeltaTime());
}

// ---------------------------------------------------------------------------------------
// Registration

void InterfaceSystem::Register(Canvas& canvas) {
    // A new canvas can change what is shown and in which order, so the engine's layout shape is
    // touched as well; LayoutKept compares against that shape.
    AddOnce(_canvases, canvas);
    _engine->TouchLayoutShape();
}
void InterfaceSystem::Register(Joystick& joystick) {
    AddOnce(_joysticks, joystick);
}
void InterfaceSystem::Register(Text& worldLabel) {
    // The labels that are gone are dropped once the list has doubled since the last time (and
    // whenever the labels are placed), so that it stays within twice the labels alive.
    if (_worldLabels.size() >= std::max(kFewestWorldLabelsToDrop, 2 * _worldLabelsKept)) DropGoneWorldLabels();
    // Added without a search for duplicates, so registering the same label twice would list and
    // draw it twice.
    _worldLabels.emplace_back(&worldLabel);
    _worldValid = false;
}

void InterfaceSystem::DropGoneWorldLabels() {
    // The count kept here sets the next threshold in Register: after 100 labels are kept, the next
    // drop there waits for 200 listed; after 10, it waits for the minimum of 64.
    DropGone(_worldLabels);
    _worldLabelsKept = _worldLabels.size();
}

// ---------------------------------------------------------------------------------------
// Layout

glm::vec2 InterfaceSystem::ScreenSize() const {
    const Input& input = Input::Of(*_engine);
    return {static_cast<float>(input.ScreenWidth()), static_cast<float>(input.ScreenHeight())};
}

std::vector<Canvas*> InterfaceSystem::RootCanvases() {
    // With the gone canvases off the list, the pointers taken in the loop below can be used
    // without a null check.
    DropGone(_canvases);
    std::vector<Canvas*> roots;
    for (const Ref<Canvas>& ref : _canvases) {
        Canvas* canvas = ref.Get();
        if (!Visible(*canvas)) continue;
        bool nested = false;
        // A canvas is nested when an object above it has an enabled canvas; it is then laid out as
        // part of that outer one. A disabled canvas above does not count, so the inner one stays a
        // root.
        for (Transform* t = canvas->transform().Parent(); t && !nested; t = t->Parent()) {
            // What lies above a canvas decides its order and whether it is shown.
            _engine->StampAboveLayout(t->gameObject());
            const Canvas* outer = t->gameObject().GetComponent<Canvas>();
            nested = outer && outer->Enabled();
        }
        if (!nested) roots.push_back(canvas);
    }
    std::vector<std::pair<std::vector<long>, Canvas*>> keyed;
    for (Canvas* c : roots) {
        std::vector<long> key = HierarchyKey(*_engine, c->gameObject());
        // The sort order goes in front of the hierarchy key and therefore outweighs it: {0, 0, 5}
        // sorts before {1, 0, 2}. Canvases sorted later are painted later and lie on top.
        key.insert(key.begin(), c->SortOrder());
        keyed.emplace_back(std::move(key), c);
    }
    // Two canvases on the same object with the same sort order have equal keys; the stable sort
    // leaves them in the order they were registered.
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    roots.clear();
    for (auto& k : keyed) roots.push_back(k.second);
    return roots;
}

void InterfaceSystem::Layout() {
    _nodes.clear();
    _entries.clear();
    _engine->BeginLayoutStamps();
    ++_counts.whole;
    for (Canvas* canvas : RootCanvases()) LayoutCanvas(*canvas);
    _layoutValid = true;
    _layoutShape = _engine->LayoutShape();
    _layoutScreen = ScreenSize();
}

void InterfaceSystem::EnsureLayout() {
    if (!LayoutKept()) {
        Layout();
        return;
    }
    // Only rects moved: those of the moved objects and what lies beneath them are worked out
    // again where they are.
    const std::vector<GameObject*>& moved = _engine->LayoutMoves();
    if (moved.empty()) return;
    ++_counts.moved;
    for (GameObject* object : moved) {
        if (!Relayout(*object)) {
            Layout();
            return;
        }
    }
    _engine->ClearLayoutMoves();
}

bool InterfaceSystem::Relayout(GameObject& object) {
    // The index stamped on an object may come from an earlier layout, so it counts only if the
    // node found there still belongs to this object.
    const std::size_t node = Engine::LayoutNode(object);
    if (node >= _nodes.size() || _nodes[node].object != &object) return false;
    // _rewrite is the index of the next node to overwrite. Nodes are stored depth first, so the
    // first child of node 4 is node 5; if that child has one child of its own, node 4's second
    // child is node 7. Walking the hierarchy in the same order therefore meets the nodes in
    // sequence.
    _rewrite = node;
    _rewriteFailed = false;
    const long parent = _nodes[node].parent;
    if (parent < 0) {
        const Canvas* canvas = object.GetComponent<Canvas>();
        if (canvas) LayoutCanvas(*canvas);
        _rewriteFailed = _rewriteFailed || !canvas;
    } else {
        // From the parent down: siblings in a layout group move with their neighbour.
        _rewrite = static_cast<std::size_t>(parent) + 1;
        LayoutChildren(static_cast<std::size_t>(parent));
    }
    // Back to appending: AddNode decides by this value whether it overwrites nodes or adds them.
    _rewrite = kNoRewrite;
    return !_rewriteFailed;
}

void InterfaceSystem::LayoutCanvas(const Canvas& canvas) {
    // The screen size is turned into canvas units: 1920 by 1080 pixels at scale 1.5 give a rect of
    // 1280 by 720, and the node's transform multiplies by 1.5 to get back to pixels. The scale is
    // checked before the division, since zero or a value that is not finite would spoil the rect.
    const glm::vec2 screen = ScreenSize();
    const float scale = canvas.ScaleFor(screen);
    if (!std::isfinite(scale) || scale <= 0.0f) {
        _rewriteFailed = true;  // a canvas that was shown no longer is
        return;
    }
    // The canvas fills the screen: its own placement, scale and rotation play no part.
    AddNode(canvas.gameObject(), UiRect{{0.0f, 0.0f}, screen / scale}, UiAffine::Scale({scale, scale}),
            glm::vec4(1.0f), scale, -1);
}

void InterfaceSystem::LayoutObject(GameObject& object, const RectPlacement* placement, const UiRect& rect,
                                   const UiAffine& parentToScreen, const glm::vec4& tint, float scale,
                                   long parent) {
    const glm::vec2 pivot = placement ? placement->Pivot() : glm::vec2(0.5f);
    // The pivot point is moved to the origin, the object's scale and rotation are applied, and it
    // is moved back, so the pivot stays in place. For a rect from (0, 0) to (100, 40) with a
    // centred pivot, q is (50, 20), and a scale of 2 sends the corner (0, 0) to (-50, -20). The
    // local position of the transform plays no part; the rect alone places the object.
    const glm::vec2 q = rect.min + pivot * rect.Size();
    const UiAffine local{LocalLinear(object.transform()), glm::vec2(0.0f)};
    AddNode(object, rect, parentToScreen * UiAffine::Translation(q) * local * UiAffine::Translation(-q), tint,
            scale, parent);
}

glm::vec4 InterfaceSystem::OwnTint(const GameObject& object, glm::vec4 tint, const LayoutGroup** group,
                                   bool collect) {
    // Hidden widgets neither tint what lies below nor get collected. The first layout group is
    // reported even when it is disabled; LayoutChildren checks that before using it.
    for (const auto& c : object.Components()) {
        if (auto* w = GameObject::As<Widget>(c.get())) {
            if (!Visible(*w)) continue;
            tint *= w->SubtreeTint();
            if (collect) _widgetStack.push_back(w);
        } else if (group && !*group) {
            *group = GameObject::As<LayoutGroup>(c.get());
        }
    }
    return tint;
}

void InterfaceSystem::AddNode(GameObject& object, const UiRect& rect, const UiAffine& toScreen,
                              glm::vec4 tint, float scale, long parent) {
    if (_rewriteFailed) return;
    const bool rewriting = _rewrite != kNoRewrite;
    // One look at the components: the visible widgets (their tints reach everything below) and
    // the first layout group.
    const std::size_t first = _widgetStack.size();
    const LayoutGroup* group = nullptr;
    // Widgets are collected only when nodes are appended. A rewrite moves rects but leaves the
    // entries, and with them the draw order, as they were.
    tint = OwnTint(object, tint, &group, !rewriting);
    std::size_t node = 0;
    if (rewriting) {
        // The same objects in the same order: only rects move.
        node = _rewrite++;
        if (node >= _nodes.size() || _nodes[node].object != &object) {
            _rewriteFailed = true;
            return;
        }
        _nodes[node] = Node{&object, rect, toScreen, tint, scale, parent, group};
    } else {
        node = _nodes.size();
        _nodes.push_back(Node{&object, rect, toScreen, tint, scale, parent, group});
        _engine->StampLaidOut(object, node);
        // An object's own widgets are listed before its children are visited, so children are
        // painted over their parent. Entries hold an index and not a pointer, because _nodes may
        // reallocate while it grows.
        for (std::size_t i = first; i < _widgetStack.size(); ++i)
            if (_widgetStack[i]->OnCanvas()) _entries.push_back(Entry{_widgetStack[i], node});
        _widgetStack.resize(first);
    }
    LayoutChildren(node);
}

void InterfaceSystem::LayoutChildren(std::size_t node) {
    // A copy: laying out the children adds nodes.
    const Node n = _nodes[node];
    const auto parent = static_cast<long>(node);
    const std::vector<Transform*>& children = n.object->transform().Children();
    // Hidden children are left out before the group arranges anything, so they take up no slot.
    // shown, sizes and rects run in parallel: index i is the same child in each. A child without a
    // placement counts as 100 by 100.
    if (n.group && n.group->Enabled()) {
        std::vector<glm::vec2> sizes;
        std::vector<GameObject*> shown;
        for (Transform* child : children) {
            if (!child->gameObject().ActiveInHierarchy()) continue;
            shown.push_back(&child->gameObject());
            const RectPlacement* p = shown.back()->GetComponent<RectPlacement>();
            sizes.push_back(p ? p->Size() : glm::vec2(100.0f));
        }
        if (shown.empty()) return;
        const std::vector<UiRect> rects = n.group->Arrange(n.rect, sizes);
        for (std::size_t i = 0; i < shown.size(); ++i)
            LayoutObject(*shown[i], shown[i]->GetComponent<RectPlacement>(), rects[i], n.toScreen, n.tint, n.scale,
                         parent);
        return;
    }
    // By index: the children stay as they are while the layout runs.
    for (std::size_t i = 0; i < children.size(); ++i) {
        GameObject& c = children[i]->gameObject();
        if (!c.ActiveInHierarchy()) continue;
        // Outside a group, a child without a placement takes over its parent's whole rect.
        const RectPlacement* p = c.GetComponent<RectPlacement>();
        LayoutObject(c, p, p ? p->RectIn(n.rect) : n.rect, n.toScreen, n.tint, n.scale, parent);
    }
}

void InterfaceSystem::RefreshTints() {
    // A button's tint follows its state, which no layout waits for.
    for (Node& n : _nodes) {
        // The parent's tint is already refreshed at this point, because a parent's node comes
        // before its children's. Tints multiply on the way down: an alpha of 0.5 under an alpha of
        // 0.5 ends up as 0.25.
        const glm::vec4 above = n.parent < 0 ? glm::vec4(1.0f) : _nodes[static_cast<std::size_t>(n.parent)].tint;
        n.tint = OwnTint(*n.object, above, nullptr, false);
    }
}

void InterfaceSystem::EnsureWorldLabels() {
    // Done before the check for kept results, so it happens on every call, and the loop below can
    // use each label without a null check.
    DropGoneWorldLabels();
    // Without a projection of its own, every label goes through the renderer's main camera: its
    // matrix is worked out once for them all.
    const Renderer* renderer = _worldToScreen ? nullptr : _engine->Find<Renderer>();
    // Stays the identity when the caller supplies the projection or there is no renderer, so the
    // comparison below always has a defined value.
    glm::mat4 viewProjection(1.0f);
    const bool projects = _worldToScreen || (renderer && renderer->ScreenProjection(viewProjection));
    // Worked out again when the labels, their placements, the camera or the screen changed.
    if (_worldValid && _worldPlacements == _engine->PlacementEpoch() && _worldShape == _engine->LayoutShape() &&
        _worldScreen == ScreenSize() && _worldProjects == projects && _worldViewProjection == viewProjection)
        return;
    // Staying false with a caller's projection makes every later call work the labels out again.
    _worldValid = !_worldToScreen;  // a projection of the caller's may change at any time
    _worldPlacements = _engine->PlacementEpoch();
    _worldShape = _engine->LayoutShape();
    _worldScreen = ScreenSize();
    _worldProjects = projects;
    _worldViewProjection = viewProjection;
    _worldNodes.clear();
    _worldEntries.clear();
    if (_worldLabels.empty() || !projects) return;
    // Labels grow with the height of the screen: at 1080 pixels and a reference height of 720, one
    // label unit covers 1.5 pixels.
    const float unit = ScreenSize().y / _worldLabelHeight;
    for (const Ref<Text>& ref : _worldLabels) {
        Text* text = ref.Get();
        if (!Visible(*text) || !text->WorldPlaced()) continue;
        glm::vec2 point{0.0f};
        // The point is the label's position in the world. A label whose point cannot be projected
        // gets no entry, so it is not drawn and queries about it find nothing.
        const glm::vec3 world = text->transform().Position();
        if (_worldToScreen ? !_worldToScreen(world, point)
                           : !render::ProjectToScreen(viewProjection, world, renderer->Width(), renderer->Height(), point))
            continue;
        const RectPlacement* placement = text->gameObject().GetComponent<RectPlacement>();
        const glm::vec2 size = placement ? placement->Size() : glm::vec2(0.0f);
        const glm::vec2 pivot = placement ? placement->Pivot() : glm::vec2(0.5f);
        // The rect is laid around the pivot, so that the origin of the label's own space falls on
        // the projected point. A size of (100, 20) with pivot (0.5, 0) gives a rect from (-50, 0)
        // to (50, 20).
        const UiRect rect{-pivot * size, (glm::vec2(1.0f) - pivot) * size};
        const glm::vec3 s = text->transform().LocalScale();
        // Only the x and y of the label's own scale are used. Its rotation and the scale of its
        // parents do not enter, so the label stays upright on the screen.
        const UiAffine toScreen = UiAffine::Translation(point) * UiAffine::Scale({unit * s.x, unit * s.y});
        // The entry is added before its node, so the current size of _worldNodes is the index that
        // node is about to get. The order of these two lines matters.
        _worldEntries.push_back(Entry{text, _worldNodes.size()});
        _worldNodes.push_back(Node{&text->gameObject(), rect, toScreen, glm::vec4(1.0f), unit, -1, nullptr});
    }
}

const InterfaceSystem::Node* InterfaceSystem::NodeIn(const std::vector<Entry>& entries, const std::vector<Node>& nodes,
                                                     const Widget& widget) {
    for (const Entry& e : entries)
        if (e.widget == &widget) return &nodes[e.node];
    return nullptr;
}

const InterfaceSystem::Node* InterfaceSystem::FindNode(const Widget& widget) {
    // Either list is brought up to date before the search. The pointer returned leads into a
    // vector that the next layout may rebuild, so use it at once and do not keep it.
    if (widget.OnCanvas()) {
        EnsureLayout();
        return NodeIn(_entries, _nodes, widget);
    }
    EnsureWorldLabels();
    return NodeIn(_worldEntries, _worldNodes, widget);
}

// ---------------------------------------------------------------------------------------
// Hit testing

Widget* InterfaceSystem::HitTest(glm::vec2 screen) const {
    for (std::size_t i = _entries.size(); i-- > 0;) {
        Widget* w = _entries[i].widget;
        // Checked before the rect and before HitTestable: a modal widget takes the press wherever
        // it lands, and the walk never reaches what is painted beneath it. Its own children come
        // later in the entries and have had their turn by now.
        if (w->IsModal()) return w;
        if (!w->HitTestable()) continue;
        const Node& node = _nodes[_entries[i].node];
        // The press is brought into the widget's own space, which makes the test exact for turned
        // and scaled widgets too. On a canvas of scale 2, the screen point (300, 100) is tested as
        // (150, 50). A transform that cannot be inverted, such as one scaled to zero, is not hit.
        UiAffine inverse;
        if (node.toScreen.Invert(inverse) && node.rect.Contains(inverse.Apply(screen))) return w;
    }
    return nullptr;
}

bool InterfaceSystem::IsOver(const Widget& widget, glm::vec2 screen) const {
    const Widget* hit = HitTest(screen);
    if (!hit) return false;
    // A hit on something beneath the widget in the hierarchy counts as well, so a child in front
    // of it does not end the hover. An unrelated widget in front does.
    return hit == &widget || hit->transform().IsChildOf(widget.transform());
}

Widget* InterfaceSystem::WidgetAt(glm::vec2 screen) {
    EnsureLayout();
    return HitTest(screen);
}

InterfaceSystem::Placed InterfaceSystem::PlaceOne(const Widget& widget, Node& out) {
    if (!Visible(widget)) return Placed::None;
    if (!widget.OnCanvas()) return Placed::Whole;  // a label in the world
    // Index 0 is the widget's own object and the last index is the root of its hierarchy, so
    // stepping down from a canvas means counting backwards.
    _path.clear();
    for (const Transform* t = &widget.transform(); t; t = t->Parent()) _path.push_back(&t->gameObject());
    // Its root canvas: the outermost enabled canvas on the way up (RootCanvases).
    std::size_t top = _path.size();
    // The search does not stop at the first match; the last one found is the outermost enabled
    // canvas, the one RootCanvases would treat as the root.
    for (std::size_t i = 0; i < _path.size(); ++i)
        if (const Canvas* c = _path[i]->GetComponent<Canvas>(); c && c->Enabled()) top = i;
    if (top == _path.size()) return Placed::None;
    const Canvas* found = nullptr;
    for (const auto& c : _path[top]->Components()) {
        if (const Canvas* k = GameObject::As<Canvas>(c.get()); k && found) return Placed::Whole;  // two canvases
        else if (k) found = k;
    }
    const Canvas& canvas = *found;
    if (!Visible(canvas)) return Placed::None;

    // LayoutCanvas, then LayoutObject for each step down.
    const glm::vec2 screen = ScreenSize();
    const float scale = canvas.ScaleFor(screen);
    if (!std::isfinite(scale) || scale <= 0.0f) return Placed::None;
    // The tint stays white and the group null, because neither is worked out on this way. Callers
    // may use the rect, the transform and the scale of the result, but not its tint.
    out = Node{_path[top], UiRect{{0.0f, 0.0f}, screen / scale}, UiAffine::Scale({scale, scale}), glm::vec4(1.0f), scale, -1, nullptr};
    for (std::size_t i = top; i-- > 0;) {
        const GameObject& parent = *_path[i + 1];
        GameObject& child = *_path[i];
        const RectPlacement* placement = child.GetComponent<RectPlacement>();
        UiRect rect = out.rect;
        const LayoutGroup* group = parent.GetComponent<LayoutGroup>();
        if (group && group->Enabled()) {
            _sizes.clear();
            std::size_t index = 0;
            for (const Transform* sibling : parent.transform().Children()) {
                const GameObject& o = sibling->gameObject();
                if (!o.ActiveInHierarchy()) continue;
                // The child's slot is the number of active siblings before it. Among A, a hidden B
                // and C, C gets index 1, the same slot LayoutChildren gives it.
                if (&o == &child) index = _sizes.size();
                const RectPlacement* p = o.GetComponent<RectPlacement>();
                _sizes.push_back(p ? p->Size() : glm::vec2(100.0f));
            }
            rect = group->Arrange(out.rect, _sizes)[index];
        } else if (placement) {
            rect = placement->RectIn(out.rect);
        }
        const glm::vec2 pivot = placement ? placement->Pivot() : glm::vec2(0.5f);
        const glm::vec2 q = rect.min + pivot * rect.Size();
        const UiAffine local{LocalLinear(child.transform()), glm::vec2(0.0f)};
        out.toScreen = out.toScreen * UiAffine::Translation(q) * local * UiAffine::Translation(-q);
        out.rect = rect;
        out.object = &child;
    }
    return Placed::One;
}

bool InterfaceSystem::LayoutKept() const {
    // Moved objects do not count here. A layout with pending moves is still kept, and EnsureLayout
    // then rewrites only the rects concerned.
    return _layoutValid && _layoutShape == _engine->LayoutShape() && _layoutScreen == ScreenSize();
}

const InterfaceSystem::Node* InterfaceSystem::NodeNow(const Widget& widget, Node& one) {
    // The kept layout answers while it holds (at most a few rects to work out again); otherwise
    // the way down from its canvas does, which is cheaper than the whole layout.
    if (LayoutKept() || !widget.OnCanvas()) return FindNode(widget);
    const Placed placed = PlaceOne(widget, one);
    return placed == Placed::One ? &one : placed == Placed::Whole ? FindNode(widget) : nullptr;
}

bool InterfaceSystem::ScreenCorners(const Widget& widget, std::array<glm::vec2, 4>& corners) {
    Node one{};
    const Node* n = NodeNow(widget, one);
    if (!n) return false;
    corners = {n->toScreen.Apply(n->rect.min), n->toScreen.Apply({n->rect.max.x, n->rect.min.y}),
               n->toScreen.Apply(n->rect.max), n->toScreen.Apply({n->rect.min.x, n->rect.max.y})};
    return true;
}

float InterfaceSystem::ScaleOf(const Widget& widget) {
    Node one{};
    const Node* n = NodeNow(widget, one);
    return n ? n->scale : 0.0f;
}

// ---------------------------------------------------------------------------------------
// Routing

Widget* InterfaceSystem::CapturedBy(int fingerId) const {
    // Touches still held are looked up before released ones, so if a finger's touch ended and a
    // new one was taken in the same pass, the widget holding the new one is returned.
    if (auto it = _captures.find(fingerId); it != _captures.end()) return it->second.Get();
    if (auto it = _released.find(fingerId); it != _released.end()) return it->second.Get();
    return nullptr;
}

bool InterfaceSystem::TakeClick() {
    const std::uint64_t frame = Input::Of(*_engine).FrameCount();
    // _clicked is needed next to the frame number: _clickFrame starts at 0, so without the flag a
    // first click in frame 0 would look already taken.
    if (_clicked && _clickFrame == frame) return false;
    _clicked = true;
    _clickFrame = frame;
    return true;
}

void InterfaceSystem::GuardPresses() {
    _guarding = true;
    _guardStart = _engine->GetTime().RealTimeSinceStart();
}

bool InterfaceSystem::PressesGuarded() const {
    // A guard started at 10.0 seconds still holds at 10.2 and is over at 10.35. _guarding keeps
    // the initial start time of 0 from guarding the first moments of the run when nobody asked for
    // it.
    return _guarding && _engine->GetTime().RealTimeSinceStart() - _guardStart < kPressGuardSeconds;
}

bool InterfaceSystem::MakeEvent(const Widget& widget, const Touch& touch, bool over,
                                PointerEvent& out) const {
    // Searches the canvas entries without updating them; RouteTouch has done that. A widget that
    // is not among them gets no event.
    const Node* node = NodeIn(_entries, _nodes, widget);
    if (!node) return false;
    const Node& n = *node;
    out.fingerId = touch.fingerId;
    out.screen = touch.position;
    out.rect = n.rect;
    out.over = over;
    UiAffine inverse;
    // If the transform cannot be inverted, the centre of the rect stands in for the touch point,
    // so the handler still gets a point inside the widget.
    out.local = n.toScreen.Invert(inverse) ? inverse.Apply(touch.position) : n.rect.Center();
    return true;
}

void InterfaceSystem::Route() {
    // Releases are remembered until the next pass starts, so code that runs after this one in the
    // frame can still learn from CapturedBy that a widget had the touch.
    _released.clear();
    // Touches held by widgets that have gone.
    for (auto it = _captures.begin(); it != _captures.end();) {
        Widget* w = it->second.Get();
        if (!w) {
            it = _captures.erase(it);
        } else if (!Visible(*w)) {
            // The finger is copied and the capture erased before the widget is told, because the
            // handler may look at the captures and the entry must be gone by then.
            const int finger = it->first;
            it = _captures.erase(it);
            w->PointerCancel(finger);
        } else {
            ++it;
        }
    }
    // A copy: handlers may script input.
    _touches = Input::Of(*_engine).Touches();
    for (const Touch& t : _touches) RouteTouch(t);
    RouteShortcuts();
    UpdateJoysticks();
}

void InterfaceSystem::RouteTouch(const Touch& t) {
    EnsureLayout();
    if (t.phase == TouchPhase::Began) {
        // A finger that begins again while its earlier touch is still held never reported an end.
        // The earlier widget hears a cancel before the new touch is handed out.
        if (auto old = _captures.find(t.fingerId); old != _captures.end()) {
            Widget* w = old->second.Get();
            _captures.erase(old);
            if (w) w->PointerCancel(t.fingerId);
        }
        Widget* w = HitTest(t.position);
        if (!w) return;
        // Captured before asking whether the widget can be pressed, so a disabled or guarded
        // control still swallows the touch and nothing beneath it reacts.
        _captures[t.fingerId] = Ref<Widget>(w);
        PointerEvent e;
        const bool guarded = IsGuardedControl(*w) && PressesGuarded();
        if (w->Interactable() && !guarded && MakeEvent(*w, t, true, e)) w->PointerDown(e);
        return;
    }

    // A touch that began over no widget has no entry here and is ignored for its whole life, even
    // if it later slides onto one.
    auto it = _captures.find(t.fingerId);
    if (it == _captures.end()) return;
    Widget* w = it->second.Get();
    if (!w) {
        _captures.erase(it);
        return;
    }
    // Noted before the capture is erased and before any handler runs, so CapturedBy goes on naming
    // this widget for the rest of the frame.
    if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Cancelled) _released[t.fingerId] = it->second;
    PointerEvent e;
    const bool present = Visible(*w) && MakeEvent(*w, t, false, e);
    if (t.phase == TouchPhase::Cancelled || !present) {
        _captures.erase(it);
        w->PointerCancel(t.fingerId);
        return;
    }
    e.over = IsOver(*w, t.position);
    if (t.phase == TouchPhase::Ended) {
        // The capture ends before PointerUp, since the handler may run arbitrary game code that
        // changes the interface.
        _captures.erase(it);
        w->PointerUp(e);
    } else {
        w->PointerDrag(e);
    }
}

void InterfaceSystem::RouteShortcuts() {
    const Input& input = Input::Of(*_engine);
    for (int k = 0; k < static_cast<int>(Key::Count); ++k) {
        const Key key = static_cast<Key>(k);
        if (!input.KeyPressed(key)) continue;
        // Inside the key loop because the click of an earlier key may have changed the interface.
        // Frames without a pressed key skip the work.
        EnsureLayout();
        for (std::size_t i = _entries.size(); i-- > 0;) {
            Widget* w = _entries[i].widget;
            // Buttons painted above the modal widget, its own children among them, have been
            // looked at by now; those beneath it are cut off from the keys.
            if (w->IsModal()) break;
            auto* button = dynamic_cast<Button*>(w);
            if (!button || !button->HasShortcut() || button->Shortcut() != key || !button->Interactable())
                continue;
            // If a click was already delivered this frame, the shortcut is dropped and not kept
            // for later. The loop ends after one match in either case, so it does not go on over
            // entries the handler may have changed.
            if (TakeClick()) button->OnClick.Invoke();
            break;
        }
    }
}

void InterfaceSystem::UpdateJoysticks() {
    DropGone(_joysticks);
    if (_joysticks.empty()) return;
    EnsureLayout();
    const Input& input = Input::Of(*_engine);
    for (const Ref<Joystick>& ref : _joysticks) {
        Joystick* j = ref.Get();
        if (!Visible(*j)) continue;
        // Blocked by a modal panel drawn above it (one that is not under any canvas is never).
        bool blocked = !j->Interactable();
        // The entries run in draw order, so a modal widget met after the joystick lies above it
        // and blocks it; one met before lies beneath and does not.
        bool seen = false;
        for (const Entry& e : _entries) {
            if (e.widget == j)
                seen = true;
            else if (seen && e.widget->IsModal())
                blocked = true;
        }
        j->UpdateFromKeys(input, blocked);
    }
}

// ---------------------------------------------------------------------------------------
// Drawing

void InterfaceSystem::Draw(UiPainter& painter) {
    EnsureWorldLabels();
    EnsureLayout();
    // Must follow EnsureLayout, since it reads the parent links of the current nodes and
    // overwrites their tints just before they are painted.
    RefreshTints();
    auto paint = [&](const Entry& e, const Node& n) {
        // Paint coordinates are flipped into the widget's own space first and then taken to the
        // screen, so Paint can draw from (0, 0) to the rect's size without knowing where it is.
        painter.BeginElement(*e.widget, n.toScreen * PaintToOwn(n.rect));
        e.widget->Paint(painter, n.rect.Size(), n.tint);
        painter.EndElement();
    };
    for (const Entry& e : _worldEntries) paint(e, _worldNodes[e.node]);
    for (const Entry& e : _entries) paint(e, _nodes[e.node]);
}

// ---------------------------------------------------------------------------------------

InterfaceSystem& Interface(Engine& engine) {
    if (InterfaceSystem* existing = engine.Find<InterfaceSystem>()) return *existing;
    // Ownership passes to the engine. Later calls are meant to find this instance through Find, so
    // callers hold a reference and do not delete it.
    return engine.Provide(std::make_unique<InterfaceSystem>(engine));
}

}  // namespace engine
