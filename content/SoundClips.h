#pragma once
// The game's sounds, synthesised in code the first time they are asked for (no sound files):
// short effects for the sound bus and a music loop for the music bus. The same clips serve
// every scene; they never change once made.

#include <memory>

#include "engine/audio/AudioClip.h"

namespace content {

struct SoundClips {
    std::shared_ptr<const engine::AudioClip> pressButton;  // a short, dry click
    std::shared_ptr<const engine::AudioClip> enemyHit;     // a blade meeting an enemy
    std::shared_ptr<const engine::AudioClip> playerHit;    // the character taking a blow
    std::shared_ptr<const engine::AudioClip> enemyDeath;   // a falling, noisy pop
    std::shared_ptr<const engine::AudioClip> pickupExp;    // a rising blip
    std::shared_ptr<const engine::AudioClip> pickupCoin;   // two bright notes
    std::shared_ptr<const engine::AudioClip> levelUp;      // a rising arpeggio
    std::shared_ptr<const engine::AudioClip> chestOpen;    // a creak and a chime
    std::shared_ptr<const engine::AudioClip> music;        // a calm loop of four chords
};

const SoundClips& GameSoundClips();

}  // namespace content
