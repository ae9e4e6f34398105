#pragma once
// Tweens: animations of a value from its current state to an end value over a duration.
//
// The runtime makes one TweenSystem per engine (TweenSystem::Of(engine)) and advances it once
// per frame, after the routines. Rules:
// - Start values are read when a tween starts to play: when it is made, or, for a tween with a
//   delay, when the delay ends, or, for a tween in a sequence, when the sequence reaches it.
// - Tweens update in the order they were made, so of several absolute tweens on one property the
//   one made last wins.
// - A tween holds its target weakly. When the target's object is destroyed (or the owner given
//   with SetTarget, or the object given with SetLink), the tween ends silently: no completion
//   callback and no further writes. The same holds when the object is destroyed in the frame the
//   tween would complete in.
// - Every tween belongs to a scene: its target's (or linked object's) scene, else the scene that
//   was active when it was made. Leaving that scene ends the tween silently. Objects kept across
//   loads keep their tweens.
// - A scaled tween advances by the scaled frame time and stands still while the time scale is 0;
//   a real-time tween advances by the unscaled frame time. Time left over at the end of a loop
//   carries into the next loop.
// - Completion callbacks run during Update, after the final value is written. A callback may
//   start, kill or complete tweens (its own included); tweens started during an update first
//   advance in the next one.
// - Killing never runs completion callbacks unless asked to complete.
// - The default ease is kDefaultEase (OutQuad); tweens run once, on scaled time, unless set up
//   otherwise.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <glm/glm.hpp>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/tween/Ease.h"
#include "engine/tween/SequenceHandle.h"
#include "engine/tween/TweenHandle.h"

namespace engine {

class Engine;
class GameObject;
class Lifetime;
class Scene;
class Transform;

// How a rotation tween turns. Shortest: the shortest way between the start and end rotations
// (an end of (0, 360, 0) is no turn at all). Euler: the Euler angles run from the current angles
// (each in [0, 360)) to the end angles, so (0, 360, 0) from (0, 0, 0) is one full turn.
enum class RotateMode { Shortest, Euler };

class TweenSystem {
public:
    explicit TweenSystem(Engine& engine);
    ~TweenSystem();
    TweenSystem(const TweenSystem&) = delete;
    TweenSystem& operator=(const TweenSystem&) = delete;

    // The engine's tween system (the runtime provides it; an engine without one gets one here).
    static TweenSystem& Of(Engine& engine);

    // Placement tweens. duration is in seconds (a negative or non-finite one counts as 0: such a
    // tween ends on its first update).
    TweenHandle LocalPosition(Transform& target, const glm::vec3& end, float duration);
    TweenHandle Position(Transform& target, const glm::vec3& end, float duration);
    TweenHandle LocalScale(Transform& target, const glm::vec3& end, float duration);
    // eulerEnd in degrees (applied Z, X, Y). With SetRelative, the end angles are the start
    // angles plus eulerEnd.
    TweenHandle LocalRotate(Transform& target, const glm::vec3& eulerEnd, float duration,
                            RotateMode mode = RotateMode::Shortest);
    TweenHandle Rotate(Transform& target, const glm::vec3& eulerEnd, float duration,
                       RotateMode mode = RotateMode::Shortest);
    // A springy offset added on top of the local scale: it swings out to punch and back
    // vibrato more times, decaying to 0 by the end. elasticity (0..1) is how far each
    // back-swing goes past the base. Whatever else writes the scale meanwhile becomes the new
    // base, so the punch always ends on the value the other tweens left.
    TweenHandle PunchScale(Transform& target, const glm::vec3& punch, float duration, int vibrato = 10,
                           float elasticity = 1.0f);

