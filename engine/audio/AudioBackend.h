#pragma once
// Where the audio system's voices sound. The audio system decides which voices play, for how
// long and how loud (so play and timing are the same on every backend); a backend only makes
// them heard. Each voice is started once, may change its gain and pitch, and is stopped once
// (also when its clip has run out). The gain given is the final one: source volume, one-shot
// scale and bus gain multiplied.
//
// Backends: the null backend (headless runs, machines without a sound device), the recording
// backend (tests) and the device backend over OpenAL Soft (MakeDeviceAudioBackend).

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/audio/AudioMixer.h"

namespace engine {

class AudioClip;
class Log;

using VoiceId = std::uint32_t;

struct VoiceStart {
    VoiceId id = 0;
    std::shared_ptr<const AudioClip> clip;
    float gain = 1.0f;
    float pitch = 1.0f;
    bool loop = false;
    AudioBus bus = AudioBus::Sound;
};

class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    virtual std::string_view Name() const = 0;
    virtual void Start(const VoiceStart& voice) = 0;
    virtual void SetGain(VoiceId voice, float gain) = 0;
    virtual void SetPitch(VoiceId voice, float pitch) = 0;
    virtual void Stop(VoiceId voice) = 0;
    // The end of a frame's changes.
    virtual void EndFrame() {}
};

// Plays nothing.
std::unique_ptr<AudioBackend> MakeNullAudioBackend();

// The default sound device through OpenAL Soft; null (with the reason in error) when no
// device or context can be opened.
std::unique_ptr<AudioBackend> MakeDeviceAudioBackend(std::string& error);

}  // namespace engine
