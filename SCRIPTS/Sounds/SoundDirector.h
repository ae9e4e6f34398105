#pragma once
// The run's named sounds. When created, it gathers the sounds (SoundManager) on its own object
// and its descendants that are active at that moment, in hierarchy order; a sound is then
// found by the name of its scene object: the first gathered one whose name matches exactly
// (case-sensitive). Sounds that were inactive then, or made later, are never found; one whose
// object has been destroyed since is passed over.

#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Container;
}
class SoundManager;

class SoundDirector : public engine::Component {
public:
    // The sounds that can be found by name, set when created.
    std::vector<engine::Ref<SoundManager>> Sounds;

    // The scene's sound director, or null, without a warning, in a scene that has none (sounds
    // are optional: such a scene plays none).
    static SoundDirector* Optional(const engine::Container& c);

    void OnCreate() override;

    // Plays the named sound and hands it back; null (nothing plays) for a name no sound has.
    // With loop, the source's normal play, whatever waitEnd and the anti-chatter say; else the
    // sound's one-shot play with waitEnd and no anti-chatter. vibrate is not read.
    SoundManager* PlaySound(std::string_view soundName, bool loop = false, bool waitEnd = false,
                            bool vibrate = false);
    // The named sound's one-shot play once, after delay seconds of scaled time; null (nothing
    // is scheduled) for a name no sound has.
    SoundManager* PlaySound(std::string_view soundName, float delay);
    // The named sound's one-shot play with its anti-chatter armed, for sounds that come in
    // bursts (hits, pickups): at most one play per 0.05 s of scaled time.
    SoundManager* PlaySoundLimited(std::string_view soundName);
    // Stops the named sound's source; a name no sound has does nothing.
    void StopSound(std::string_view soundName);
    // The named sound, not played; null for a name no sound has.
    SoundManager* GetSound(std::string_view soundName) const;
};
