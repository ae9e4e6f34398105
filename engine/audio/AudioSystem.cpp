/*
 * Keeps the list of sounding voices and mirrors it to the current backend under shared ids.
 * Starting a voice appends an entry and tells the backend; Update then ages the entries, ends
 * those that have run out and sends on changed gains and pitches. The backend is never asked
 * whether a voice is over, so the list alone decides. Entries hold plain pointers to their
 * sources, so a source has to be forgotten here before its memory goes.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {

AudioSystem::AudioSystem(Engine& engine) : _engine(&engine), _backend(MakeNullAudioBackend()) {}

// Sources may outlive the system, so their back pointers are cleared first and none is left
// pointing at freed memory.
AudioSystem::~AudioSystem() {
    for (AudioSource* s : _sources) s->_system = nullptr;
    for (const Voice& v : _voices) _backend->Stop(v.id);
}

AudioSystem& AudioSystem::Of(Engine& engine) {
    if (auto* audio = engine.Find<AudioSystem>()) return *audio;
    return engine.Provide(std::make_unique<AudioSystem>(engine));
}

// A null backend is ignored, so _backend is never empty. Voices keep their ids across the change,
// which lets later gain, pitch and stop calls reach them on the new backend.
void AudioSystem::SetBackend(std::unique_ptr<AudioBackend> backend) {
    if (!backend) return;
    for (const Voice& v : _voices) _backend->Stop(v.id);
    _backend = std::move(backend);
    for (const Voice& v : _voices) _backend->Start({v.id, v.clip, v.gain, v.pitch, v.loop, v.source->bus});
}

bool AudioSystem::UseDevice() {
    std::string error;
    std::unique_ptr<AudioBackend> device = MakeDeviceAudioBackend(error);
    if (!device) {
        _engine->GetLog().Warning("Audio: no sound device (" + error + "); the game plays silently");
        return false;
    }
    _engine->GetLog().Info("Audio: playing on " + std::string(device->Name()));
    SetBackend(std::move(device));
    return true;
}

float AudioSystem::GainOf(const Voice& voice) const {
    return voice.source->Volume() * voice.scale * _mixer.BusGain(voice.source->bus);
}

void AudioSystem::StartVoice(AudioSource& source, std::shared_ptr<const AudioClip> clip, float scale,
                             bool main) {
    if (std::find(_sources.begin(), _sources.end(), &source) == _sources.end()) _sources.push_back(&source);
    // New voices go to the back and erasing keeps the order, so the front is the oldest, whichever
    // source owns it. With 64 voices, one is dropped before the new one is added.
    if (_voices.size() >= kMaxVoices) {
        _backend->Stop(_voices.front().id);
        _voices.erase(_voices.begin());
    }
    const bool loop = main && source.loop;
    Voice voice{_nextVoice++, &source, std::move(clip), scale, 0.0f, 0.0f, source.Pitch(), loop, main, true};
    // GainOf reads the voice's own source and scale, so the gain is filled in after the rest.
    // Volume 0.5, scale 0.5 and bus gain 0.8 give 0.2.
    voice.gain = GainOf(voice);
    _backend->Start({voice.id, voice.clip, voice.gain, voice.pitch, voice.loop, source.bus});
    _voices.push_back(std::move(voice));
}

void AudioSystem::StopVoices(AudioSource& source, bool mainOnly) {
    std::erase_if(_voices, [&](const Voice& v) {
        if (v.source != &source || (mainOnly && !v.main)) return false;
        _backend->Stop(v.id);
        return true;
    });
}

bool AudioSystem::IsPlaying(const AudioSource& source) const {
    return std::any_of(_voices.begin(), _voices.end(), [&](const Voice& v) { return v.source == &source; });
}

void AudioSystem::Forget(AudioSource& source) {
    StopVoices(source, false);
    std::erase(_sources, &source);
}

void AudioSystem::Update(float realDeltaTime) {
    const float dt = realDeltaTime > 0.0f ? realDeltaTime : 0.0f;
    std::erase_if(_voices, [&](Voice& v) {
        if (v.fresh) {
            v.fresh = false;
        } else {
            v.position += dt * v.pitch;
            const float length = v.clip->Length();
            // A looping voice at 1.9 s of a 2 s clip that advances 0.3 s wraps to 0.2 s. A clip of
            // zero length skips the wrap, where fmod would give NaN, and ends below even if it
            // loops.
            if (v.loop && length > 0.0f) {
                v.position = std::fmod(v.position, length);
            } else if (v.position >= length) {
                _backend->Stop(v.id);
                return true;
            }
        }
        if (const float gain = GainOf(v); gain != v.gain) {
            v.gain = gain;
            _backend->SetGain(v.id, gain);
        }
        if (const float pitch = v.source->Pitch(); pitch != v.pitch) {
            v.pitch = pitch;
            _backend->SetPitch(v.id, pitch);
        }
        return false;
    });
    _backend->EndFrame();
}

}  // namespace engine
