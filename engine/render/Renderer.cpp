#include "engine/render/Renderer.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <unordered_map>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/math/Math.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraMath.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Outline.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/PngFile.h"
#include "engine/render/VirtualCamera.h"
#include "render/RenderBackend.h"

namespace engine {

namespace {

constexpr int kMaxPictureSide = 8192;

template <class T>
void AddTo(std::vector<T*>& list, T& item) {
    if (std::find(list.begin(), list.end(), &item) == list.end()) list.push_back(&item);
}
template <class T>
void RemoveFrom(std::vector<T*>& list, T& item) {
    list.erase(std::remove(list.begin(), list.end(), &item), list.end());
}

// The six planes of a view-projection matrix, pointing inwards (x, y, z, d).
struct Frustum {
    glm::vec4 planes[6];
    explicit Frustum(const glm::mat4& m) {
        const glm::vec4 row0(m[0][0], m[1][0], m[2][0], m[3][0]);
        const glm::vec4 row1(m[0][1], m[1][1], m[2][1], m[3][1]);
        const glm::vec4 row2(m[0][2], m[1][2], m[2][2], m[3][2]);
        const glm::vec4 row3(m[0][3], m[1][3], m[2][3], m[3][3]);
        planes[0] = row3 + row0;
        planes[1] = row3 - row0;
        planes[2] = row3 + row1;
        planes[3] = row3 - row1;
        planes[4] = row3 + row2;
        planes[5] = row3 - row2;
        for (auto& p : planes) {
            const float len = glm::length(glm::vec3(p));
            if (len > 0.0f) p /= len;
        }
    }
    static constexpr std::uint8_t kAllPlanes = 0x3f;
    // Whether a sphere is in view by the planes of the mask (the others it is known to be within).
    bool Sees(const glm::vec3& centre, float radius, std::uint8_t mask = kAllPlanes) const {
        for (std::size_t i = 0; i < 6; ++i) {
            const glm::vec4& p = planes[i];
            if ((static_cast<unsigned>(mask) & (1u << i)) != 0 && !Within(p, centre, radius)) return false;
        }
        return true;
    }
    // Whether a sphere is not wholly behind one plane.
    static bool Within(const glm::vec4& p, const glm::vec3& centre, float radius) {
        return !(glm::dot(glm::vec3(p), centre) + p.w < -radius);
    }
    // The planes of the mask, in order, into picked; how many.
    std::size_t Pick(std::uint8_t mask, glm::vec4 (&picked)[6]) const {
        std::size_t n = 0;
        for (std::size_t i = 0; i < 6; ++i)
            if ((static_cast<unsigned>(mask) & (1u << i)) != 0) picked[n++] = planes[i];
        return n;
    }
    enum class Box { Outside, Inside, Partly };
    // Where a box lies, by pad metres at least (Partly when any plane is nearer than that); the
    // planes nearer than that are set in near.
    Box Holds(const glm::vec3& min, const glm::vec3& max, float pad, std::uint8_t& near) const {
        Box result = Box::Inside;
        near = 0;
        for (std::size_t i = 0; i < 6; ++i) {
            const glm::vec4& p = planes[i];
            const glm::vec3 n(p);
            const glm::vec3 farthest(n.x >= 0.0f ? max.x : min.x, n.y >= 0.0f ? max.y : min.y,
                                     n.z >= 0.0f ? max.z : min.z);
            const glm::vec3 nearest(n.x >= 0.0f ? min.x : max.x, n.y >= 0.0f ? min.y : max.y,
                                    n.z >= 0.0f ? min.z : max.z);
            if (glm::dot(n, farthest) + p.w < -pad) return Box::Outside;
            if (glm::dot(n, nearest) + p.w <= pad) {
                result = Box::Partly;
                near = static_cast<std::uint8_t>(near | (1u << i));
            }
        }
        return result;
    }
};

// Tests of a whole cell decide for each renderer in it only when they pass by this much: a
// millimetre, and more far from the origin, well above the rounding of one renderer's tests.
constexpr float kCellPadMetres = 1e-3f;
constexpr float kCellPadPerMetre = 1e-5f;

// math::SqrMagnitude, inline: it is asked once for each renderer looked at.
float SqrLength(const glm::vec3& v) { return glm::dot(v, v); }

float SqrNearestInBox(const glm::vec3& p, const glm::vec3& min, const glm::vec3& max) {
    return SqrLength(glm::clamp(p, min, max) - p);
}

float SqrFarthestInBox(const glm::vec3& p, const glm::vec3& min, const glm::vec3& max) {
    const glm::vec3 far(p.x < (min.x + max.x) * 0.5f ? max.x : min.x, p.y < (min.y + max.y) * 0.5f ? max.y : min.y,
                        p.z < (min.z + max.z) * 0.5f ? max.z : min.z);
    return SqrLength(far - p);
}

float LargestCoordinate(const glm::vec3& a, const glm::vec3& b) {
    const glm::vec3 m = glm::max(glm::abs(a), glm::abs(b));
    return std::max(m.x, std::max(m.y, m.z));
}

// The grid cell of a point, as one key (21 bits a coordinate).
constexpr std::int64_t kCellsEachWay = 1 << 20;
std::uint64_t CellKey(const glm::vec3& p) {
    auto axis = [](float v) {
        constexpr float kLimit = static_cast<float>(kCellsEachWay - 1);
        const float c = std::clamp(std::floor(v / kStillCellSize), -kLimit, kLimit);
        return static_cast<std::uint64_t>(static_cast<std::int64_t>(c) + kCellsEachWay);
    };
    return (axis(p.x) << 42) | (axis(p.y) << 21) | axis(p.z);
}

// A placement that flattens the mesh leaves nothing to draw.
bool Flattens(const glm::mat4& model) {
    return !(std::fabs(glm::determinant(glm::mat3(model))) > Transform::kFlatDeterminant);
}

// The model's instance data; false for a placement that flattens the mesh (nothing to draw).
bool MakeInstance(const glm::mat4& model, DrawInstance& out) {
    if (Flattens(model)) return false;
    out.model = model;
    return true;
}

// A renderer's bounding sphere in the world and how far it reaches (draw distance plus radius).
struct Bounds {
    glm::vec3 centre;
    float radius;
    float reach;  // infinite without a draw distance
};

Bounds BoundsOf(const MeshRenderer& r, const glm::mat4& model) {
    const float radius = r.GetMesh()->PlacedRadius(model);
    const float reach = r.DrawDistance() > 0.0f ? r.DrawDistance() + radius : std::numeric_limits<float>::infinity();
    return {glm::vec3(model[3]), radius, reach};
}

}  // namespace

// Still renderers of one cell of the grid, with what drawing them needs: their bounds (all
// that the tests read) apart from the rest.
struct Renderer::StillCell {
    struct Entry {
        MeshRenderer* renderer;
        std::uint64_t meshId;
        bool versions;  // the mesh has coarser versions: which one is drawn is chosen each frame
        const Material* material;
        bool SameBatch(const Entry& o) const {
            return meshId == o.meshId && versions == o.versions && material == o.material;
        }
    };
    std::vector<Entry> entries;
    std::vector<Bounds> bounds;           // one for each entry
    std::vector<DrawInstance> instances;  // one for each entry: its placement's kept world matrix

