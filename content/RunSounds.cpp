/*
 * Builds one object that carries SoundDirector and Vibration, and under it a child for each sound,
 * which pairs an AudioSource with a SoundManager pointing at it. Clips come from GameSoundClips,
 * names from the sounds constants, and the volumes are set here.
 */
#include "RunSounds.h"

#include <memory>
#include <string>
#include <string_view>

#include "SoundClips.h"
#include "Sounds/SoundDirector.h"
#include "Sounds/SoundManager.h"
#include "Sounds/SoundNames.h"
#include "Sounds/Vibration.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"

namespace content {

namespace {

struct SoundSpec {
    std::string_view name;
    std::shared_ptr<const engine::AudioClip> clip;
    float volume;
};

// Copies the name into a string, because the spec holds only a view of it, and shares the clip
// with the source.
void AddSound(engine::Scene& scene, engine::Transform& parent, const SoundSpec& spec, engine::AudioBus bus,
              bool loop) {
    engine::GameObject& object = scene.CreateObject(std::string(spec.name), &parent);
    engine::AudioSource& source = object.AddComponent<engine::AudioSource>();
    source.clip = spec.clip;
    source.bus = bus;
    source.loop = loop;
    // The one flag decides both: a looping sound starts by itself, a one-shot effect waits to be
    // played.
    source.playOnCreate = loop;
    source.SetVolume(spec.volume);
    object.AddComponent<SoundManager>().Sound = &source;
}

}  // namespace

engine::Ref<SoundDirector> BuildSoundDirector(engine::Scene& scene) {
    const SoundClips& clips = GameSoundClips();
    engine::GameObject& object = scene.CreateObject("SoundDirector");
    object.AddComponent<Vibration>();
    const SoundSpec effects[] = {
        {sounds::kPressButton, clips.pressButton, 0.8f}, {sounds::kEnemyHit, clips.enemyHit, 0.6f},
        {sounds::kPlayerHit, clips.playerHit, 0.8f},     {sounds::kEnemyDeath, clips.enemyDeath, 0.7f},
        {sounds::kPickupExp, clips.pickupExp, 0.4f},     {sounds::kPickupCoin, clips.pickupCoin, 0.5f},
        {sounds::kLevelUp, clips.levelUp, 0.8f},         {sounds::kChestOpen, clips.chestOpen, 0.8f},
    };
    for (const SoundSpec& spec : effects)
        AddSound(scene, object.transform(), spec, engine::AudioBus::Sound, false);
    // Music is the only entry with loop true, and it stays out of the table because it needs
    // another bus.
    AddSound(scene, object.transform(), {sounds::kMusic, clips.music, 0.5f}, engine::AudioBus::Music, true);
    return object.AddComponent<SoundDirector>();
}

}  // namespace content
