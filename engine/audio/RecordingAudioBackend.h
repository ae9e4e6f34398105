#pragma once
// An audio backend for tests: plays nothing, keeps every call in order and the state of the
// voices that sound now.

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace engine {

class RecordingAudioBackend : public AudioBackend {
public:
    enum class Call { Start, Gain, Pitch, Stop };
    struct Entry {
        Call call;
        VoiceId voice;
        std::string clip;  // the voice's clip name, for every call
        float value;       // the gain (Start, Gain) or the pitch (Pitch); 0 for Stop
    };
    struct Voice {
        std::string clip;
        float gain;
        float pitch;
        bool loop;
        AudioBus bus;
    };

    std::string_view Name() const override { return "recording"; }
    void Start(const VoiceStart& voice) override;
    void SetGain(VoiceId voice, float gain) override;
    void SetPitch(VoiceId voice, float pitch) override;
    void Stop(VoiceId voice) override;

    const std::vector<Entry>& Calls() const { return _calls; }
    void ClearCalls() { _calls.clear(); }
    // Voices started and not yet stopped, by id.
    const std::map<VoiceId, Voice>& Sounding() const { return _sounding; }
    // How many voices of the named clip were started since the last ClearCalls.
    std::size_t StartCount(std::string_view clip) const;
    // Voices of the named clip sounding now.
    std::vector<Voice> SoundingOf(std::string_view clip) const;

private:
    std::string ClipOf(VoiceId voice) const;

    std::vector<Entry> _calls;
    std::map<VoiceId, Voice> _sounding;
};

}  // namespace engine