    static Entry EntryOf(MeshRenderer& r) {
        const std::shared_ptr<const Mesh>& mesh = r.GetMesh();
        return {&r, mesh->Id(), mesh->LowDetail() != nullptr, r.SharedMaterial().get()};
    }
    static DrawInstance InstanceOf(const MeshRenderer& r) {
        const Transform& t = r.transform();
        return {t.WorldMatrix()};
    }
    // True when every renderer in the cell goes into one batch with its mesh itself (none has
    // coarser versions): drawn whole, the cell's instances are taken as they are.
    bool oneBatch = true;
    void Put(std::size_t slot, const Entry& e, const DrawInstance& instance, const Bounds& b) {
        entries[slot] = e;
        instances[slot] = instance;
        bounds[slot] = b;
    }
    void Add(const Entry& e, const DrawInstance& instance, const Bounds& b) {
        oneBatch = (entries.empty() || (oneBatch && e.SameBatch(entries.front()))) && !e.versions;
        entries.push_back(e);
        instances.push_back(instance);
        bounds.push_back(b);
    }
    void RemoveAt(std::size_t slot) {
        // What is left of one batch stays one.
        Put(slot, entries.back(), instances.back(), bounds.back());
        entries.pop_back();
        instances.pop_back();
        bounds.pop_back();
    }
    // Set when a placement in it changed (its watch), or a mesh, material or draw distance, or
    // a renderer left; then what is kept may be out of date and the cell is looked at one by one.
    bool changed = false;
    // Bounds of the centres, the largest radius, and the reaches of those with a draw distance;
    // true of every renderer in the cell (and of some that left it, until the next look).
    glm::vec3 centreMin{std::numeric_limits<float>::infinity()};
    glm::vec3 centreMax{-std::numeric_limits<float>::infinity()};
    float largestRadius = 0.0f;
    float shortestReach = std::numeric_limits<float>::infinity();
    float longestReach = 0.0f;
    std::size_t unlimited = 0;  // renderers drawn at any distance

