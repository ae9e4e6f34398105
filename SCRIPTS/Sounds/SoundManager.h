#pragma once
// One named sound: a scene object of its own whose audio source this component plays once, as
// an overlapping one-shot, or with a slow fade of its volume.
//
// The one-shot play can hold back repeats: with the anti-chatter armed, further plays within
// 0.05 s of scaled time do nothing (at time scale 0, none until the game runs again). The
// game's own calls never arm it.
//
// A fade is an exponential approach on scaled time: each frame the level moves by the part
// 0.5 x frame time of the way left to its target (about 63 % of the way after 2 s). It never
// ends: from the first fade on, the fade level is written into the source's volume every
// frame, over any volume set otherwise.

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

class SoundManager : public engine::Component {
public:
    // The source that plays this sound's clip (authored).
    engine::Ref<engine::AudioSource> Sound;

    // Takes the source's authored volume, the target of a fade-in.
    void OnCreate() override;
    void OnFrame() override;

    // A one-shot of the clip, unless the anti-chatter holds it back; with waitEnd, only when
    // the source is not playing. withChatter arms the anti-chatter, also when nothing played.
    void PlaySound(bool waitEnd, bool withChatter);
    // Sets the volume, then the pitch, plays a one-shot and, when destrTime is above 0, ends
    // the sound's object after destrTime seconds.
    void PlaySound(float volume, float destrTime, float pitch);
    // The one-shot play (no waitEnd, no anti-chatter) once, after delay seconds of scaled time.
    void PlaySound(float delay);
    // The source's normal play: the clip from its start, repeating if the source loops.
    void PlaySoundLoop();
    void StopSound();
    // Ends the sound's object after destrTime seconds of scaled time.
    void Destr(float destrTime);
    void SetPitch(float pitch);
    // Fades from silence up to the authored volume, starting the source's normal play.
    void PlayFadeIn();
    // Fades from the current volume towards 0; the source goes on playing.
    void PlayFadeOut();

    float SoundPitch() const;
    bool isPlaying() const;
    float Volume() const;

private:
    static constexpr float kChatterTime = 0.05f;
    // The part of the way left that a fade covers per second of frame time.
    static constexpr float kFadeRate = 0.5f;

    bool _fadeVolume = false;
    float _fadeLevel = 0.0f;
    float _fadeTarget = 0.0f;
    float _soundVolume = 0.0f;
    float _chatter = 0.0f;
};
