#pragma once
// The audio system: the mixer, the voices of every audio source and the backend that makes
// them heard. The runtime makes one per engine (AudioSystem::Of(engine)) with the null
// backend, opens the sound device unless the run is headless (a machine without one plays
// silently, with one warning), and calls Update once per frame, after the late-frame calls.
//
// Update advances every voice by the real frame time times its pitch, ends one-shots and
// plays without loop whose clip has run out, and hands the backend each voice's gain (source
// volume x one-shot scale x bus gain) and pitch where they changed. A voice started in a
// frame is first advanced in the next one.
//
// At most kMaxVoices voices sound at once; a voice beyond that ends the oldest.

#include <cstddef>
#include <memory>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Ref.h"

namespace engine {

class AudioClip;
class AudioSource;
class Engine;

class AudioSystem : public Lifetime {
public:
    static constexpr std::size_t kMaxVoices = 64;

    explicit AudioSystem(Engine& engine);
    ~AudioSystem() override;
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    // The engine's audio system (the runtime provides it; an engine without one gets one here,
    // on the null backend).
    static AudioSystem& Of(Engine& engine);

    AudioMixer& Mixer() { return _mixer; }
    const AudioMixer& Mixer() const { return _mixer; }

    AudioBackend& Backend() { return *_backend; }
    // Replaces the backend; the voices that sound go on on the new one. Returns the new one.
    template <class T>
    T& UseBackend(std::unique_ptr<T> backend) {
        T& ref = *backend;
        SetBackend(std::move(backend));
        return ref;
    }
    void SetBackend(std::unique_ptr<AudioBackend> backend);
    // Opens the default sound device; when none can be opened, logs one warning and keeps the
    // current backend. True when the device is in use.
    bool UseDevice();

    void Update(float realDeltaTime);

    std::size_t VoiceCount() const { return _voices.size(); }

private:
    friend class AudioSource;

    struct Voice {
        VoiceId id;
        AudioSource* source;
        std::shared_ptr<const AudioClip> clip;
        float scale;     // the one-shot's volume scale; 1 for a Play
        float position;  // seconds into the clip
        float gain;      // as last given to the backend
        float pitch;
        bool loop;
        bool main;   // the source's Play, not a one-shot
        bool fresh;  // started this frame
    };

    void StartVoice(AudioSource& source, std::shared_ptr<const AudioClip> clip, float scale, bool main);
    void StopVoices(AudioSource& source, bool mainOnly);
    bool IsPlaying(const AudioSource& source) const;
    void Forget(AudioSource& source);
    float GainOf(const Voice& voice) const;

    Engine* _engine;
    AudioMixer _mixer;
    std::unique_ptr<AudioBackend> _backend;
    std::vector<Voice> _voices;
    std::vector<AudioSource*> _sources;  // every source that has played, until it goes
    VoiceId _nextVoice = 1;
};

}  // namespace engine