    void ResetBounds() {
        centreMin = glm::vec3(std::numeric_limits<float>::infinity());
        centreMax = glm::vec3(-std::numeric_limits<float>::infinity());
        largestRadius = 0.0f;
        shortestReach = std::numeric_limits<float>::infinity();
        longestReach = 0.0f;
        unlimited = 0;
    }
    void Grow(const Bounds& b) {
        centreMin = glm::min(centreMin, b.centre);
        centreMax = glm::max(centreMax, b.centre);
        largestRadius = std::max(largestRadius, b.radius);
        if (std::isinf(b.reach)) {
            ++unlimited;
            return;
        }
        shortestReach = std::min(shortestReach, b.reach);
        longestReach = std::max(longestReach, b.reach);
    }
};

Renderer::Renderer(Engine& engine) : _engine(&engine), _backend(MakeNullBackend()) {}

Renderer::~Renderer() {
    // Components that outlive the renderer (none should) must not reach back into it, nor
    // their placements into its cells.
    for (auto& m : _movers) {
        m.renderer->_renderer = nullptr;
        m.renderer->_registryIndex = -1;
    }
    for (auto& cell : _stillCells)
        for (auto& e : cell->entries) {
            e.renderer->transform().UnwatchWorld();
            e.renderer->_renderer = nullptr;
            e.renderer->_stillCell = -1;
        }
    for (auto* c : _cameras) c->_renderer = nullptr;
    for (auto* c : _virtualCameras) c->_renderer = nullptr;
    for (auto* l : _lights) l->_renderer = nullptr;
    for (auto* o : _outlines) o->_renderer = nullptr;
    for (auto* p : _particleEffects) p->_renderer = nullptr;
    for (const auto& [object, animators] : _animatorsOn)
        for (Animator* a : animators) a->_renderer = nullptr;
}

Renderer& Renderer::Of(Engine& engine) {
    if (auto* r = engine.Find<Renderer>()) return *r;
    return engine.Provide(std::make_unique<Renderer>(engine));
}

bool Renderer::UseGl(std::string& error) {
    auto gl = MakeGlBackend(error);
    if (!gl) return false;
    _backend = std::move(gl);
    return true;
}

void Renderer::UseNull() { _backend = MakeNullBackend(); }
bool Renderer::HasGl() const { return _backend->IsGl(); }

void Renderer::SetDrawableSize(int width, int height) {
    _width = std::max(0, width);
    _height = std::max(0, height);
}

// ---------------------------------------------------------------------------------------
// Registration

void Renderer::Add(MeshRenderer& r) {
    if (r._renderer) return;
    r._renderer = this;
    AddMover(r);
}

void Renderer::Remove(MeshRenderer& r) {
    if (r._renderer != this) return;
    if (r._stillCell >= 0) LeaveCell(r);
    RemoveMover(r);
    r._renderer = nullptr;
}

void Renderer::Changed(MeshRenderer& r) {
    if (r._renderer != this || r._stillCell < 0) return;
    r._stillStale = true;
    _stillCells[static_cast<std::size_t>(r._stillCell)]->changed = true;
}

void Renderer::AddMover(MeshRenderer& r) {
    r._registryIndex = static_cast<long>(_movers.size());
    _movers.push_back({&r, r.transform().WorldMatrix(), 0});
}

void Renderer::RemoveMover(MeshRenderer& r) {
    if (r._registryIndex < 0) return;
    const auto index = static_cast<std::size_t>(r._registryIndex);
    _movers[index] = _movers.back();
    _movers[index].renderer->_registryIndex = static_cast<long>(index);
    _movers.pop_back();
    r._registryIndex = -1;
}

// ---------------------------------------------------------------------------------------
// Still renderers

bool Renderer::CanLieStill(const MeshRenderer& r) const {
    if (!_settings.keepStillRenderers || r.IsDestroying() || !r.GetMesh() || !r.GetMesh()->IsValid()) return false;
    const glm::mat4& world = r.transform().WorldMatrix();
    if (Flattens(world)) return false;
    const Bounds b = BoundsOf(r, world);
    if (!std::isfinite(b.centre.x) || !std::isfinite(b.centre.y) || !std::isfinite(b.centre.z) ||
        !std::isfinite(b.radius) || std::isnan(b.reach))
        return false;
    // An animator at or above it moves what is drawn every frame.
    return AnimatorAbove(r) == nullptr;
}

const Animator* Renderer::AnimatorAbove(const MeshRenderer& r) const {
    if (_animatorOf.empty()) return nullptr;
    for (const Transform* t = &r.transform(); t; t = t->Parent()) {
        auto it = _animatorOf.find(&t->gameObject());
        if (it != _animatorOf.end()) return it->second;
    }
    return nullptr;
}

std::uint64_t Renderer::AnimatorsEpoch() const {
    // Both only grow: their sum changes whenever either does.
    return _engine->HierarchyEpoch() + _animatorChanges;
}

const Animator* Renderer::AnimatorOf(const Mover& m) const {
    const std::uint64_t epoch = AnimatorsEpoch();
    if (m.animatorsSeen != epoch) {
        m.animator = AnimatorAbove(*m.renderer);
        m.animatorsSeen = epoch;
    }
    return m.animator;
}

const glm::mat4& Renderer::WorldPose(const Animator& a) const {
    if (a._poseBuild != _builds) {
        // Procedural motion of animated objects: world * pose * world^-1.
        const glm::mat4 world = a.transform().LocalToWorldMatrix();
        a._worldPose = world * a.PoseOffset() * glm::inverse(world);
        a._poseBuild = _builds;
    }
    return a._worldPose;
}

void Renderer::LieStill(MeshRenderer& r) {
    const Transform& t = r.transform();
    const Bounds bounds = BoundsOf(r, t.WorldMatrix());
    const std::uint64_t key = CellKey(bounds.centre);
    auto it = _stillCellOf.find(key);
    if (it == _stillCellOf.end()) {
        _stillCells.push_back(std::make_unique<StillCell>());
        it = _stillCellOf.emplace(key, _stillCells.size() - 1).first;
    }
    StillCell& cell = *_stillCells[it->second];
    if (cell.entries.empty()) cell.ResetBounds();
    r._stillCell = static_cast<long>(it->second);
    r._stillSlot = cell.entries.size();
    cell.Add(StillCell::EntryOf(r), StillCell::InstanceOf(r), bounds);
    cell.Grow(bounds);
    t.WatchWorld(&cell.changed);
    ++_stillCount;
}

void Renderer::LeaveCell(MeshRenderer& r) {
    StillCell& cell = *_stillCells[static_cast<std::size_t>(r._stillCell)];
    const std::size_t slot = r._stillSlot;
    cell.RemoveAt(slot);
    if (slot < cell.entries.size()) cell.entries[slot].renderer->_stillSlot = slot;
    r._stillCell = -1;
    --_stillCount;
    // Others on the same placement relied on its watch: they become movers at the next look.
    // (The cell's bounds only shrink: they stay true.)
    if (r.transform().IsWorldWatched()) {
        r.transform().UnwatchWorld();
        cell.changed = true;
    }
}

void Renderer::RefreshCell(StillCell& cell) {
    cell.changed = false;
    for (std::size_t i = 0; i < cell.entries.size();) {
        MeshRenderer& r = *cell.entries[i].renderer;
        if (r.IsDestroying()) {
            ++i;  // leaves at the end of the frame
            continue;
        }
        // Moved (its watch went off, or another one on its placement left), or changed so that it
        // can no longer lie still. One that neither moved nor changed is kept as it is: nothing
        // that it was let in for can have changed (an animator that comes stirs it at once).
        if (!r.transform().IsWorldWatched() || (r._stillStale && !CanLieStill(r))) {
            r._stillStale = false;
            LeaveCell(r);
            AddMover(r);
            continue;
        }
        if (r._stillStale) {
            r._stillStale = false;
            cell.Put(i, StillCell::EntryOf(r), StillCell::InstanceOf(r), BoundsOf(r, r.transform().WorldMatrix()));
        }
        ++i;
    }
    cell.ResetBounds();
    cell.oneBatch = true;
    for (std::size_t i = 0; i < cell.entries.size(); ++i) {
        const StillCell::Entry& e = cell.entries[i];
        cell.oneBatch = cell.oneBatch && e.SameBatch(cell.entries.front()) && !e.versions;
        cell.Grow(cell.bounds[i]);
    }
}

void Renderer::SettleRenderers() {
    const bool keep = _settings.keepStillRenderers;
    for (auto& cell : _stillCells) {
        if (!keep) {
            while (!cell->entries.empty()) {
                MeshRenderer& r = *cell->entries.back().renderer;
                LeaveCell(r);
                AddMover(r);
            }
            cell->changed = false;
        } else if (cell->changed) {
            RefreshCell(*cell);
        }
    }
    if (!keep) return;
    for (std::size_t i = 0; i < _movers.size();) {
        Mover& m = _movers[i];
        MeshRenderer& r = *m.renderer;
        // Under an animator it cannot lie still: its matrix need not be compared.
        if (AnimatorOf(m)) {
            m.stillFrames = 0;
            ++i;
            continue;
        }
        const glm::mat4& world = r.transform().WorldMatrix();
        if (world == m.lastWorld) {
            ++m.stillFrames;
        } else {
            m.lastWorld = world;
            m.stillFrames = 0;
        }
        if (m.stillFrames >= kSettleFrames) {
            if (CanLieStill(r)) {
                RemoveMover(r);  // the last mover takes slot i
                LieStill(r);
                continue;
            }
            m.stillFrames = 0;  // asked again only after as many frames
        }
        ++i;
    }
}

void Renderer::StirUnder(const GameObject& object) {
    object.Walk(true, [&](const GameObject& g) {
        for (MeshRenderer* r : g.GetComponents<MeshRenderer>()) {
            if (r->_renderer != this || r->_stillCell < 0) continue;
            LeaveCell(*r);
            AddMover(*r);
        }
        return true;
    });
}

void Renderer::Add(Camera& c) {
    c._renderer = this;
    AddTo(_cameras, c);
}
void Renderer::Remove(Camera& c) {
    RemoveFrom(_cameras, c);
    c._renderer = nullptr;
}
void Renderer::Add(VirtualCamera& c) {
    c._renderer = this;
    c._enableOrder = ++_enableCounter;
    AddTo(_virtualCameras, c);
}
void Renderer::Remove(VirtualCamera& c) {
    RemoveFrom(_virtualCameras, c);
    c._renderer = nullptr;
}
void Renderer::Add(Light& l) {
    l._renderer = this;
    AddTo(_lights, l);
}
void Renderer::Remove(Light& l) {
    RemoveFrom(_lights, l);
    l._renderer = nullptr;
}
void Renderer::Add(Outline& o) {
    o._renderer = this;
    AddTo(_outlines, o);
}
void Renderer::Remove(Outline& o) {
    RemoveFrom(_outlines, o);
    o._renderer = nullptr;
}
void Renderer::Add(ParticleEffect& p) {
    p._renderer = this;
    AddTo(_particleEffects, p);
}
void Renderer::Remove(ParticleEffect& p) {
    RemoveFrom(_particleEffects, p);
    p._renderer = nullptr;
}
void Renderer::Add(Animator& a) {
    a._renderer = this;
    a._registeredOn = &a.gameObject();
    AddTo(_animatorsOn[a._registeredOn], a);
    _animatorOf[a._registeredOn] = &a;
    ++_animatorChanges;
    StirUnder(a.gameObject());
}
void Renderer::Remove(Animator& a) {
    a._renderer = nullptr;
    ++_animatorChanges;
    auto on = _animatorsOn.find(a._registeredOn);
    if (on == _animatorsOn.end()) return;
    RemoveFrom(on->second, a);
    auto it = _animatorOf.find(a._registeredOn);
    const bool shown = it != _animatorOf.end() && it->second == &a;
    if (on->second.empty()) {
        _animatorsOn.erase(on);
        if (shown) _animatorOf.erase(it);
    } else if (shown) {
        // Another animator on the same object shows from now on: the last registered one left.
        it->second = on->second.back();
    }
}

// ---------------------------------------------------------------------------------------
// Cameras

// Components destroyed this frame are still registered until the frame ends; they no
// longer count.
Camera* Renderer::MainCamera() const {
    Camera* first = nullptr;
    for (Camera* c : _cameras) {
        if (c->IsDestroying() || c->IsOverlay()) continue;
        if (c->IsMarkedMain()) return c;
        if (!first) first = c;
    }
    return first;
}

VirtualCamera* Renderer::ActiveVirtualCamera() const {
    VirtualCamera* best = nullptr;
    for (VirtualCamera* c : _virtualCameras) {
        if (c->IsDestroying()) continue;
        if (!best || c->priority > best->priority ||
            (c->priority == best->priority && c->_enableOrder > best->_enableOrder))
            best = c;
    }
    return best;
}

Light* Renderer::MainLight() const {
    for (Light* l : _lights)
        if (!l->IsDestroying()) return l;
    return nullptr;
}

void Renderer::DriveMainCamera(Camera& camera, float realDeltaTime) {
    if (_brain.camera.Get() != &camera) {
        _brain = Brain{};
        _brain.camera = &camera;
    }
    VirtualCamera* active = ActiveVirtualCamera();
    if (active != _brain.current.Get()) {
        _brain.current = active;
        _brain.blending = active && _brain.driven && _settings.cameraBlendTime > 0.0f;
        _brain.elapsed = 0.0f;
        _brain.fromPosition = camera.transform().Position();
        _brain.fromRotation = camera.transform().Rotation();
        _brain.fromFov = camera.fieldOfView;
    } else if (_brain.blending) {
        _brain.elapsed += std::isfinite(realDeltaTime) && realDeltaTime > 0.0f ? realDeltaTime : 0.0f;
        if (_brain.elapsed >= _settings.cameraBlendTime) _brain.blending = false;
    }
    if (!active) return;

    glm::vec3 position;
    glm::quat rotation;
    active->DesiredPlacement(position, rotation);
    float fov = active->fieldOfView;
    if (_brain.blending) {
        const float x = math::Clamp01(_brain.elapsed / _settings.cameraBlendTime);
        const float t = x * x * (3.0f - 2.0f * x);  // eases in and out
        position = _brain.fromPosition + (position - _brain.fromPosition) * t;
        rotation = math::BlendRotation(_brain.fromRotation, rotation, t);
        fov = _brain.fromFov + (fov - _brain.fromFov) * t;
    }
    camera.transform().SetPositionAndRotation(position, rotation);
    camera.fieldOfView = fov;
    _brain.driven = true;
}

bool Renderer::WorldToScreen(const glm::vec3& world, glm::vec2& screenPixelsYUp) const {
    glm::mat4 viewProjection;
    return ScreenProjection(viewProjection) &&
           render::ProjectToScreen(viewProjection, world, _width, _height, screenPixelsYUp);
}

bool Renderer::ScreenProjection(glm::mat4& viewProjection) const {
    const Camera* camera = MainCamera();
    if (!camera || _width <= 0 || _height <= 0) return false;
    viewProjection = camera->WorldToClip(_width, _height);
    return true;
}

// ---------------------------------------------------------------------------------------
// Building a frame

void Renderer::BuildDrawList(const Camera& camera, int width, int height, DrawList& out) const {
    out.Clear();
    const float aspect = height > 0 && width > 0 ? static_cast<float>(width) / static_cast<float>(height) : 1.0f;
    out.hasCamera = true;
    const Transform& ct = camera.transform();
    out.view = camera.ViewMatrix();
    out.projection = camera.ProjectionMatrix(aspect);
    out.viewProjection = out.projection * out.view;
    out.cameraPosition = ct.Position();
    out.cameraRight = ct.Right();
    out.cameraUp = ct.Up();
    out.clearColor = camera.backgroundColor;

    if (const Light* light = MainLight()) {
        out.lightDirection = light->Direction();
        out.lightColor = light->color * light->intensity;
    } else {
        out.lightDirection = math::Normalized(glm::vec3(0.35f, -1.0f, 0.45f));
        out.lightColor = glm::vec3(1.0f);
    }
    out.ambientSky = _settings.ambientSky;
    out.ambientGround = _settings.ambientGround;
    out.fogColor = glm::vec3(camera.backgroundColor);
    out.fogDensity = std::max(0.0f, _settings.fogDensity);

    // Procedural motion of animated objects, applied to every renderer at or under the
    // animator's object (the nearest animator wins): worked out again for this list.
    ++_builds;
    auto poseOf = [&](const MeshRenderer& r) -> const glm::mat4* {
        const Animator* a = AnimatorAbove(r);
        return a ? &WorldPose(*a) : nullptr;
    };
    // A renderer's instance data: its placement's kept world matrix, or its animator's pose of it.
    auto instanceOf = [&](const MeshRenderer& r, const glm::mat4* pose, DrawInstance& instance) {
        const Transform& t = r.transform();
        return MakeInstance(pose ? *pose * t.WorldMatrix() : t.WorldMatrix(), instance);
    };

    const Frustum frustum(out.viewProjection);
    // Pixels on screen per unit of size at a view depth of 1.
    const glm::vec3 cameraForward = ct.Forward();
    const float fov = math::Clamp(camera.fieldOfView, 1.0f, 179.0f);
    const float pixelsPerUnit = static_cast<float>(std::max(height, 1)) / (2.0f * std::tan(fov * 0.5f * math::kDeg2Rad));
    // A batch is one mesh in one look: materials that draw the same (colour and emission; a
    // copy a renderer made its own, back to the look it was copied from) share it.
    struct Key {
        std::uint64_t mesh;
        glm::vec4 color;
        glm::vec3 emission;
        bool operator==(const Key& o) const { return mesh == o.mesh && color == o.color && emission == o.emission; }
    };
    // A cheap mix of the bits (std::hash<float> hashes the bytes through a general routine);
    // both zeros hash alike, as they compare equal.
    struct KeyHash {
        static std::uint64_t Bits(float v) { return v == 0.0f ? 0u : std::bit_cast<std::uint32_t>(v); }
        std::size_t operator()(const Key& k) const {
            std::uint64_t h = k.mesh * 0x9E3779B97F4A7C15ull;
            for (const float v : {k.color.r, k.color.g, k.color.b, k.color.a, k.emission.r, k.emission.g, k.emission.b})
                h = (h ^ Bits(v)) * 0x100000001B3ull;
            return static_cast<std::size_t>(h ^ (h >> 29));
        }
    };
    auto keyOf = [](std::uint64_t mesh, const Material* material) {
        return material ? Key{mesh, material->Color(), material->Emission()} : Key{mesh, glm::vec4(1.0f), glm::vec3(0.0f)};
    };
    std::unordered_map<Key, std::pair<bool, std::size_t>, KeyHash> batchOf;

    // Renderers come in runs of one mesh and material: the last batch is tried first.
    Key lastKey{0, glm::vec4(0.0f), glm::vec3(0.0f)};
    DrawBatch* lastBatch = nullptr;
    // The batch of r drawn with mesh (its own or a coarser version of it).
    auto batchFor = [&](const MeshRenderer& r, const Key& key, const std::shared_ptr<const Mesh>& mesh) -> DrawBatch& {
        if (!lastBatch || !(key == lastKey)) {
            auto it = batchOf.find(key);
            if (it == batchOf.end()) {
                const Material* material = r.SharedMaterial().get();
                const bool transparent = material && material->IsTransparent();
                auto& list = transparent ? out.transparent : out.opaque;
                DrawBatch batch;
                batch.instances = out.TakeInstanceBuffer();
                batch.mesh = mesh;
                batch.material = r.SharedMaterial();
                batch.color = material ? material->Color() : glm::vec4(1.0f);
                batch.emission = material ? material->Emission() : glm::vec3(0.0f);
                list.push_back(std::move(batch));
                it = batchOf.emplace(key, std::make_pair(transparent, list.size() - 1)).first;
            }
            auto& list = it->second.first ? out.transparent : out.opaque;
            lastBatch = &list[it->second.second];
            lastKey = key;
        }
        return *lastBatch;
    };
    // The version of mesh drawn for bounds b: the coarsest whose shape error on screen stays
    // within the allowed pixels, at the depth of its centre (at least the near plane's).
    const float errorPixels = _settings.detailErrorPixels;
    const float nearest = std::max(camera.nearClip, 1e-3f);
    auto versionFor = [&](const std::shared_ptr<const Mesh>& mesh, const Bounds& b) -> const std::shared_ptr<const Mesh>& {
        if (!mesh->LowDetail() || !(errorPixels > 0.0f)) return mesh;
        const float depth = std::max(glm::dot(b.centre - out.cameraPosition, cameraForward), nearest);
        // Error in pixels = ShapeError x radius x pixelsPerUnit / depth.
        const float allowed = errorPixels * depth / (b.radius * pixelsPerUnit);
        const std::shared_ptr<const Mesh>* version = &mesh;
        while ((*version)->LowDetail() && (*version)->LowDetail()->ShapeError() <= allowed) version = &(*version)->LowDetail();
        return *version;
    };
    // An instance of r into the batch of its mesh's version for bounds b.
    auto add = [&](const MeshRenderer& r, const Material* material, const Bounds& b, const DrawInstance& instance) {
        const std::shared_ptr<const Mesh>& mesh = versionFor(r.GetMesh(), b);
        out.lowDetail += mesh != r.GetMesh() ? 1u : 0u;
        batchFor(r, keyOf(mesh->Id(), material), mesh).instances.push_back(instance);
    };
    // Left out by distance and view, the cheap tests, and counted (tests a whole cell passed are
    // skipped: the distance, or the planes of the view not in viewPlanes).
    auto leftOut = [&](const Bounds& b, bool testDistance, std::uint8_t viewPlanes) {
        if (testDistance && SqrLength(b.centre - out.cameraPosition) > b.reach * b.reach) {
            ++out.distant;
            return true;
        }
        if (viewPlanes != 0 && !frustum.Sees(b.centre, b.radius, viewPlanes)) {
            ++out.culled;
            return true;
        }
        return false;
    };
    // A renderer looked at on its own, with the motion of the animator above it (or null).
    auto visitPosed = [&](const MeshRenderer& r, const glm::mat4* pose) {
        const std::shared_ptr<const Mesh>& mesh = r.GetMesh();
        if (!mesh || !mesh->IsValid() || r.IsDestroying()) return;
        const Transform& t = r.transform();
        glm::mat4 posed;
        if (pose) posed = *pose * t.WorldMatrix();
        const glm::mat4& model = pose ? posed : t.WorldMatrix();
        const Bounds b = BoundsOf(r, model);
        if (leftOut(b, true, Frustum::kAllPlanes)) return;
        // Then by a flattening placement.
        DrawInstance instance;
        if (!MakeInstance(model, instance)) return;
        add(r, r.SharedMaterial().get(), b, instance);
    };
    auto visit = [&](const MeshRenderer& r) { visitPosed(r, poseOf(r)); };
    // A still renderer, from what its cell keeps. (Destroyed in this frame, it is counted when left
    // out: the test reaches into the renderer, and only the ones drawn need it, and only while
    // the engine has something destroyed that is not yet freed.)
    const bool anyDestroying = _engine->DestructionPending();
    auto visitStill = [&](const StillCell& cell, std::size_t i, bool testDistance, std::uint8_t viewPlanes) {
        const StillCell::Entry& e = cell.entries[i];
        const Bounds& b = cell.bounds[i];
        if (leftOut(b, testDistance, viewPlanes) || (anyDestroying && e.renderer->IsDestroying())) return;
        add(*e.renderer, e.material, b, cell.instances[i]);
    };

    // The cell's renderers one by one when they all go into one batch with their full mesh and none
    // is being destroyed: the same tests as visitStill, over the kept bounds in runs without
    // branches (which way each goes is hard to guess), then the kept ones copied in order.
    auto drawOneBatch = [&](const StillCell& cell, bool testDistance, std::uint8_t viewPlanes) {
        glm::vec4 planes[6];
        const std::size_t planeCount = frustum.Pick(viewPlanes, planes);
        const glm::vec3 eye = out.cameraPosition;
        std::vector<DrawInstance>* instances = nullptr;  // the batch, found at the first drawn
        std::size_t distant = 0;
        std::size_t culled = 0;
        constexpr std::size_t kRun = 256;
        std::uint32_t kept[kRun];
        const std::size_t n = cell.entries.size();
        for (std::size_t start = 0; start < n; start += kRun) {
            const std::size_t end = std::min(n, start + kRun);
            std::size_t keptCount = 0;
            for (std::size_t i = start; i < end; ++i) {
                const Bounds& b = cell.bounds[i];
                const bool beyond = testDistance && SqrLength(b.centre - eye) > b.reach * b.reach;
                bool behind = false;
                for (std::size_t j = 0; j < planeCount; ++j)
                    behind |= !Frustum::Within(planes[j], b.centre, b.radius);
                distant += beyond ? 1u : 0u;
                culled += !beyond && behind ? 1u : 0u;
                kept[keptCount] = static_cast<std::uint32_t>(i);
                keptCount += beyond || behind ? 0u : 1u;
            }
            if (keptCount == 0) continue;
            if (!instances) {
                const StillCell::Entry& first = cell.entries.front();
                instances = &batchFor(*first.renderer, keyOf(first.meshId, first.material), first.renderer->GetMesh()).instances;
            }
            const std::size_t base = instances->size();
            instances->resize(base + keptCount);
            DrawInstance* to = instances->data() + base;
            for (std::size_t k = 0; k < keptCount; ++k) to[k] = cell.instances[kept[k]];
        }
        out.distant += distant;
        out.culled += culled;
    };

    for (const Mover& m : _movers) {
        const Animator* a = AnimatorOf(m);
        visitPosed(*m.renderer, a ? &WorldPose(*a) : nullptr);
    }
    const bool byCell = _settings.keepStillRenderers;
    const float cameraFar = LargestCoordinate(out.cameraPosition, out.cameraPosition);
    for (const auto& kept : _stillCells) {
        const StillCell& cell = *kept;
        if (cell.entries.empty()) continue;
        if (!byCell || cell.changed) {
            for (const auto& e : cell.entries) visit(*e.renderer);
            continue;
        }
        const glm::vec3 boxMin = cell.centreMin - glm::vec3(cell.largestRadius);
        const glm::vec3 boxMax = cell.centreMax + glm::vec3(cell.largestRadius);
        const float pad = kCellPadMetres + kCellPadPerMetre * std::max(LargestCoordinate(boxMin, boxMax), cameraFar);
        const std::size_t n = cell.entries.size();
        // Wholly beyond the longest reach in it; wholly within the shortest.
        if (cell.unlimited == 0) {
            const float beyond = cell.longestReach + pad;
            if (SqrNearestInBox(out.cameraPosition, cell.centreMin, cell.centreMax) > beyond * beyond) {
                out.distant += n;
                out.leftOutByCell += n;
                continue;
            }
        }
        const float within = cell.shortestReach - pad;
        const bool testDistance =
            !(within > 0.0f && SqrFarthestInBox(out.cameraPosition, cell.centreMin, cell.centreMax) < within * within);
        std::uint8_t viewPlanes = 0;
        const Frustum::Box seen = frustum.Holds(boxMin, boxMax, pad, viewPlanes);
        if (seen == Frustum::Box::Outside) {
            out.culled += n;
            out.leftOutByCell += n;
            continue;
        }
        if (!testDistance && viewPlanes == 0 && !anyDestroying && cell.oneBatch) {
            // Wholly in view and in reach, all of one batch: drawn as kept.
            const StillCell::Entry& first = cell.entries.front();
            auto& instances = batchFor(*first.renderer, keyOf(first.meshId, first.material), first.renderer->GetMesh()).instances;
            instances.insert(instances.end(), cell.instances.begin(), cell.instances.end());
            continue;
        }
        if (!anyDestroying && cell.oneBatch) {
            drawOneBatch(cell, testDistance, viewPlanes);
            continue;
        }
        for (std::size_t i = 0; i < n; ++i) visitStill(cell, i, testDistance, viewPlanes);
    }
    // Fewer state changes: batches of one mesh together.
    auto byMesh = [](const DrawBatch& a, const DrawBatch& b) { return a.mesh->Id() < b.mesh->Id(); };
    std::stable_sort(out.opaque.begin(), out.opaque.end(), byMesh);

    for (const Outline* o : _outlines) {
        if (o->IsDestroying()) continue;
        std::unordered_map<std::uint64_t, std::size_t> outlineOf;
        o->gameObject().Walk(false, [&](const GameObject& g) {
            for (const MeshRenderer* r : g.GetComponents<MeshRenderer>()) {
                if (!r->IsActiveAndEnabled() || !r->GetMesh() || !r->GetMesh()->IsValid()) continue;
                DrawInstance instance;
                if (!instanceOf(*r, poseOf(*r), instance)) continue;
                // The outline grows the version of the mesh that is drawn.
                const std::shared_ptr<const Mesh>& mesh = versionFor(r->GetMesh(), BoundsOf(*r, instance.model));
                auto it = outlineOf.find(mesh->Id());
                if (it == outlineOf.end()) {
                    OutlineBatch batch;
                    batch.mesh = mesh;
                    batch.color = o->color;
                    batch.width = std::max(0.0f, o->width);
                    out.outlines.push_back(std::move(batch));
                    it = outlineOf.emplace(mesh->Id(), out.outlines.size() - 1).first;
                }
                out.outlines[it->second].instances.push_back(instance);
            }
            return true;
        });
    }

    for (const ParticleEffect* p : _particleEffects) {
        if (p->IsDestroying()) continue;
        for (const auto& particle : p->Particles())
            out.particles.push_back({particle.position, p->SizeOf(particle), p->ColorOf(particle)});
    }
}

bool Renderer::BuildsLists() const { return _backend->IsGl() || _settings.listsWithoutDrawing; }

void Renderer::Render() {
    // Lying still only spares work in building the lists; without them it waits.
    const bool lists = BuildsLists();
    if (lists) SettleRenderers();
    const Camera* camera = MainCamera();
    if (camera && lists) {
        BuildDrawList(*camera, _width, _height, _last);
    } else {
        _last.Clear();
    }
    if (_width > 0 && _height > 0) _backend->Draw(_last, _width, _height);
    for (auto& overlay : _overlays) overlay();

    _stats.batches = _last.opaque.size() + _last.transparent.size();
    _stats.instances = _last.InstanceCount();
    _stats.culled = _last.culled;
    _stats.lowDetail = _last.lowDetail;
    _stats.distant = _last.distant;
    _stats.outlined = _last.OutlinedCount();
    _stats.particles = _last.particles.size();
    _stats.still = _stillCount;
    _stats.movers = _movers.size();
    _stats.leftOutByCell = _last.leftOutByCell;
    _stats.fromCamera = camera != nullptr;
    ++_stats.frames;
}

void Renderer::RenderOverlayCameras() {
    std::size_t used = 0;
    for (const Camera* camera : _cameras) {
        if (!BuildsLists()) break;
        if (camera->IsDestroying() || !camera->IsOverlay()) continue;
        // The rect in whole pixels, within the drawable.
        const glm::vec4& rect = camera->Viewport();
        const int x0 = std::max(0, static_cast<int>(std::floor(rect.x)));
        const int y0 = std::max(0, static_cast<int>(std::floor(rect.y)));
        const int x1 = std::min(_width, static_cast<int>(std::ceil(rect.x + rect.z)));
        const int y1 = std::min(_height, static_cast<int>(std::ceil(rect.y + rect.w)));
        if (!(rect.z >= 1.0f && rect.w >= 1.0f) || x1 - x0 < 1 || y1 - y0 < 1) continue;
        if (used == _overlayDraws.size()) _overlayDraws.emplace_back();
        OverlayDraw& draw = _overlayDraws[used++];
        draw.viewport = {x0, y0, x1 - x0, y1 - y0};
        BuildDrawList(*camera, x1 - x0, y1 - y0, draw.list);
        _backend->DrawOver(draw.list, x0, y0, x1 - x0, y1 - y0);
    }
    _overlayDraws.resize(used);
}

void Renderer::AddOverlay(std::function<void()> overlay) {
    if (overlay) _overlays.push_back(std::move(overlay));
}

// ---------------------------------------------------------------------------------------
// Pictures

bool Renderer::ReadPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) {
    if (!_backend->IsGl() || _width <= 0 || _height <= 0) return false;
    if (!_backend->ReadPixels(_width, _height, rgba)) return false;
    width = _width;
    height = _height;
    return true;
}