    // Value tweens through a getter (read once, for the start value) and a setter (called on
    // every update). Give the owner of what they touch with SetTarget, so that the tween ends
    // when it is destroyed. Colours are RGBA.
    TweenHandle Float(std::function<float()> getter, std::function<void(float)> setter, float end,
                      float duration);
    TweenHandle Vector3(std::function<glm::vec3()> getter, std::function<void(glm::vec3)> setter,
                        const glm::vec3& end, float duration);
    TweenHandle Color(std::function<glm::vec4()> getter, std::function<void(glm::vec4)> setter,
                      const glm::vec4& end, float duration);
    // The same with the owner given up front (the form game code uses): the tween ends
    // silently once owner is destroyed, so the getter and setter never outlive it.
    TweenHandle Float(const Lifetime& owner, std::function<float()> getter, std::function<void(float)> setter,
                      float end, float duration) {
        return Float(std::move(getter), std::move(setter), end, duration).SetTarget(owner);
    }
    TweenHandle Vector3(const Lifetime& owner, std::function<glm::vec3()> getter,
                        std::function<void(glm::vec3)> setter, const glm::vec3& end, float duration) {
        return Vector3(std::move(getter), std::move(setter), end, duration).SetTarget(owner);
    }
    TweenHandle Color(const Lifetime& owner, std::function<glm::vec4()> getter, std::function<void(glm::vec4)> setter,
                      const glm::vec4& end, float duration) {
        return Color(std::move(getter), std::move(setter), end, duration).SetTarget(owner);
    }

    // An empty sequence (see SequenceHandle.h).
    SequenceHandle Sequence();

    // Each of these returns how many tweens it ended (tweens inside sequences included). With
    // complete, each first jumps to its end and runs its completion callback.
    // target matches what SetTarget named, or, by default, the object of a placement tween.
    int Kill(const Lifetime& target, std::string_view id, bool complete = false);
    int Kill(const Transform& target, std::string_view id, bool complete = false);
    int Kill(const Lifetime& target);
    int Kill(const Transform& target);
    int KillById(std::string_view id, bool complete = false);
    int KillAll(bool complete = false);
    // Rewinds and pauses every tween of target, newest to oldest, so the target is left at the
    // start value of the earliest one. Returns how many.
    int RewindAll(const Lifetime& target);
    int RewindAll(const Transform& target);

    // Tweens that have not ended (tweens inside sequences included).
    std::size_t ActiveCount() const;

    // Advances every running tween (once per frame).
    void Update(float scaledDeltaTime, float unscaledDeltaTime);
    // Ends, without completing them, the tweens that belong to a scene being unloaded.
    void OnSceneUnloaded(const Scene& scene);

private:
    friend class TweenHandle;
    friend class SequenceHandle;

    enum class Kind : std::uint8_t;
    struct Extra;
    struct SequenceItem;
    struct Tween;
    static constexpr std::size_t kNone = static_cast<std::size_t>(-1);

    // Making tweens.
    Tween NewTween(Kind kind, float duration);
    TweenHandle AddTransformTween(Kind kind, Transform& target, const glm::vec4& end, float duration,
                                  RotateMode mode);
    // tween: a value tween whose getter and setter are in its Extra.
    TweenHandle AddValueTween(Tween&& tween, const glm::vec4& end);
    TweenHandle Add(Tween&& tween);

    // Looking up. Indices stay valid until the next compaction (at the end of an Update only).
    std::size_t Find(std::uint64_t id) const;
    // The same, looking first where guess says (it is checked).
    std::size_t Find(std::uint64_t id, std::size_t guess) const;
    Tween* Get(std::uint64_t id);
    Tween* GetAt(std::uint64_t id, std::size_t guess);
    const Tween* Get(std::uint64_t id) const;
    Extra& ExtraOf(Tween& tween);
    // Empties a tween's extra (what it holds goes now, as if it were freed) and keeps it for reuse.
    void ReleaseExtra(Tween& tween);
    // A value tween's current value, through its getter (game code).
    static glm::vec4 ReadValue(const Extra& extra);

