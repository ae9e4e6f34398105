#pragma once
// A source of sound on a scene object: a clip, a volume, a pitch, a loop flag and the mixer
// bus it plays on. Play starts the clip from its beginning (repeating if loop is set) and
// replaces the source's previous Play; PlayOneShot adds a voice of its own that overlaps
// whatever the source already plays and never loops. Stop ends every voice of the source, as
// does disabling it or deactivating or destroying its object.
//
// Volume and pitch apply to every voice of the source, the ones already playing included,
// from the end of the frame. Whether a voice still plays is decided by the engine from the
// clip's length and the pitch on the real frame time (sound goes on while the game is
// paused), the same on every backend, so IsPlaying is exact in headless runs.

#include <memory>

#include "engine/audio/AudioMixer.h"
#include "engine/core/Component.h"

namespace engine {

class AudioClip;
class AudioSystem;

class AudioSource : public Component {
public:
    static constexpr float kMinPitch = 0.05f;
    static constexpr float kMaxPitch = 3.0f;

    AudioSource() = default;
    ~AudioSource() override;

    // Authored settings.
    std::shared_ptr<const AudioClip> clip;
    AudioBus bus = AudioBus::Sound;
    bool loop = false;
    bool playOnCreate = false;

    float Volume() const { return _volume; }
    // Clamped to [0, 1]; a value that is not finite is ignored.
    void SetVolume(float volume);
    float Pitch() const { return _pitch; }
    // Clamped to [kMinPitch, kMaxPitch]; a value that is not finite is ignored.
    void SetPitch(float pitch);

    // Nothing happens without a clip or while the source is not active and enabled.
    void Play();
    void PlayOneShot(float volumeScale = 1.0f);
    void PlayOneShot(std::shared_ptr<const AudioClip> other, float volumeScale = 1.0f);
    void Stop();
    // Whether any voice of the source (its Play or a one-shot) is sounding.
    bool IsPlaying() const;

    void OnCreate() override;
    void OnDisabled() override;

private:
    friend class AudioSystem;

    AudioSystem* System();

    float _volume = 1.0f;
    float _pitch = 1.0f;
    AudioSystem* _system = nullptr;  // set once the source has played; cleared if the system goes first
};

}  // namespace engine