bool Renderer::SaveScreenshot(const std::string& path) {
    if (!_backend->IsGl()) {
        _engine->GetLog().Warning("Screenshot " + path + " not written: nothing is drawn without a GL context");
        return false;
    }
    std::vector<std::uint8_t> rgba;
    int w = 0, h = 0;
    if (!ReadPixels(rgba, w, h)) {
        _engine->GetLog().Warning("Screenshot " + path + " not written: the drawable is empty");
        return false;
    }
    // The window's alpha means nothing on screen: store the picture opaque.
    for (std::size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
    std::string error;
    if (!WritePngFile(path, w, h, rgba, error)) {
        _engine->GetLog().Warning("Screenshot not written: " + error);
        return false;
    }
    return true;
}

bool Renderer::RenderCameraToPixels(const Camera& camera, int width, int height, std::vector<std::uint8_t>& rgba) {
    if (width <= 0 || height <= 0 || width > kMaxPictureSide || height > kMaxPictureSide) {
        _engine->GetLog().Warning("Cannot render a camera into a picture of " + std::to_string(width) + "x" +
                                  std::to_string(height));
        return false;
    }
    if (!_backend->IsGl()) {
        _engine->GetLog().Warning("Cannot render a camera into a picture without a GL context");
        return false;
    }
    DrawList list;
    BuildDrawList(camera, width, height, list);
    return _backend->DrawToPixels(list, width, height, rgba);
}

bool Renderer::RenderCameraToPng(const Camera& camera, int width, int height, const std::string& path) {
    std::vector<std::uint8_t> rgba;
    if (!RenderCameraToPixels(camera, width, height, rgba)) return false;
    std::string error;
    if (!WritePngFile(path, width, height, rgba, error)) {
        _engine->GetLog().Warning("Camera picture not written: " + error);
        return false;
    }
    return true;
}

void Renderer::Finish() { _backend->Finish(); }

}  // namespace engine