    // Running. Functions taking an index may call game code (getters, setters, callbacks) and
    // re-read the tween after it.
    static bool Alive(const Tween& tween);
    static bool Dying(const Tween& tween);
    void Capture(std::size_t index);
    static void Derive(Tween& tween);
    static float Progress(const Tween& tween);
    static void SetFinalState(Tween& tween);
    void Apply(std::size_t index, float progress);
    bool Advance(std::size_t index, float dt);
    bool AdvanceSequence(std::size_t index, float dt);
    void Layout(Tween& sequence);
    // at and *at: where the sequence and the child are likely found in the list.
    void SequencePass(std::uint64_t sequenceId, float position, bool backward, std::size_t at = kNone);
    void ApplyChildAt(std::uint64_t childId, float local, std::size_t* at = nullptr);
    void RewindChildren(std::uint64_t sequenceId);
    void Finish(std::size_t index, bool applyFinal);
    void EndSilently(std::size_t index);
    const Scene* SceneOf(const Tween& tween) const;
    // Kills every tween that match picks, walking the whole list.
    template <class Match>
    int KillWhere(Match match, bool complete);
    // The same among the tweens that name target only (through _byKey).
    template <class Match>
    int KillKeyed(const Lifetime& target, Match match, bool complete);
    // The list a kill collects its ids in: local when it completes (its callbacks may kill).
    std::vector<std::uint64_t>& KillList(bool complete, std::vector<std::uint64_t>& local);
    // Ends the tweens listed (ids ascending) and counts those that ended.
    int KillListed(const std::vector<std::uint64_t>& ids, bool complete);
    // The index of tweens by what they name (Tween::key).
    void IndexKey(std::uint64_t id, const Lifetime* key);
    void UnindexKey(std::uint64_t id, const Lifetime* key);
    // At the end of an update: lets go of what the tweens ended since the last one hold (their
    // callbacks, getters and setters with what those keep alive), and compacts the list once
    // the ended make up a fair share of it. Until then they stay in it, read as none.
    void ReleaseEnded();
    // Drops the ended tweens from the list and from the index.
    void Compact();

    // Handle operations.
    void SetEase(std::uint64_t id, Ease ease);
    void SetLoops(std::uint64_t id, int count, LoopType type);
    void SetRelative(std::uint64_t id, bool relative);
    void SetRealTime(std::uint64_t id, bool realTime);
    void SetLink(std::uint64_t id, GameObject& object);
    void SetId(std::uint64_t id, std::string_view name);
    void SetTarget(std::uint64_t id, const Lifetime& target);
    void SetDelay(std::uint64_t id, float seconds);
    void SetOnComplete(std::uint64_t id, std::function<void()> callback);
    void KillOne(std::uint64_t id, bool complete);
    void CompleteOne(std::uint64_t id);
    void RewindOne(std::uint64_t id);
    void SetPaused(std::uint64_t id, bool paused);
    // The id of the renewed tween, or 0 when it could not be renewed.
    std::uint64_t RenewFloat(std::uint64_t id, float end);
    bool IsActive(std::uint64_t id) const;
    bool IsPlaying(std::uint64_t id) const;
    void AddToSequence(std::uint64_t sequenceId, std::uint64_t childId, bool join);
    void AddInterval(std::uint64_t sequenceId, float seconds);
    void AddCallback(std::uint64_t sequenceId, std::function<void()> callback);
    bool CanBuild(std::uint64_t sequenceId);
    void AddItem(std::uint64_t sequenceId, SequenceItem&& item);

    Engine* _engine;
    std::uint64_t _unloadListener = 0;
    std::vector<Tween> _tweens;  // in the order they were made (ids ascending)
    // The ids of the tweens in _tweens that name each key, so that killing or rewinding the
    // tweens of one target costs what it has, not what every target has. Ended tweens leave it
    // when the list is compacted.
    std::unordered_map<const Lifetime*, std::vector<std::uint64_t>> _byKey;
    std::vector<std::pair<const Lifetime*, std::uint64_t>> _compactKeys;  // Compact's scratch list
    std::vector<std::uint64_t> _killIds;  // a silent kill's scratch list (see KillList)
    // Room made at once for a key's ids and a sequence's items: most have a few (a damage flash
    // is a sequence of two colour tweens on one renderer).
    static constexpr std::size_t kKeyIdsAtFirst = 4;
    static constexpr std::size_t kItemsAtFirst = 4;
    // Where the tweens ended since the last update's end are (indices into _tweens).
    std::vector<std::size_t> _ended;
    // Extras of ended tweens, emptied, for the next tweens that need one: a flash on every hit
    // makes a sequence and two colour tweens for each part, and their extras come and go in
    // a few frames. Those with room for a sequence's items are kept apart, for sequences.
    std::vector<std::unique_ptr<Extra>> _spareExtras;
    std::vector<std::unique_ptr<Extra>> _spareSequenceExtras;
    // The same for the ids too long to be kept inside the string: a mover's speed tween is
    // named on every hit.
    std::vector<std::string> _spareIds;
    // How many ended tweens are still in the list. Compacting walks the whole list, so it waits
    // until they are one in kCompactShare of it: each frame then pays for the tweens it ended.
    std::size_t _endedInList = 0;
    static constexpr std::size_t kCompactShare = 4;
    std::uint64_t _nextId = 0;
};

}  // namespace engine
