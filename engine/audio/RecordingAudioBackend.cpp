/*
 * Writes each backend call to a log and keeps a map of the voices now sounding. The log only grows
 * until it is cleared, while the map follows starts and stops, so clearing the log leaves the
 * sounding voices in place. Clip names are copied as text, so entries stay readable after a clip
 * is gone.
 */
#include "engine/audio/RecordingAudioBackend.h"

#include "engine/audio/AudioClip.h"

namespace engine {

void RecordingAudioBackend::Start(const VoiceStart& voice) {
    const std::string clip = voice.clip ? voice.clip->Name() : std::string();
    _sounding[voice.id] = Voice{clip, voice.gain, voice.pitch, voice.loop, voice.bus};
    _calls.push_back({Call::Start, voice.id, clip, voice.gain});
}

// A call for an id that is not sounding is still logged, with an empty clip name, but changes no
// voice.
void RecordingAudioBackend::SetGain(VoiceId voice, float gain) {
    if (auto it = _sounding.find(voice); it != _sounding.end()) it->second.gain = gain;
    _calls.push_back({Call::Gain, voice, ClipOf(voice), gain});
}

void RecordingAudioBackend::SetPitch(VoiceId voice, float pitch) {
    if (auto it = _sounding.find(voice); it != _sounding.end()) it->second.pitch = pitch;
    _calls.push_back({Call::Pitch, voice, ClipOf(voice), pitch});
}

void RecordingAudioBackend::Stop(VoiceId voice) {
    // Logged before the erase, because ClipOf finds the name in the map entry.
    _calls.push_back({Call::Stop, voice, ClipOf(voice), 0.0f});
    _sounding.erase(voice);
}

std::size_t RecordingAudioBackend::StartCount(std::string_view clip) const {
    std::size_t n = 0;
    for (const Entry& e : _calls)
        if (e.call == Call::Start && e.clip == clip) ++n;
    return n;
}

std::vector<RecordingAudioBackend::Voice> RecordingAudioBackend::SoundingOf(std::string_view clip) const {
    std::vector<Voice> out;
    for (const auto& [id, v] : _sounding)
        if (v.clip == clip) out.push_back(v);
    return out;
}

std::string RecordingAudioBackend::ClipOf(VoiceId voice) const {
    auto it = _sounding.find(voice);
    return it != _sounding.end() ? it->second.clip : std::string();
}

}  // namespace engine
