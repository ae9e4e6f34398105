/*
 * Turns a sound's name into a call on the matching SoundManager. Plays and stops go through
 * GetSound, a linear search of the list that OnCreate gathers, and do nothing when it finds no
 * match. The list holds Refs, so a sound may die while it is still listed.
 */
#include "Sounds/SoundDirector.h"

#include "Sounds/SoundManager.h"
#include "engine/container/Container.h"
#include "engine/core/GameObject.h"

SoundDirector* SoundDirector::Optional(const engine::Container& c) {
    return c.IsBound<SoundDirector>() ? c.Resolve<SoundDirector>() : nullptr;
}

void SoundDirector::OnCreate() {
    Sounds.clear();
    for (SoundManager* sound : gameObject().GetComponentsInChildren<SoundManager>(false))
        Sounds.emplace_back(sound);
}

SoundManager* SoundDirector::PlaySound(std::string_view soundName, bool loop, bool waitEnd,
                                       bool /*vibrate*/) {
    SoundManager* sound = GetSound(soundName);
    if (!sound) return nullptr;
    if (loop)
        sound->PlaySoundLoop();
    else
        sound->PlaySound(waitEnd, false);
    return sound;
}

SoundManager* SoundDirector::PlaySound(std::string_view soundName, float delay) {
    SoundManager* sound = GetSound(soundName);
    // The float argument selects the delayed overload, so the sound is handed back before it has
    // played.
    if (sound) sound->PlaySound(delay);
    return sound;
}

SoundManager* SoundDirector::PlaySoundLimited(std::string_view soundName) {
    SoundManager* sound = GetSound(soundName);
    if (sound) sound->PlaySound(false, true);
    return sound;
}

void SoundDirector::StopSound(std::string_view soundName) {
    if (SoundManager* sound = GetSound(soundName)) sound->StopSound();
}

SoundManager* SoundDirector::GetSound(std::string_view soundName) const {
    for (const engine::Ref<SoundManager>& entry : Sounds) {
        SoundManager* sound = entry.Get();
        // A Ref can still resolve while its object is being destroyed, hence the two further
        // tests. Skipping the entry lets a later sound of the same name answer.
        if (!sound || sound->IsDestroying() || sound->gameObject().IsDestroying()) continue;
        if (sound->gameObject().GetName() == soundName) return sound;
    }
    return nullptr;
}
