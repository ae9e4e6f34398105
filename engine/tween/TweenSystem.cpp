#include "engine/tween/TweenSystem.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <string>
#include <utility>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/math/Math.h"

namespace engine {

// The kinds down to PunchScale write through the tween's transform, Value goes through the getter
// and setter in Extra, and Sequence writes nothing itself but drives its children.
enum class TweenSystem::Kind : std::uint8_t {
    LocalPosition,
    Position,
    LocalScale,
    LocalRotation,
    Rotation,
    PunchScale,
    Value,
    Sequence,
};

// What a sequence's every pass reads comes first.
struct TweenSystem::SequenceItem {
    enum class Type : std::uint8_t { Child, Interval, Callback };
    Type type = Type::Child;
    bool join = false;
    // Set once the current loop has passed the item (going forward: its end; going back: its start).
    bool done = false;
    // Filled by Layout.
    float start = 0.0f;
    float length = 0.0f;
    std::uint64_t child = 0;
    std::size_t childAt = 0;  // where the child was last found in the list (a guess, checked)
    float interval = 0.0f;
    std::function<void()> callback;
};

// The parts of a tween that the update of a placement tween does not touch. What a running
// value tween or sequence reads each frame comes first.
struct TweenSystem::Extra {
    std::weak_ptr<const void> link;
    // A value tween reads and writes through one of these pairs: a float tween through the
    // float one (the game's own functions, called without a wrapper), the others through get/set.
    std::function<void(glm::vec4)> set;
    std::function<void(float)> setFloat;
    std::vector<SequenceItem> items;
    std::function<glm::vec4()> get;
    std::function<float()> getFloat;
    const GameObject* linkObject = nullptr;
    std::function<void()> onComplete;
    std::string id;
    int vibrato = 0;
    float elasticity = 0.0f;
};

// The fields every update reads of every tween come first (the list is walked each frame, and
// most tweens in it are inside sequences and skipped at once), then those of a running one.
struct TweenSystem::Tween {
    std::uint64_t id = 0;
    std::uint64_t parent = 0;  // the sequence that plays this tween, or 0
    bool dead = false;
    bool paused = false;
    bool realTime = false;
    bool relative = false;
    bool captured = false;
    bool stepped = false;  // has advanced at least once
    bool hasLink = false;
    Kind kind = Kind::Value;
    // The guard: the tween writes only while it lives (the placement's object, or SetTarget's).
    const Lifetime* guard = nullptr;
    std::weak_ptr<const void> life;
    std::unique_ptr<Extra> extra;
    Transform* transform = nullptr;
    float delay = 0.0f;
    float delayElapsed = 0.0f;
    float duration = 0.0f;
    float loopTime = 0.0f;  // time into the current loop
    int loops = 1;          // negative: endless
    int loopIndex = 0;      // the current loop (only its parity for endless loops)
    Ease ease = kDefaultEase;
    LoopType loopType = LoopType::Restart;
    RotateMode rotateMode = RotateMode::Shortest;
    // Rotations keep a quaternion (x, y, z, w) or Euler angles (x, y, z) here. A punch keeps its
    // base in from and the value it wrote last in to.
    glm::vec4 from{0.0f};
    glm::vec4 to{0.0f};
    glm::vec4 end{0.0f};  // as given
    const Lifetime* key = nullptr;  // what Kill(target) and RewindAll(target) match; never read through
    const Scene* scene = nullptr;   // the active scene when the tween was made
};

namespace {

// A frame that spans more loops than this (a tiny duration) skips the rest of them.
constexpr int kMaxLoopsPerStep = 64;

// How far ahead an update asks for a tween's extra, and for a sequence's items once its extra is
// at hand.
constexpr std::size_t kFetchExtra = 6;
constexpr std::size_t kFetchItems = 3;

// Weighting both ends gives exactly a at 0 and exactly b at 1 for finite values, which a + (b - a)
// * t would not guarantee. An eased t outside that range extrapolates.
glm::vec4 Mix(const glm::vec4& a, const glm::vec4& b, float t) {
    return a * (1.0f - t) + b * t;
}
// The glm constructor takes w first, while the vectors here store it last.
glm::quat ToQuat(const glm::vec4& v) {
    return glm::quat(v.w, v.x, v.y, v.z);
}
glm::vec4 FromQuat(const glm::quat& q) {
    return {q.x, q.y, q.z, q.w};
}

// The cast reads the object, so the pointer must still be valid; Dying checks Alive before calling
// this. A lifetime that is neither an object nor a component counts as not dying.
bool IsLifetimeDying(const Lifetime* life) {
    if (const auto* object = dynamic_cast<const GameObject*>(life)) return object->IsDestroying();
    if (const auto* component = dynamic_cast<const Component*>(life)) return component->IsDestroying();
    return false;
}

// Null means the lifetime belongs to no scene this can tell, and SceneOf then falls back to the
// link or to the scene noted at creation.
const Scene* SceneOfLifetime(const Lifetime* life) {
    if (const auto* object = dynamic_cast<const GameObject*>(life)) return &object->GetScene();
    if (const auto* component = dynamic_cast<const Component*>(life))
        return &component->gameObject().GetScene();
    return nullptr;
}

// The punch offset's share of the punch vector at eased progress p in [0, 1].
float PunchWave(float p, int vibrato, float elasticity) {
    // The sine makes vibrato + 1 half swings over the whole progress. With vibrato 1, p = 0.25
    // gives sin(pi / 2) = 1 and p = 0.75 gives sin(3 pi / 2) = -1.
    const float wave = std::sin(math::kPi * static_cast<float>(vibrato + 1) * p);
    // Only the swings against the punch direction are scaled, so elasticity 0 removes them and 1
    // leaves them at full height.
    const float swing = wave < 0.0f ? wave * elasticity : wave;
    // The fade brings the offset to exactly 0 at p = 1, so the scale ends at its base. With
    // vibrato 1 and elasticity 0.5, p = 0.25 gives 0.75 and p = 0.75 gives -0.5 * 0.25 = -0.125.
    return swing * (1.0f - p);
}

}  // namespace

TweenSystem::TweenSystem(Engine& engine) : _engine(&engine) {
    // The listener captures this, so it has to be removed before the system goes away; the
    // destructor does so, which means the engine must outlive the system.
    _unloadListener = engine.OnSceneUnloading.AddListener([this](const Scene& scene) { OnSceneUnloaded(scene); });
}
TweenSystem::~TweenSystem() { _engine->OnSceneUnloading.RemoveListener(_unloadListener); }

// Creates the system on first use and hands its ownership to the engine; later calls find that
// same one.
TweenSystem& TweenSystem::Of(Engine& engine) {
    if (auto* tweens = engine.Find<TweenSystem>()) return *tweens;
    return engine.Provide(std::make_unique<TweenSystem>(engine));
}

// ---------------------------------------------------------------------------------------
// Making tweens

TweenSystem::Tween TweenSystem::NewTween(Kind kind, float duration) {
    Tween tween;
    tween.kind = kind;
    // NaN and infinity are caught as well as negative values. A duration of 0 is legal: the tween
    // jumps to its final state on the first step after its delay.
    if (!std::isfinite(duration) || duration < 0.0f) {
        _engine->GetLog().Warning("Tween duration " + std::to_string(duration) + " is not valid; using 0");
        duration = 0.0f;
    }
    tween.duration = duration;
    tween.scene = &_engine->ActiveScene();
    return tween;
}

TweenHandle TweenSystem::Add(Tween&& tween) {
    // Ids are given as tweens join the list, so the list stays sorted by id.
    tween.id = ++_nextId;
    IndexKey(tween.id, tween.key);
    _tweens.push_back(std::move(tween));
    return TweenHandle(this, _nextId);
}

void TweenSystem::IndexKey(std::uint64_t id, const Lifetime* key) {
    if (!key) return;
    std::vector<std::uint64_t>& ids = _byKey[key];
    if (ids.empty()) ids.reserve(kKeyIdsAtFirst);
    ids.push_back(id);
}

void TweenSystem::UnindexKey(std::uint64_t id, const Lifetime* key) {
    if (!key) return;
    auto it = _byKey.find(key);
    if (it == _byKey.end()) return;
    std::erase(it->second, id);
    if (it->second.empty()) _byKey.erase(it);
}

TweenHandle TweenSystem::AddTransformTween(Kind kind, Transform& target, const glm::vec4& end, float duration,
                                           RotateMode mode) {
    Tween tween = NewTween(kind, duration);
    tween.transform = &target;
    tween.life = target.LifeToken();
    // Guard and key are the game object, which is why the Kill and RewindAll overloads for a
    // transform forward to its game object.
    tween.guard = &target.gameObject();
    tween.key = tween.guard;
    tween.end = end;
    tween.rotateMode = mode;
    TweenHandle handle = Add(std::move(tween));
    // Reads the start value at once from the slot just filled. SetDelay with a positive delay, or
    // joining a sequence, discards it so that it is read again later.
    Capture(_tweens.size() - 1);
    return handle;
}

TweenHandle TweenSystem::LocalPosition(Transform& target, const glm::vec3& end, float duration) {
    return AddTransformTween(Kind::LocalPosition, target, glm::vec4(end, 0.0f), duration,
                             RotateMode::Shortest);
}

TweenHandle TweenSystem::Position(Transform& target, const glm::vec3& end, float duration) {
    return AddTransformTween(Kind::Position, target, glm::vec4(end, 0.0f), duration, RotateMode::Shortest);
}

TweenHandle TweenSystem::LocalScale(Transform& target, const glm::vec3& end, float duration) {
    return AddTransformTween(Kind::LocalScale, target, glm::vec4(end, 0.0f), duration, RotateMode::Shortest);
}

TweenHandle TweenSystem::LocalRotate(Transform& target, const glm::vec3& eulerEnd, float duration,
                                     RotateMode mode) {
    return AddTransformTween(Kind::LocalRotation, target, glm::vec4(eulerEnd, 0.0f), duration, mode);
}

TweenHandle TweenSystem::Rotate(Transform& target, const glm::vec3& eulerEnd, float duration,
                                RotateMode mode) {
    return AddTransformTween(Kind::Rotation, target, glm::vec4(eulerEnd, 0.0f), duration, mode);
}

TweenHandle TweenSystem::PunchScale(Transform& target, const glm::vec3& punch, float duration, int vibrato,
                                    float elasticity) {
    TweenHandle handle =
        AddTransformTween(Kind::PunchScale, target, glm::vec4(punch, 0.0f), duration, RotateMode::Shortest);
    // The new tween is still the last in the list here, because capturing a placement tween runs
    // no getter that could add another.
    Extra& extra = ExtraOf(_tweens.back());
    // The upper bound keeps vibrato + 1 in PunchWave far from integer overflow.
    extra.vibrato = std::clamp(vibrato, 0, 1000);
    extra.elasticity = std::isfinite(elasticity) ? math::Clamp01(elasticity) : 0.0f;
    return handle;
}

TweenHandle TweenSystem::AddValueTween(Tween&& tween, const glm::vec4& end) {
    tween.end = end;
    // The getter is game code: read it before the tween joins the list.
    tween.from = ReadValue(*tween.extra);
    tween.captured = true;
    Derive(tween);
    return Add(std::move(tween));
}

TweenHandle TweenSystem::Float(std::function<float()> getter, std::function<void(float)> setter, float end,
                               float duration) {
    if (!getter || !setter) {
        _engine->GetLog().Warning("Float tween without a getter or setter is ignored");
        return {};
    }
    Tween tween = NewTween(Kind::Value, duration);
    Extra& extra = ExtraOf(tween);
    extra.getFloat = std::move(getter);
    extra.setFloat = std::move(setter);
    return AddValueTween(std::move(tween), glm::vec4(end, 0.0f, 0.0f, 0.0f));
}

TweenHandle TweenSystem::Vector3(std::function<glm::vec3()> getter, std::function<void(glm::vec3)> setter,
                                 const glm::vec3& end, float duration) {
    if (!getter || !setter) {
        _engine->GetLog().Warning("Vector3 tween without a getter or setter is ignored");
        return {};
    }
    Tween tween = NewTween(Kind::Value, duration);
    Extra& extra = ExtraOf(tween);
    extra.get = [g = std::move(getter)] { return glm::vec4(g(), 0.0f); };
    extra.set = [s = std::move(setter)](glm::vec4 v) { s(glm::vec3(v)); };
    return AddValueTween(std::move(tween), glm::vec4(end, 0.0f));
}

TweenHandle TweenSystem::Color(std::function<glm::vec4()> getter, std::function<void(glm::vec4)> setter,
                               const glm::vec4& end, float duration) {
    if (!getter || !setter) {
        _engine->GetLog().Warning("Color tween without a getter or setter is ignored");
        return {};
    }
    Tween tween = NewTween(Kind::Value, duration);
    Extra& extra = ExtraOf(tween);
    extra.get = std::move(getter);
    extra.set = std::move(setter);
    return AddValueTween(std::move(tween), end);
}

SequenceHandle TweenSystem::Sequence() {
    // The length is unknown until the items are in, so it starts at 0 and Layout fills it in on
    // the first step.
    Tween tween = NewTween(Kind::Sequence, 0.0f);
    // Created now because the sequence code reads extra without a null check.
    ExtraOf(tween);
    // A sequence has no start value of its own to read.
    tween.captured = true;
    Add(std::move(tween));
    return SequenceHandle(this, _nextId);
}

// ---------------------------------------------------------------------------------------
// Looking up

std::size_t TweenSystem::Find(std::uint64_t id) const {
    if (id == 0 || _tweens.empty() || id < _tweens.front().id || id > _tweens.back().id) return kNone;
    // Ids grow by at least 1 along the list, so a tween stands no further from either end of it
    // than its id from that end's id. The search starts where it stands when no tween made after
    // it has left the list: the tweens being set up, the newest, are found at once.
    const std::size_t last = _tweens.size() - 1;
    const std::uint64_t fromBack = _tweens.back().id - id;
    const std::size_t first = fromBack >= last ? 0 : last - static_cast<std::size_t>(fromBack);
    const std::uint64_t fromFront = id - _tweens.front().id;
    const std::size_t bound = fromFront >= last ? last : static_cast<std::size_t>(fromFront);
    const auto begin = _tweens.begin() + static_cast<std::ptrdiff_t>(first);
    const auto it = begin->id == id ? begin
                                    : std::lower_bound(begin, _tweens.begin() + static_cast<std::ptrdiff_t>(bound) + 1,
                                                       id, [](const Tween& t, std::uint64_t value) { return t.id < value; });
    if (it == _tweens.end() || it->id != id || it->dead) return kNone;
    return static_cast<std::size_t>(it - _tweens.begin());
}

std::size_t TweenSystem::Find(std::uint64_t id, std::size_t guess) const {
    if (guess < _tweens.size() && _tweens[guess].id == id) return _tweens[guess].dead ? kNone : guess;
    return Find(id);
}

// The pointer is for short use: do not hold it across game code, which can add tweens to the list.
TweenSystem::Tween* TweenSystem::Get(std::uint64_t id) {
    const std::size_t i = Find(id);
    return i == kNone ? nullptr : &_tweens[i];
}

TweenSystem::Tween* TweenSystem::GetAt(std::uint64_t id, std::size_t guess) {
    const std::size_t i = Find(id, guess);
    return i == kNone ? nullptr : &_tweens[i];
}

const TweenSystem::Tween* TweenSystem::Get(std::uint64_t id) const {
    const std::size_t i = Find(id);
    return i == kNone ? nullptr : &_tweens[i];
}

glm::vec4 TweenSystem::ReadValue(const Extra& extra) {
    if (extra.getFloat) return glm::vec4(extra.getFloat(), 0.0f, 0.0f, 0.0f);
    return extra.get();
}

TweenSystem::Extra& TweenSystem::ExtraOf(Tween& tween) {
    if (tween.extra) return *tween.extra;
    // A sequence takes one that has room for its items, the others one without, while there are.
    std::vector<std::unique_ptr<Extra>>* spares = &_spareExtras;
    std::vector<std::unique_ptr<Extra>>* others = &_spareSequenceExtras;
    if (tween.kind == Kind::Sequence) std::swap(spares, others);
    if (spares->empty()) spares = others;
    if (spares->empty()) {
        tween.extra = std::make_unique<Extra>();
    } else {
        tween.extra = std::move(spares->back());
        spares->pop_back();
    }
    return *tween.extra;
}

void TweenSystem::ReleaseExtra(Tween& tween) {
    if (!tween.extra) return;
    // Kept extras are few: those of one burst of hits.
    constexpr std::size_t kMostKept = 1024;
    Extra& e = *tween.extra;
    // Made anew in place: what it held goes as if it were freed; only the room of its list of
    // sequence items is kept, and that of a long id.
    std::vector<SequenceItem> items = std::move(e.items);
    items.clear();
    if (e.id.capacity() > std::string().capacity() && _spareIds.size() < kMostKept) {
        e.id.clear();
        _spareIds.push_back(std::move(e.id));
    }
    std::destroy_at(&e);
    std::construct_at(&e);
    e.items = std::move(items);
    std::vector<std::unique_ptr<Extra>>& spares = e.items.capacity() > 0 ? _spareSequenceExtras : _spareExtras;
    if (spares.size() < kMostKept) spares.push_back(std::move(tween.extra));
    tween.extra.reset();
}

// Paused tweens and sequence children count too; dead slots and tweens whose guard or link is gone
// do not.
std::size_t TweenSystem::ActiveCount() const {
    std::size_t count = 0;
    for (const Tween& t : _tweens)
        if (!t.dead && Alive(t)) ++count;
    return count;
}

// ---------------------------------------------------------------------------------------
// Running

bool TweenSystem::Alive(const Tween& tween) {
    // A tween with neither guard nor link has nothing to outlive and passes both tests.
    if (tween.guard && tween.life.expired()) return false;
    if (tween.hasLink && tween.extra->link.expired()) return false;
    return true;
}

// Wider than Alive: it is also true while the guard or linked object still exists but is being
// destroyed. Values may still be written then, but completion callbacks are held back. Alive goes
// first because the later tests read raw pointers.
bool TweenSystem::Dying(const Tween& tween) {
    if (!Alive(tween)) return true;
    if (tween.guard && IsLifetimeDying(tween.guard)) return true;
    if (tween.hasLink && tween.extra->linkObject->IsDestroying()) return true;
    return false;
}

void TweenSystem::Capture(std::size_t index) {
    Tween& tween = _tweens[index];
    const Transform* t = tween.transform;
    const bool euler = tween.rotateMode == RotateMode::Euler;
    switch (tween.kind) {
        case Kind::LocalPosition:
            tween.from = glm::vec4(t->LocalPosition(), 0.0f);
            break;
        case Kind::Position:
            tween.from = glm::vec4(t->Position(), 0.0f);
            break;
        case Kind::LocalScale:
            tween.from = glm::vec4(t->LocalScale(), 0.0f);
            break;
        case Kind::LocalRotation:
            tween.from = euler ? glm::vec4(t->LocalEulerAngles(), 0.0f) : FromQuat(t->LocalRotation());
            break;
        case Kind::Rotation:
            tween.from = euler ? glm::vec4(t->EulerAngles(), 0.0f) : FromQuat(t->Rotation());
            break;
        case Kind::PunchScale:
            tween.from = glm::vec4(t->LocalScale(), 0.0f);
            tween.to = tween.from;
            break;
        case Kind::Value: {
            const glm::vec4 value = ReadValue(*tween.extra);  // game code: may add tweens
            _tweens[index].from = value;
            break;
        }
        case Kind::Sequence:
            break;
    }
    Tween& again = _tweens[index];
    again.captured = true;
    Derive(again);
}

// Always starts from from and end, never from the previous target, so it can run repeatedly
// without adding up.
void TweenSystem::Derive(Tween& tween) {
    switch (tween.kind) {
        case Kind::LocalRotation:
        case Kind::Rotation:
            // Euler mode mixes the angles themselves, so an end several turns away keeps its size
            // instead of collapsing to the nearest orientation.
            if (tween.rotateMode == RotateMode::Euler) {
                tween.to = tween.relative ? tween.from + tween.end : tween.end;
            } else {
                // A relative end is added in Euler angles: a start of (0, 30, 0) and an end of (0,
                // 45, 0) give (0, 75, 0), which then becomes a quaternion for slerp.
                const glm::vec3 endEuler = tween.relative
                                               ? math::QuatToEuler(ToQuat(tween.from)) + glm::vec3(tween.end)
                                               : glm::vec3(tween.end);
                tween.to = FromQuat(math::EulerToQuat(endEuler));
            }
            break;
        // For a punch, to holds the value written last, so deriving a target would overwrite it;
        // being relative therefore has no effect on it.
        case Kind::PunchScale:
        case Kind::Sequence:
            break;
        default:
            tween.to = tween.relative ? tween.from + tween.end : tween.end;
            break;
    }
}

// Mirrors odd yoyo loops before easing, so the way back retraces the same curve. With duration 2
// and loopTime 0.5, loop 0 gives 0.25 and loop 1 gives 0.75. A zero duration counts as fully
// played.
float TweenSystem::Progress(const Tween& tween) {
    float t = 1.0f;
    if (tween.duration > 0.0f) t = std::clamp(tween.loopTime / tween.duration, 0.0f, 1.0f);
    if (tween.loopType == LoopType::Yoyo && (tween.loopIndex & 1) != 0) t = 1.0f - t;
    return t;
}

// Sets the clock only; the caller still has to write the value. A yoyo with 2 loops lands on index
// 1 and so finishes back at its start. An endless tween is ended as if its first loop were the
// last.
void TweenSystem::SetFinalState(Tween& tween) {
    tween.delayElapsed = tween.delay;
    tween.loopIndex = tween.loops > 0 ? tween.loops - 1 : 0;
    tween.loopTime = tween.duration;
}

void TweenSystem::Apply(std::size_t index, float progress) {
    Tween& tween = _tweens[index];
    const float e = EaseAt(tween.ease, progress);
    Transform* t = tween.transform;
    switch (tween.kind) {
        case Kind::LocalPosition:
            t->SetLocalPosition(glm::vec3(Mix(tween.from, tween.to, e)));
            break;
        case Kind::Position:
            t->SetPosition(glm::vec3(Mix(tween.from, tween.to, e)));
            break;
        case Kind::LocalScale:
            t->SetLocalScale(glm::vec3(Mix(tween.from, tween.to, e)));
            break;
        case Kind::LocalRotation:
        case Kind::Rotation: {
            const bool local = tween.kind == Kind::LocalRotation;
            if (tween.rotateMode == RotateMode::Euler) {
                const glm::vec3 angles(Mix(tween.from, tween.to, e));
                if (local) {
                    t->SetLocalEulerAngles(angles);
                } else {
                    t->SetEulerAngles(angles);
                }
            } else {
                // The ends are written as they are, so a finished rotation is exactly its target.
                const glm::quat q = e <= 0.0f   ? ToQuat(tween.from)
                                    : e == 1.0f ? ToQuat(tween.to)
                                                : glm::slerp(ToQuat(tween.from), ToQuat(tween.to), e);
                if (local) {
                    t->SetLocalRotation(q);
                } else {
                    t->SetRotation(q);
                }
            }
            break;
        }
        case Kind::PunchScale: {
            const glm::vec3 current = t->LocalScale();
            // Something else wrote the scale since our last write: that is the new base.
            if (current != glm::vec3(tween.to)) tween.from = glm::vec4(current, 0.0f);
            const float wave = PunchWave(math::Clamp01(e), tween.extra->vibrato, tween.extra->elasticity);
            const glm::vec3 written = glm::vec3(tween.from) + glm::vec3(tween.end) * wave;
            t->SetLocalScale(written);
            tween.to = glm::vec4(t->LocalScale(), 0.0f);
            break;
        }
        case Kind::Value: {
            const glm::vec4 value = Mix(tween.from, tween.to, e);
            // Game code: the tween must not be touched after this.
            if (const Extra* extra = tween.extra.get(); extra->setFloat) {
                extra->setFloat(value.x);
            } else {
                extra->set(value);
            }
            break;
        }
        case Kind::Sequence:
            break;
    }
}

// Advances a tween that is not a sequence; true when it has reached its end (its state is then
// the final one, not yet written).
bool TweenSystem::Advance(std::size_t index, float dt) {
    Tween* tween = &_tweens[index];
    if (tween->delayElapsed < tween->delay) {
        tween->delayElapsed += dt;
        if (tween->delayElapsed < tween->delay) return false;
        // Time beyond the delay is carried into the tween: delay 0.5, 0.4 already elapsed and a
        // step of 0.25 leave about 0.15 to play.
        dt = tween->delayElapsed - tween->delay;
        tween->delayElapsed = tween->delay;
    }
    if (!tween->captured) {
        Capture(index);
        tween = &_tweens[index];
        // The getter may have ended this very tween.
        if (tween->dead) return false;
    }
    tween->stepped = true;
    if (tween->duration <= 0.0f) {
        SetFinalState(*tween);
        return true;
    }
    tween->loopTime += dt;
    int passed = 0;
    // One step can cross several loops. With duration 1, 3 loops, loopTime 0.5 in loop 0 and a
    // step of 1.75, the time is 2.25; two loops are passed, leaving loop 2 at 0.25.
    while (tween->loopTime >= tween->duration) {
        const bool last = tween->loops > 0 && tween->loopIndex >= tween->loops - 1;
        if (last) {
            SetFinalState(*tween);
            return true;
        }
        tween->loopTime -= tween->duration;
        // Endless tweens keep only 0 or 1, which is all the yoyo test needs and cannot overflow
        // however long they run.
        tween->loopIndex = tween->loops > 0 ? tween->loopIndex + 1 : (tween->loopIndex + 1) & 1;
        if (++passed >= kMaxLoopsPerStep && tween->loopTime >= tween->duration) {
            // Very short loops: pass the remaining whole loops at once.
            const float whole = std::floor(tween->loopTime / tween->duration);
            if (tween->loops > 0) {
                if (whole >= static_cast<float>(tween->loops - 1 - tween->loopIndex)) {
                    SetFinalState(*tween);
                    return true;
                }
                tween->loopIndex += static_cast<int>(whole);
            } else {
                // The remainder is taken before the cast because the loop count may be too large
                // for an int; only its parity matters here.
                tween->loopIndex = (tween->loopIndex + static_cast<int>(std::fmod(whole, 2.0f))) & 1;
            }
            tween->loopTime = std::clamp(tween->loopTime - whole * tween->duration, 0.0f, tween->duration);
            // Rounding can leave the clamped time equal to the duration, which would keep the
            // while loop going, so it restarts at 0.
            if (tween->loopTime >= tween->duration) tween->loopTime = 0.0f;
        }
    }
    Apply(index, Progress(*tween));
    return false;
}

// Ends a tween and runs its completion callback. Sequences pass false for applyFinal because their
// pass has already placed the children.
void TweenSystem::Finish(std::size_t index, bool applyFinal) {
    if (_tweens[index].dead) return;
    if (!Alive(_tweens[index])) {
        EndSilently(index);
        return;
    }
    if (applyFinal) {
        Apply(index, Progress(_tweens[index]));
        // The setter may have ended the tween, in which case its callback must not run.
        if (_tweens[index].dead) return;
    }
    // Tested after the final write, since a setter can start destroying the target.
    const bool dying = Dying(_tweens[index]);
    std::function<void()> callback;
    // Moved out so that the callback does not live in a tween that may be moved or removed while
    // it runs.
    if (!dying && _tweens[index].extra) callback = std::move(_tweens[index].extra->onComplete);
    // Marked dead before the callback runs, so the callback sees the tween as ended and cannot
    // complete it a second time.
    EndSilently(index);
    if (callback) callback();
}

void TweenSystem::EndSilently(std::size_t index) {
    Tween& tween = _tweens[index];
    if (tween.dead) return;
    tween.dead = true;
    _ended.push_back(index);
    if (tween.kind == Kind::Sequence) {
        for (const SequenceItem& item : tween.extra->items) {
            const std::size_t child = Find(item.child);
            if (item.type == SequenceItem::Type::Child && child != kNone) {
                _tweens[child].dead = true;
                _ended.push_back(child);
            }
        }
    }
}

void TweenSystem::Update(float scaledDeltaTime, float unscaledDeltaTime) {
    // Tweens added by callbacks during this update join the list behind count.
    const std::size_t count = _tweens.size();
    for (std::size_t i = 0; i < count; ++i) {
        // A sequence's step, and that of a value tween in it, mostly waits for the parts kept
        // apart (the extra, a sequence's items) to come from memory: those of the tweens a few
        // places on are asked for while this one runs.
        if (i + kFetchExtra < count) __builtin_prefetch(_tweens[i + kFetchExtra].extra.get());
        if (i + kFetchItems < count)
            if (const Extra* ahead = _tweens[i + kFetchItems].extra.get(); ahead && !ahead->items.empty())
                __builtin_prefetch(ahead->items.data());
        Tween& tween = _tweens[i];
        if (tween.dead || tween.parent != 0) continue;
        if (!Alive(tween)) {
            EndSilently(i);
            continue;
        }
        if (tween.paused) continue;
        const float dt = tween.realTime ? unscaledDeltaTime : scaledDeltaTime;
        if (!(dt > 0.0f)) continue;
        if (tween.kind == Kind::Sequence) {
            if (AdvanceSequence(i, dt)) Finish(i, false);
        } else if (Advance(i, dt)) {
            Finish(i, true);
        }
    }
    if (!_ended.empty()) ReleaseEnded();
}

void TweenSystem::ReleaseEnded() {
    // In the order of the list, as if they left it now.
    std::sort(_ended.begin(), _ended.end());
    for (const std::size_t i : _ended) {
        Tween& t = _tweens[i];
        ReleaseExtra(t);
        t.life.reset();
        t.hasLink = false;
    }
    _endedInList += _ended.size();
    _ended.clear();
    if (_endedInList * kCompactShare >= _tweens.size()) Compact();
}

void TweenSystem::Compact() {
    // The ended leave the list; then each key that had one loses their ids (a key lists only
    // tweens that name it, all of them in the list).
    _compactKeys.clear();
    std::erase_if(_tweens, [this](const Tween& t) {
        if (t.dead && t.key) _compactKeys.emplace_back(t.key, t.id);
        return t.dead;
    });
    std::sort(_compactKeys.begin(), _compactKeys.end());
    for (auto group = _compactKeys.begin(); group != _compactKeys.end();) {
        const Lifetime* key = group->first;
        const auto groupEnd = std::find_if(group, _compactKeys.end(), [key](const auto& k) { return k.first != key; });
        if (auto it = _byKey.find(key); it != _byKey.end()) {
            std::erase_if(it->second, [group, groupEnd](std::uint64_t id) {
                return std::binary_search(group, groupEnd, std::make_pair(group->first, id));
            });
            if (it->second.empty()) _byKey.erase(it);
        }
        group = groupEnd;
    }
    _endedInList = 0;
}

void TweenSystem::OnSceneUnloaded(const Scene& scene) {
    for (std::size_t i = 0; i < _tweens.size(); ++i) {
        const Tween& tween = _tweens[i];
        if (tween.dead) continue;
        // Alive comes first because SceneOf reads the guard and link pointers. Tweens end here
        // without completion callbacks.
        if (!Alive(tween) || SceneOf(tween) == &scene) EndSilently(i);
    }
}

const Scene* TweenSystem::SceneOf(const Tween& tween) const {
    // The target's scene now, so that objects kept across loads keep their tweens.
    if (tween.guard) {
        if (const Scene* scene = SceneOfLifetime(tween.guard)) return scene;
    }
    if (tween.hasLink) return &tween.extra->linkObject->GetScene();
    return tween.scene;
}

// ---------------------------------------------------------------------------------------
// Sequences

void TweenSystem::Layout(Tween& sequence) {
    // Walks the items with end as the furthest point reached so far. A of length 2, B of length 3
    // joined to it, an interval of 1, then C: A and B start at 0, the interval at 3 and C at 4,
    // plus C's own length for the total.
    float end = 0.0f;
    float lastStart = 0.0f;
    for (SequenceItem& item : sequence.extra->items) {
        switch (item.type) {
            case SequenceItem::Type::Child: {
                float length = 0.0f;
                if (const Tween* child = Get(item.child)) {
                    // A delay of 0.5 and 3 loops of 1 second take 3.5. A child that has already
                    // ended keeps length 0 and takes no room.
                    length = child->delay + child->duration * static_cast<float>(std::max(child->loops, 1));
                }
                item.start = item.join ? lastStart : end;
                item.length = length;
                // A joined child shorter than its neighbour must not pull the end back.
                end = std::max(end, item.start + length);
                break;
            }
            case SequenceItem::Type::Interval:
                item.start = end;
                item.length = item.interval;
                end += item.interval;
                break;
            case SequenceItem::Type::Callback:
                item.start = end;
                item.length = 0.0f;
                break;
        }
        // Updated for every item type, so a child joined after an interval starts when the
        // interval starts.
        lastStart = item.start;
    }
    sequence.duration = end;
}

bool TweenSystem::AdvanceSequence(std::size_t index, float dt) {
    Tween* sequence = &_tweens[index];
    const std::uint64_t id = sequence->id;
    if (!sequence->stepped) {
        Layout(*sequence);
        sequence->stepped = true;
    }
    if (sequence->delayElapsed < sequence->delay) {
        sequence->delayElapsed += dt;
        if (sequence->delayElapsed < sequence->delay) return false;
        dt = sequence->delayElapsed - sequence->delay;
        sequence->delayElapsed = sequence->delay;
    }
    float remaining = dt;
    for (int passed = 0;; ++passed) {
        sequence = GetAt(id, index);
        if (!sequence) return false;
        const bool backward = sequence->loopType == LoopType::Yoyo && (sequence->loopIndex & 1) != 0;
        const float room = sequence->duration - sequence->loopTime;
        const bool legDone = remaining >= room;
        sequence->loopTime = legDone ? sequence->duration : sequence->loopTime + remaining;
        remaining = legDone ? remaining - room : 0.0f;
        SequencePass(id, backward ? sequence->duration - sequence->loopTime : sequence->loopTime, backward, index);
        sequence = GetAt(id, index);
        if (!sequence || !legDone) return false;
        if (sequence->loops > 0 && sequence->loopIndex >= sequence->loops - 1) return true;
        sequence->loopIndex = sequence->loops > 0 ? sequence->loopIndex + 1 : (sequence->loopIndex + 1) & 1;
        sequence->loopTime = 0.0f;
        for (SequenceItem& item : sequence->extra->items) item.done = false;
        if (sequence->loopType == LoopType::Restart) RewindChildren(id);
        // A sequence of length 0 would loop for ever within one frame.
        if (!(remaining > 0.0f) || passed + 1 >= kMaxLoopsPerStep || sequence->duration <= 0.0f) return false;
    }
}

void TweenSystem::SequencePass(std::uint64_t sequenceId, float position, bool backward, std::size_t at) {
    Tween* sequence = GetAt(sequenceId, at);
    if (!sequence) return;
    // Items cannot be added once the sequence has run, so the list is stable; Extra never moves.
    Extra* extra = sequence->extra.get();
    const std::size_t count = extra->items.size();
    for (std::size_t n = 0; n < count; ++n) {
        SequenceItem& item = extra->items[backward ? count - 1 - n : n];
        if (item.done) continue;
        if (backward) {
            if (item.type != SequenceItem::Type::Child || position > item.start + item.length) continue;
            ApplyChildAt(item.child, std::max(position - item.start, 0.0f), &item.childAt);
            if (position <= item.start) item.done = true;
        } else {
            if (position < item.start) continue;
            item.done = position >= item.start + item.length;
            if (item.type == SequenceItem::Type::Child) {
                ApplyChildAt(item.child, std::min(position - item.start, item.length), &item.childAt);
                if (item.done) {
                    const Tween* child = GetAt(item.child, item.childAt);
                    if (child && child->extra && child->extra->onComplete && !Dying(*child)) {
                        const std::function<void()> callback = child->extra->onComplete;
                        callback();
                    }
                }
            } else if (item.type == SequenceItem::Type::Callback && item.callback) {
                const std::function<void()> callback = item.callback;
                callback();
            }
        }
        if (!GetAt(sequenceId, at)) return;  // a callback ended the sequence
    }
}

void TweenSystem::ApplyChildAt(std::uint64_t childId, float local, std::size_t* at) {
    std::size_t index = Find(childId, at ? *at : kNone);
    if (index == kNone) return;
    if (at) *at = index;
    if (!Alive(_tweens[index])) {
        EndSilently(index);
        return;
    }
    if (local < _tweens[index].delay) {
        if (!_tweens[index].captured) return;  // not reached yet
        Tween& child = _tweens[index];
        child.delayElapsed = local;
        child.loopIndex = 0;
        child.loopTime = 0.0f;
        Apply(index, Progress(child));
        return;
    }
    if (!_tweens[index].captured) {
        Capture(index);
        index = Find(childId, index);
        if (index == kNone) return;
    }
    Tween& child = _tweens[index];
    child.stepped = true;
    child.delayElapsed = child.delay;
    const int legs = std::max(child.loops, 1);
    const float active = local - child.delay;
    if (child.duration <= 0.0f || active >= child.duration * static_cast<float>(legs)) {
        child.loopIndex = legs - 1;
        child.loopTime = child.duration;
    } else {
        child.loopIndex = std::clamp(static_cast<int>(active / child.duration), 0, legs - 1);
        child.loopTime =
            std::clamp(active - child.duration * static_cast<float>(child.loopIndex), 0.0f, child.duration);
    }
    Apply(index, Progress(child));
}

void TweenSystem::RewindChildren(std::uint64_t sequenceId) {
    Tween* sequence = Get(sequenceId);
    if (!sequence) return;
    Extra* extra = sequence->extra.get();
    // Last item first, so that when several children drive the same target the first one's start
    // value is the one that remains.
    for (std::size_t n = extra->items.size(); n-- > 0;) {
        const SequenceItem& item = extra->items[n];
        if (item.type != SequenceItem::Type::Child) continue;
        const Tween* child = Get(item.child);
        if (child && child->captured) ApplyChildAt(item.child, 0.0f);  // children not reached stay untouched
        if (!Get(sequenceId)) return;
    }
}

// Layout places items only once, so one added after the first step would have no position on the
// timeline.
bool TweenSystem::CanBuild(std::uint64_t sequenceId) {
    const Tween* sequence = Get(sequenceId);
    if (!sequence) return false;
    if (sequence->stepped) {
        _engine->GetLog().Warning("A sequence cannot change once it has started");
        return false;
    }
    return true;
}

void TweenSystem::AddToSequence(std::uint64_t sequenceId, std::uint64_t childId, bool join) {
    if (!CanBuild(sequenceId)) return;
    Tween* child = Get(childId);
    if (!child) return;
    if (child->kind == Kind::Sequence || child->parent != 0 || child->stepped) {
        _engine->GetLog().Warning(
            "Only a tween that has not run and is in no sequence can join a sequence, and sequences do not "
            "nest");
        return;
    }
    child->parent = sequenceId;
    child->captured = false;  // read when the sequence reaches it
    if (child->loops < 0) child->loops = 1;
    SequenceItem item;
    item.type = SequenceItem::Type::Child;
    item.join = join;
    item.child = childId;
    AddItem(sequenceId, std::move(item));
}

void TweenSystem::AddInterval(std::uint64_t sequenceId, float seconds) {
    if (!CanBuild(sequenceId)) return;
    SequenceItem item;
    item.type = SequenceItem::Type::Interval;
    item.interval = std::isfinite(seconds) && seconds > 0.0f ? seconds : 0.0f;
    AddItem(sequenceId, std::move(item));
}

void TweenSystem::AddCallback(std::uint64_t sequenceId, std::function<void()> callback) {
    if (!CanBuild(sequenceId)) return;
    SequenceItem item;
    item.type = SequenceItem::Type::Callback;
    item.callback = std::move(callback);
    AddItem(sequenceId, std::move(item));
}

void TweenSystem::AddItem(std::uint64_t sequenceId, SequenceItem&& item) {
    std::vector<SequenceItem>& items = Get(sequenceId)->extra->items;
    if (items.empty()) items.reserve(kItemsAtFirst);
    items.push_back(std::move(item));
}

// ---------------------------------------------------------------------------------------
// Handle operations

void TweenSystem::SetEase(std::uint64_t id, Ease ease) {
    if (Tween* t = Get(id)) t->ease = ease;
}

void TweenSystem::SetLoops(std::uint64_t id, int count, LoopType type) {
    Tween* t = Get(id);
    if (!t) return;
    if (t->parent != 0 && count < 0) {
        _engine->GetLog().Warning("A tween in a sequence cannot loop endlessly; it plays once");
        count = 1;
    }
    // Every negative count is stored as -1, and 0 is raised to 1, so a tween plays at least once.
    t->loops = count < 0 ? -1 : std::max(count, 1);
    t->loopType = type;
}

void TweenSystem::SetRelative(std::uint64_t id, bool relative) {
    Tween* t = Get(id);
    if (!t) return;
    t->relative = relative;
    // The target changes at once if a start value is known: start 2 and end 3 give 5 when relative
    // and 3 when not, however often this is called. Otherwise Capture derives it later.
    if (t->captured) Derive(*t);
}

void TweenSystem::SetRealTime(std::uint64_t id, bool realTime) {
    // Has no effect on a sequence child, which follows the clock of its sequence.
    if (Tween* t = Get(id)) t->realTime = realTime;
}

// The link adds to the guard rather than replacing it: the tween ends when either is gone.
void TweenSystem::SetLink(std::uint64_t id, GameObject& object) {
    Tween* t = Get(id);
    if (!t) return;
    Extra& extra = ExtraOf(*t);
    extra.link = object.LifeToken();
    extra.linkObject = &object;
    t->hasLink = true;
}

void TweenSystem::SetId(std::uint64_t id, std::string_view name) {
    Tween* t = Get(id);
    if (!t) return;
    std::string& kept = ExtraOf(*t).id;
    if (kept.capacity() < name.size() && !_spareIds.empty()) {
        kept = std::move(_spareIds.back());
        _spareIds.pop_back();
    }
    kept.assign(name);
}

void TweenSystem::SetTarget(std::uint64_t id, const Lifetime& target) {
    Tween* t = Get(id);
    if (!t) return;
    if (t->key != &target) {
        UnindexKey(id, t->key);
        IndexKey(id, &target);
    }
    t->key = &target;
    if (t->transform == nullptr) {
        t->guard = &target;
        t->life = target.LifeToken();
    }
}

void TweenSystem::SetDelay(std::uint64_t id, float seconds) {
    Tween* t = Get(id);
    if (!t) return;
    // Once started, the start value may have been read and a sequence laid out with the old delay.
    if (t->stepped) {
        _engine->GetLog().Warning("A tween's delay cannot change once it has started");
        return;
    }
    t->delay = std::isfinite(seconds) && seconds > 0.0f ? seconds : 0.0f;
    t->delayElapsed = 0.0f;
    // A delayed tween reads its start value when the delay ends.
    if (t->delay > 0.0f && t->kind != Kind::Sequence) t->captured = false;
}

void TweenSystem::SetOnComplete(std::uint64_t id, std::function<void()> callback) {
    // A tween on its own gives this up when it finishes, while a child's runs at the end of each
    // forward pass of its sequence.
    if (Tween* t = Get(id)) ExtraOf(*t).onComplete = std::move(callback);
}

void TweenSystem::KillOne(std::uint64_t id, bool complete) {
    if (complete) {
        CompleteOne(id);
        return;
    }
    const std::size_t i = Find(id);
    if (i != kNone) EndSilently(i);
}

void TweenSystem::CompleteOne(std::uint64_t id) {
    std::size_t i = Find(id);
    if (i == kNone) return;
    if (!Alive(_tweens[i])) {
        EndSilently(i);
        return;
    }
    if (_tweens[i].kind == Kind::Sequence) {
        Tween& sequence = _tweens[i];
        // A sequence completed before its first step has no positions or length yet.
        if (!sequence.stepped) {
            Layout(sequence);
            sequence.stepped = true;
        }
        // Run to the end of the final loop (a forward one for endless loops).
        const int finalLoop = sequence.loops > 0 ? sequence.loops - 1 : 0;
        const bool finalBackward = sequence.loopType == LoopType::Yoyo && (finalLoop & 1) != 0;
        const bool nowBackward = sequence.loopType == LoopType::Yoyo && (sequence.loopIndex & 1) != 0;
        // The done flags belong to one direction. A yoyo of 2 loops still in loop 0 runs forward
        // but must finish backward, so all its items have to be visited again.
        if (finalBackward != nowBackward) {
            for (SequenceItem& item : sequence.extra->items) item.done = false;
        }
        SetFinalState(sequence);
        // One pass straight to the final position; loops in between are skipped, so their
        // callbacks do not run. A forward finish still fires the callbacks that were outstanding.
        SequencePass(id, finalBackward ? 0.0f : sequence.duration, finalBackward);
        i = Find(id);
        if (i != kNone) Finish(i, false);
        return;
    }
    // A tween still in its delay has no start value; one is needed because a final yoyo loop or a
    // punch ends on it.
    if (!_tweens[i].captured) {
        Capture(i);
        i = Find(id);
        if (i == kNone) return;
    }
    SetFinalState(_tweens[i]);
    Finish(i, true);
}

void TweenSystem::RewindOne(std::uint64_t id) {
    std::size_t i = Find(id);
    if (i == kNone) return;
    if (!Alive(_tweens[i])) {
        EndSilently(i);
        return;
    }
    Tween& tween = _tweens[i];
    // Rewinding leaves the tween paused until SetPaused releases it. The stepped flag stays set,
    // so the delay and the items remain fixed.
    tween.paused = true;
    tween.delayElapsed = 0.0f;
    tween.loopIndex = 0;
    tween.loopTime = 0.0f;
    if (tween.kind == Kind::Sequence) {
        for (SequenceItem& item : tween.extra->items) item.done = false;
        RewindChildren(id);
    } else if (tween.captured) {
        Apply(i, 0.0f);
    }
}

void TweenSystem::SetPaused(std::uint64_t id, bool paused) {
    if (Tween* t = Get(id)) t->paused = paused;
}

std::uint64_t TweenSystem::RenewFloat(std::uint64_t id, float end) {
    std::size_t i = Find(id);
    // Only the newest can start again where it stands: a new tween joins the list behind all.
    if (i == kNone || i + 1 != _tweens.size()) return 0;
    {
        const Tween& t = _tweens[i];
        if (t.kind != Kind::Value || t.stepped || !t.captured || t.paused || t.parent != 0 || !t.extra ||
            !t.extra->getFloat || !Alive(t))
            return 0;
    }
    const float start = _tweens[i].extra->getFloat();  // game code: may make or end tweens
    // Nothing compacts the list outside an update's end, so the tween is still at i.
    if (_tweens[i].dead || i + 1 != _tweens.size()) {
        // The getter made tweens, or ended this one: as a kill and a new tween would, this one
        // ends and its copy joins the list behind the others, under a new id.
        Tween renewed = std::move(_tweens[i]);  // what stays behind keeps its id and key
        if (!renewed.dead) _ended.push_back(i);
        _tweens[i].dead = true;
        renewed.dead = false;
        renewed.id = ++_nextId;
        IndexKey(renewed.id, renewed.key);
        _tweens.push_back(std::move(renewed));
        i = _tweens.size() - 1;
    }
    Tween& tween = _tweens[i];
    tween.scene = &_engine->ActiveScene();
    tween.end = glm::vec4(end, 0.0f, 0.0f, 0.0f);
    tween.from = glm::vec4(start, 0.0f, 0.0f, 0.0f);
    Derive(tween);
    return tween.id;
}

bool TweenSystem::IsActive(std::uint64_t id) const {
    const Tween* t = Get(id);
    return t && Alive(*t);
}

bool TweenSystem::IsPlaying(std::uint64_t id) const {
    const Tween* t = Get(id);
    if (!t || !Alive(*t)) return false;
    // A child's own pause flag is not consulted because its sequence alone moves it.
    if (t->parent != 0) {
        const Tween* sequence = Get(t->parent);
        return sequence && !sequence->paused;
    }
    return !t->paused;
}

// ---------------------------------------------------------------------------------------
// Killing and rewinding many

template <class Match>
int TweenSystem::KillWhere(Match match, bool complete) {
    // Collect first: completing runs callbacks, which may add or end tweens.
    std::vector<std::uint64_t> local;
    std::vector<std::uint64_t>& ids = KillList(complete, local);
    for (std::size_t i = 0; i < _tweens.size(); ++i) {
        const Tween& t = _tweens[i];
        if (t.dead) continue;
        if (!Alive(t)) {
            EndSilently(i);  // its target is gone: it ends anyway and is not counted
        } else if (match(t)) {
            ids.push_back(t.id);
        }
    }
    return KillListed(ids, complete);
}

template <class Match>
int TweenSystem::KillKeyed(const Lifetime& target, Match match, bool complete) {
    const auto it = _byKey.find(&target);
    if (it == _byKey.end()) return 0;
    // Collect first, as above; nothing here runs game code, so the key's list holds still.
    std::vector<std::uint64_t> local;
    std::vector<std::uint64_t>& ids = KillList(complete, local);
    for (std::uint64_t id : it->second) {
        const std::size_t i = Find(id);
        if (i == kNone) continue;  // ended, not yet compacted
        const Tween& t = _tweens[i];
        if (!Alive(t)) {
            EndSilently(i);  // its target is gone: it ends anyway and is not counted
        } else if (match(t)) {
            ids.push_back(id);
        }
    }
    // A tween given its target after others were made comes later in the list than its id:
    // kill in the order of the list, as KillWhere does.
    std::sort(ids.begin(), ids.end());
    return KillListed(ids, complete);
}

std::vector<std::uint64_t>& TweenSystem::KillList(bool complete, std::vector<std::uint64_t>& local) {
    // Ending silently runs no game code, so such a kill cannot start another one while its list
    // is in use: it may use the kept one and spare an allocation.
    if (complete) return local;
    _killIds.clear();
    return _killIds;
}

int TweenSystem::KillListed(const std::vector<std::uint64_t>& ids, bool complete) {
    for (std::uint64_t id : ids) {
        const std::size_t i = Find(id);
        if (i == kNone) continue;  // ended meanwhile (with its sequence, or by a callback)
        if (complete && _tweens[i].parent == 0) {
            CompleteOne(id);
        } else {
            EndSilently(i);
        }
    }
    int count = 0;
    for (std::uint64_t id : ids)
        if (Find(id) == kNone) ++count;
    return count;
}

int TweenSystem::Kill(const Lifetime& target, std::string_view id, bool complete) {
    return KillKeyed(target, [&](const Tween& t) { return t.extra && t.extra->id == id; }, complete);
}

int TweenSystem::Kill(const Transform& target, std::string_view id, bool complete) {
    return Kill(target.gameObject(), id, complete);
}

int TweenSystem::Kill(const Lifetime& target) {
    return KillKeyed(target, [](const Tween&) { return true; }, false);
}

int TweenSystem::Kill(const Transform& target) {
    return Kill(target.gameObject());
}

int TweenSystem::KillById(std::string_view id, bool complete) {
    return KillWhere([&](const Tween& t) { return t.extra && t.extra->id == id; }, complete);
}

int TweenSystem::KillAll(bool complete) {
    return KillWhere([](const Tween&) { return true; }, complete);
}

int TweenSystem::RewindAll(const Lifetime& target) {
    std::vector<std::uint64_t> ids;
    if (const auto it = _byKey.find(&target); it != _byKey.end()) {
        for (std::uint64_t id : it->second) {
            const Tween* t = Get(id);
            if (t && t->parent == 0 && Alive(*t)) ids.push_back(id);
        }
    }
    std::sort(ids.begin(), ids.end());
    // Newest first, so the earliest tween's start value is the one left.
    for (auto it = ids.rbegin(); it != ids.rend(); ++it) RewindOne(*it);
    return static_cast<int>(ids.size());
}

int TweenSystem::RewindAll(const Transform& target) {
    return RewindAll(target.gameObject());
}

}  // namespace engine
