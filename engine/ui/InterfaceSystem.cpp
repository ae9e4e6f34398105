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
    const glm::mat3 r = glm::mat3_cast(t.LocalRotation());
    const glm::vec3 s = t.LocalScale();
    return glm::mat2(r[0].x * s.x, r[0].y * s.x, r[1].x * s.y, r[1].y * s.y);
}

// Local paint coordinates (x right, y down from the rect's top-left) -> the element's own space.
UiAffine PaintToOwn(const UiRect& rect) {
    return UiAffine::Translation({rect.min.x, rect.max.y}) * UiAffine::Scale({1.0f, -1.0f});
}

template <class T>
void AddOnce(std::vector<Ref<T>>& list, T& item) {
    std::erase_if(list, [](const Ref<T>& r) { return !r; });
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

// The object's place in the hierarchy, for ordering canvases: scene, then indices from the root.
std::vector<int> HierarchyKey(Engine& engine, const GameObject& object) {
    std::vector<int> path;
    for (const Transform* t = &object.transform(); t; t = t->Parent()) path.push_back(t->SiblingIndex());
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
    _engine->OnSceneUnloading.RemoveListener(_sceneLoadListener);
    if (_renderer) _renderer->Shutdown();
}

// ---------------------------------------------------------------------------------------
// Window

bool InterfaceSystem::AttachToWindow(void* sdlWindow, void* glContext) {
    (void)glContext;  // drawing uses the context that is current
    if (_renderer) return true;
    auto renderer = std::make_unique<InterfaceRenderer>(_engine->GetLog());
    if (!renderer->Init(sdlWindow, _fontPath)) {
        _engine->GetLog().Warning("The interface cannot draw in this window; it runs without drawing");
        return false;
    }
    _renderer = std::move(renderer);
    return true;
}

void InterfaceSystem::DetachFromWindow() {
    if (!_renderer) return;
    _renderer->Shutdown();
    _renderer.reset();
}

std::string InterfaceSystem::ResolvePicture(const std::string& path) const {
    if (path.empty() || path.front() == '/' || _pictureFolder.empty()) return path;
    return _pictureFolder + "/" + path;
}

void InterfaceSystem::SetWorldLabelReferenceHeight(float height) {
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
    AddOnce(_canvases, canvas);
}
void InterfaceSystem::Register(Joystick& joystick) {
    AddOnce(_joysticks, joystick);
}
void InterfaceSystem::Register(Text& worldLabel) {
    AddOnce(_worldLabels, worldLabel);
}

// ---------------------------------------------------------------------------------------
// Layout

glm::vec2 InterfaceSystem::ScreenSize() const {
    const Input& input = Input::Of(*_engine);
    return {static_cast<float>(input.ScreenWidth()), static_cast<float>(input.ScreenHeight())};
}

std::vector<Canvas*> InterfaceSystem::RootCanvases() {
    std::erase_if(_canvases, [](const Ref<Canvas>& r) { return !r; });
    std::vector<Canvas*> roots;
    for (const Ref<Canvas>& ref : _canvases) {
        Canvas* canvas = ref.Get();
        if (!Visible(*canvas)) continue;
        bool nested = false;
        for (const Transform* t = canvas->transform().Parent(); t && !nested; t = t->Parent()) {
            const Canvas* outer = t->gameObject().GetComponent<Canvas>();
            nested = outer && outer->Enabled();
        }
        if (!nested) roots.push_back(canvas);
    }
    std::vector<std::pair<std::vector<int>, Canvas*>> keyed;
    for (Canvas* c : roots) {
        std::vector<int> key = HierarchyKey(*_engine, c->gameObject());
        key.insert(key.begin(), c->SortOrder());
        keyed.emplace_back(std::move(key), c);
    }
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    roots.clear();
    for (auto& k : keyed) roots.push_back(k.second);
    return roots;
}

void InterfaceSystem::Layout() {
    _nodes.clear();
    _entries.clear();
    _worldEntries.clear();
    LayoutWorldLabels();
    for (Canvas* canvas : RootCanvases()) LayoutCanvas(*canvas);
    _layoutValid = true;
}

void InterfaceSystem::EnsureLayout() {
    if (!_layoutValid) Layout();
}

void InterfaceSystem::LayoutCanvas(Canvas& canvas) {
    const glm::vec2 screen = ScreenSize();
    const float scale = canvas.ScaleFor(screen);
    if (!std::isfinite(scale) || scale <= 0.0f) return;
    // The canvas fills the screen: its own placement, scale and rotation play no part.
    AddNode(canvas.gameObject(), UiRect{{0.0f, 0.0f}, screen / scale}, UiAffine::Scale({scale, scale}),
            glm::vec4(1.0f), scale);
}

void InterfaceSystem::LayoutObject(GameObject& object, const RectPlacement* placement, const UiRect& rect,
                                   const UiAffine& parentToScreen, const glm::vec4& tint, float scale) {
    const glm::vec2 pivot = placement ? placement->Pivot() : glm::vec2(0.5f);
    const glm::vec2 q = rect.min + pivot * rect.Size();
    const UiAffine local{LocalLinear(object.transform()), glm::vec2(0.0f)};
    AddNode(object, rect, parentToScreen * UiAffine::Translation(q) * local * UiAffine::Translation(-q), tint,
            scale);
}

void InterfaceSystem::AddNode(GameObject& object, const UiRect& rect, const UiAffine& toScreen,
                              glm::vec4 tint, float scale) {
    // One look at the components: the visible widgets (their tints reach everything below) and
    // the first layout group.
    const std::size_t first = _widgetStack.size();
    const LayoutGroup* group = nullptr;
    for (const auto& c : object.Components()) {
        if (auto* w = GameObject::As<Widget>(c.get())) {
            if (!Visible(*w)) continue;
            tint *= w->SubtreeTint();
            _widgetStack.push_back(w);
        } else if (!group) {
            group = GameObject::As<LayoutGroup>(c.get());
        }
    }
    const std::size_t node = _nodes.size();
    _nodes.push_back(Node{&object, rect, toScreen, tint, scale});
    for (std::size_t i = first; i < _widgetStack.size(); ++i)
        if (_widgetStack[i]->OnCanvas()) _entries.push_back(Entry{_widgetStack[i], node});
    _widgetStack.resize(first);

    const std::vector<Transform*>& children = object.transform().Children();
    if (group && group->Enabled()) {
        std::vector<glm::vec2> sizes;
        std::vector<GameObject*> shown;
        for (Transform* child : children) {
            if (!child->gameObject().ActiveInHierarchy()) continue;
            shown.push_back(&child->gameObject());
            const RectPlacement* p = shown.back()->GetComponent<RectPlacement>();
            sizes.push_back(p ? p->Size() : glm::vec2(100.0f));
        }
        if (shown.empty()) return;
        const std::vector<UiRect> rects = group->Arrange(rect, sizes);
        for (std::size_t i = 0; i < shown.size(); ++i)
            LayoutObject(*shown[i], shown[i]->GetComponent<RectPlacement>(), rects[i], toScreen, tint, scale);
        return;
    }
    // By index: the children stay as they are while the layout runs.
    for (std::size_t i = 0; i < children.size(); ++i) {
        GameObject& c = children[i]->gameObject();
        if (!c.ActiveInHierarchy()) continue;
        const RectPlacement* p = c.GetComponent<RectPlacement>();
        LayoutObject(c, p, p ? p->RectIn(rect) : rect, toScreen, tint, scale);
    }
}

void InterfaceSystem::LayoutWorldLabels() {
    std::erase_if(_worldLabels, [](const Ref<Text>& r) { return !r; });
    if (_worldLabels.empty()) return;
    const float unit = ScreenSize().y / _worldLabelHeight;
    // Without a projection of its own, every label goes through the renderer's main camera: its
    // matrix is worked out once for them all.
    const Renderer* renderer = _worldToScreen ? nullptr : _engine->Find<Renderer>();
    glm::mat4 viewProjection(1.0f);
    const bool projects = _worldToScreen || (renderer && renderer->ScreenProjection(viewProjection));
    if (!projects) return;
    for (const Ref<Text>& ref : _worldLabels) {
        Text* text = ref.Get();
        if (!Visible(*text) || !text->WorldPlaced()) continue;
        glm::vec2 point{0.0f};
        const glm::vec3 world = text->transform().Position();
        if (_worldToScreen ? !_worldToScreen(world, point)
                           : !render::ProjectToScreen(viewProjection, world, renderer->Width(), renderer->Height(), point))
            continue;
        const RectPlacement* placement = text->gameObject().GetComponent<RectPlacement>();
        const glm::vec2 size = placement ? placement->Size() : glm::vec2(0.0f);
        const glm::vec2 pivot = placement ? placement->Pivot() : glm::vec2(0.5f);
        const UiRect rect{-pivot * size, (glm::vec2(1.0f) - pivot) * size};
        const glm::vec3 s = text->transform().LocalScale();
        const UiAffine toScreen = UiAffine::Translation(point) * UiAffine::Scale({unit * s.x, unit * s.y});
        _worldEntries.push_back(Entry{text, _nodes.size()});
        _nodes.push_back(Node{&text->gameObject(), rect, toScreen, glm::vec4(1.0f), unit});
    }
}

const InterfaceSystem::Entry* InterfaceSystem::FindEntry(const Widget& widget) const {
    for (const Entry& e : _entries)
        if (e.widget == &widget) return &e;
    for (const Entry& e : _worldEntries)
        if (e.widget == &widget) return &e;
    return nullptr;
}

// ---------------------------------------------------------------------------------------
// Hit testing

Widget* InterfaceSystem::HitTest(glm::vec2 screen) const {
    for (std::size_t i = _entries.size(); i-- > 0;) {
        Widget* w = _entries[i].widget;
        if (w->IsModal()) return w;
        if (!w->HitTestable()) continue;
        const Node& node = _nodes[_entries[i].node];
        UiAffine inverse;
        if (node.toScreen.Invert(inverse) && node.rect.Contains(inverse.Apply(screen))) return w;
    }
    return nullptr;
}

bool InterfaceSystem::IsOver(const Widget& widget, glm::vec2 screen) const {
    const Widget* hit = HitTest(screen);
    if (!hit) return false;
    return hit == &widget || hit->transform().IsChildOf(widget.transform());
}

Widget* InterfaceSystem::WidgetAt(glm::vec2 screen) {
    Layout();
    return HitTest(screen);
}

InterfaceSystem::Placed InterfaceSystem::PlaceOne(const Widget& widget, Node& out) {
    if (!Visible(widget)) return Placed::None;
    if (!widget.OnCanvas()) return Placed::Whole;  // a label in the world
    _path.clear();
    for (const Transform* t = &widget.transform(); t; t = t->Parent()) _path.push_back(&t->gameObject());
    // Its root canvas: the outermost enabled canvas on the way up (RootCanvases).
    std::size_t top = _path.size();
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
    out = Node{_path[top], UiRect{{0.0f, 0.0f}, screen / scale}, UiAffine::Scale({scale, scale}), glm::vec4(1.0f), scale};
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

bool InterfaceSystem::ScreenCorners(const Widget& widget, std::array<glm::vec2, 4>& corners) {
    Node one{};
    const Placed placed = PlaceOne(widget, one);
    if (placed == Placed::None) return false;
    const Entry* e = nullptr;
    if (placed == Placed::Whole) {
        Layout();
        e = FindEntry(widget);
        if (!e) return false;
    }
    const Node& n = e ? _nodes[e->node] : one;
    corners = {n.toScreen.Apply(n.rect.min), n.toScreen.Apply({n.rect.max.x, n.rect.min.y}),
               n.toScreen.Apply(n.rect.max), n.toScreen.Apply({n.rect.min.x, n.rect.max.y})};
    return true;
}

float InterfaceSystem::ScaleOf(const Widget& widget) {
    Node one{};
    if (const Placed placed = PlaceOne(widget, one); placed != Placed::Whole)
        return placed == Placed::One ? one.scale : 0.0f;
    Layout();
    const Entry* e = FindEntry(widget);
    return e ? _nodes[e->node].scale : 0.0f;
}

// ---------------------------------------------------------------------------------------
// Routing

Widget* InterfaceSystem::CapturedBy(int fingerId) const {
    if (auto it = _captures.find(fingerId); it != _captures.end()) return it->second.Get();
    if (auto it = _released.find(fingerId); it != _released.end()) return it->second.Get();
    return nullptr;
}

bool InterfaceSystem::TakeClick() {
    const std::uint64_t frame = Input::Of(*_engine).FrameCount();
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
    return _guarding && _engine->GetTime().RealTimeSinceStart() - _guardStart < kPressGuardSeconds;
}

bool InterfaceSystem::MakeEvent(const Widget& widget, const Touch& touch, bool over,
                                PointerEvent& out) const {
    const Entry* e = FindEntry(widget);
    if (!e) return false;
    const Node& n = _nodes[e->node];
    out.fingerId = touch.fingerId;
    out.screen = touch.position;
    out.rect = n.rect;
    out.over = over;
    UiAffine inverse;
    out.local = n.toScreen.Invert(inverse) ? inverse.Apply(touch.position) : n.rect.Center();
    return true;
}

void InterfaceSystem::Route() {
    _layoutValid = false;
    _released.clear();
    // Touches held by widgets that have gone.
    for (auto it = _captures.begin(); it != _captures.end();) {
        Widget* w = it->second.Get();
        if (!w) {
            it = _captures.erase(it);
        } else if (!Visible(*w)) {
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
        if (auto old = _captures.find(t.fingerId); old != _captures.end()) {
            Widget* w = old->second.Get();
            _captures.erase(old);
            if (w) w->PointerCancel(t.fingerId);
        }
        Widget* w = HitTest(t.position);
        if (!w) return;
        _captures[t.fingerId] = Ref<Widget>(w);
        PointerEvent e;
        const bool guarded = IsGuardedControl(*w) && PressesGuarded();
        if (w->Interactable() && !guarded && MakeEvent(*w, t, true, e)) {
            w->PointerDown(e);
            _layoutValid = false;
        }
        return;
    }

    auto it = _captures.find(t.fingerId);
    if (it == _captures.end()) return;
    Widget* w = it->second.Get();
    if (!w) {
        _captures.erase(it);
        return;
    }
    if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Cancelled) _released[t.fingerId] = it->second;
    PointerEvent e;
    const bool present = Visible(*w) && MakeEvent(*w, t, false, e);
    if (t.phase == TouchPhase::Cancelled || !present) {
        _captures.erase(it);
        w->PointerCancel(t.fingerId);
        _layoutValid = false;
        return;
    }
    e.over = IsOver(*w, t.position);
    if (t.phase == TouchPhase::Ended) {
        _captures.erase(it);
        w->PointerUp(e);
    } else {
        w->PointerDrag(e);
    }
    _layoutValid = false;
}

void InterfaceSystem::RouteShortcuts() {
    const Input& input = Input::Of(*_engine);
    for (int k = 0; k < static_cast<int>(Key::Count); ++k) {
        const Key key = static_cast<Key>(k);
        if (!input.KeyPressed(key)) continue;
        EnsureLayout();
        for (std::size_t i = _entries.size(); i-- > 0;) {
            Widget* w = _entries[i].widget;
            if (w->IsModal()) break;
            auto* button = dynamic_cast<Button*>(w);
            if (!button || !button->HasShortcut() || button->Shortcut() != key || !button->Interactable())
                continue;
            if (TakeClick()) button->OnClick.Invoke();
            _layoutValid = false;
            break;
        }
    }
}

void InterfaceSystem::UpdateJoysticks() {
    std::erase_if(_joysticks, [](const Ref<Joystick>& r) { return !r; });
    if (_joysticks.empty()) return;
    EnsureLayout();
    const Input& input = Input::Of(*_engine);
    for (const Ref<Joystick>& ref : _joysticks) {
        Joystick* j = ref.Get();
        if (!Visible(*j)) continue;
        // Blocked by a modal panel drawn above it (one that is not under any canvas is never).
        bool blocked = !j->Interactable();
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
    Layout();
    auto paint = [&](const Entry& e) {
        const Node& n = _nodes[e.node];
        painter.BeginElement(*e.widget, n.toScreen * PaintToOwn(n.rect));
        e.widget->Paint(painter, n.rect.Size(), n.tint);
        painter.EndElement();
    };
    for (const Entry& e : _worldEntries) paint(e);
    for (const Entry& e : _entries) paint(e);
}

// ---------------------------------------------------------------------------------------

InterfaceSystem& Interface(Engine& engine) {
    if (InterfaceSystem* existing = engine.Find<InterfaceSystem>()) return *existing;
    return engine.Provide(std::make_unique<InterfaceSystem>(engine));
}

}  // namespace engine
