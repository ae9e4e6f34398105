/*
 * Plays clips, on request or at creation, by asking the engine's audio system for voices, and
 * stops them when disabled. The system is looked up by the first play request that passes its
 * checks and is then kept; until then, stopping, querying and destroying a source leave the system
 * alone.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/audio/AudioSystem.h"

namespace engine {

AudioSource::~AudioSource() {
    if (_system) _system->Forget(*this);
}

void AudioSource::SetVolume(float volume) {
    if (std::isfinite(volume)) _volume = std::clamp(volume, 0.0f, 1.0f);
}

void AudioSource::SetPitch(float pitch) {
    if (std::isfinite(pitch)) _pitch = std::clamp(pitch, kMinPitch, kMaxPitch);
}

AudioSystem* AudioSource::System() {
    if (!_system) _system = &AudioSystem::Of(GetEngine());
    return _system;
}

void AudioSource::Play() {
    if (!clip || !IsActiveAndEnabled()) return;
    AudioSystem* system = System();
    // Stopping first makes a repeated Play restart the clip rather than layer it; PlayOneShot
    // skips this step, so its sounds can overlap.
    system->StopVoices(*this, true);
    system->StartVoice(*this, clip, 1.0f, true);
}

void AudioSource::PlayOneShot(float volumeScale) {
    PlayOneShot(clip, volumeScale);
}

void AudioSource::PlayOneShot(std::shared_ptr<const AudioClip> other, float volumeScale) {
    if (!other || !IsActiveAndEnabled() || !std::isfinite(volumeScale)) return;
    System()->StartVoice(*this, std::move(other), std::max(volumeScale, 0.0f), false);
}

void AudioSource::Stop() {
    if (_system) _system->StopVoices(*this, false);
}

bool AudioSource::IsPlaying() const {
    return _system && _system->IsPlaying(*this);
}

void AudioSource::OnCreate() {
    if (playOnCreate) Play();
}

void AudioSource::OnDisabled() {
    Stop();
}

}  // namespace engine
