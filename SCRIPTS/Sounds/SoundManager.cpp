/*
 * Drives one audio source and does without it when the Ref is empty. Plays, stops and pitch go
 * straight to the source, while OnFrame carries what lasts over several frames: the fade level and
 * the anti-chatter countdown. The fade methods only set the level, target and flag that OnFrame
 * works from.
 */
#include "Sounds/SoundManager.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

void SoundManager::OnCreate() {
    if (engine::AudioSource* source = Sound.Get()) _soundVolume = source->Volume();
}

void SoundManager::OnFrame() {
    const float dt = GetEngine().GetTime().DeltaTime();
    if (_fadeVolume) {
        // The clamp keeps a long frame from overshooting the target. At 0.02 s, k is 0.01; from 2
        // s up it is 1 and the level lands on the target.
        const float k = std::clamp(kFadeRate * dt, 0.0f, 1.0f);
        _fadeLevel = _fadeLevel + (_fadeTarget - _fadeLevel) * k;
        if (engine::AudioSource* source = Sound.Get()) source->SetVolume(_fadeLevel);
    }
    if (_chatter > 0.0f) _chatter -= dt;
}

void SoundManager::PlaySound(bool waitEnd, bool withChatter) {
    // Holds back calls without withChatter too, including a delayed play that falls due meanwhile.
    // At 0.02 s a frame, 0.05 drops below 0 on the third frame.
    if (_chatter > 0.0f) return;
    if (engine::AudioSource* source = Sound.Get(); source && !(waitEnd && source->IsPlaying()))
        source->PlayOneShot();
    if (withChatter) _chatter = kChatterTime;
}

void SoundManager::PlaySound(float volume, float destrTime, float pitch) {
    if (engine::AudioSource* source = Sound.Get()) {
        source->SetVolume(volume);
        source->SetPitch(pitch);
        source->PlayOneShot();
    }
    if (destrTime > 0.0f) Destr(destrTime);
}

void SoundManager::PlaySound(float delay) {
    // Two bools select the one-shot overload, not this one again.
    CallLater(delay, [this] { PlaySound(false, false); });
}

void SoundManager::PlaySoundLoop() {
    if (engine::AudioSource* source = Sound.Get()) source->Play();
}

void SoundManager::StopSound() {
    if (engine::AudioSource* source = Sound.Get()) source->Stop();
}

void SoundManager::Destr(float destrTime) {
    GetEngine().Destroy(gameObject(), destrTime);
}

void SoundManager::SetPitch(float pitch) {
    if (engine::AudioSource* source = Sound.Get()) source->SetPitch(pitch);
}

void SoundManager::PlayFadeIn() {
    _fadeVolume = true;
    _fadeLevel = 0.0f;
    _fadeTarget = _soundVolume;
    PlaySoundLoop();
}

void SoundManager::PlayFadeOut() {
    // Starting from the source's present volume avoids a jump when a fade-in is cut short.
    _fadeLevel = Volume();
    _fadeTarget = 0.0f;
    _fadeVolume = true;
}

float SoundManager::SoundPitch() const {
    const engine::AudioSource* source = Sound.Get();
    return source ? source->Pitch() : 0.0f;
}

bool SoundManager::isPlaying() const {
    const engine::AudioSource* source = Sound.Get();
    return source && source->IsPlaying();
}

float SoundManager::Volume() const {
    const engine::AudioSource* source = Sound.Get();
    return source ? source->Volume() : 0.0f;
}
