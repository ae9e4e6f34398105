/*
 * Synthesises the game's sounds in memory as mono-style lists of float samples at one rate, with
 * no audio files read. Each recipe starts with a buffer, mixes tones and noise into it with
 * AddTone and AddNoise, and hands it over as an AudioClip. Effects pass through Clip, which fades
 * the end; Music sets its own exact length instead. GameSoundClips runs the recipes once and
 * shares the results. Nothing here draws on outside randomness, so a recipe gives the same samples
 * at each run.
 */
#include "SoundClips.h"

#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

namespace content {

namespace {

// Effects need no more than this; it keeps the music loop small.
constexpr int kRate = 22050;
constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;

using Samples = std::vector<float>;

enum class Wave { Sine, Square, Triangle };

// Derives the three shapes from one sine, so they share period and zero crossings. The triangle
// undoes the sine and scales the result to -1 to 1: at phase pi/6 the sine is 0.5 and the triangle
// 1/3. The square stays at 0.6, which brings its effective level (0.6) near that of the sine
// (0.71) and the triangle (0.58).
float WaveAt(Wave wave, float phase) {
    const float s = std::sin(phase);
    switch (wave) {
        case Wave::Square:
            return s >= 0.0f ? 0.6f : -0.6f;
        case Wave::Triangle:
            return 2.0f / std::numbers::pi_v<float> * std::asin(s);
        case Wave::Sine:
            break;
    }
    return s;
}

// Fractions are cut off: 0.05 s gives 1102 samples, not 1102.5. The argument must not be negative,
// as the result is unsigned.
std::size_t SampleCount(float seconds) {
    return static_cast<std::size_t>(seconds * static_cast<float>(kRate));
}

// A tone whose frequency glides from f0 to f1, with a linear attack and an exponential decay
// (decay: seconds for the level to fall to 1/e), added into out from start seconds on.
struct Tone {
    float f0;
    float f1;
    float seconds;
    float level;
    float attack = 0.005f;
    float decay = 0.1f;
    Wave wave = Wave::Sine;
};

// Grows the buffer only when the tone reaches past its end and adds to what is there, so the order
// of calls does not change which sounds overlap.
void AddTone(Samples& out, float start, const Tone& tone) {
    const std::size_t first = SampleCount(start);
    const std::size_t count = SampleCount(tone.seconds);
    if (out.size() < first + count) out.resize(first + count, 0.0f);
    float phase = 0.0f;
    for (std::size_t i = 0; i < count; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(kRate);
        const float glide = tone.f0 + (tone.f1 - tone.f0) * (t / tone.seconds);
        // The phase is summed step by step because the frequency changes. Multiplying the gliding
        // frequency by t would sweep twice as far: a glide from 1800 to 900 Hz would end at 0 Hz.
        phase += kTwoPi * glide / static_cast<float>(kRate);
        // The first sample of a tone with an attack is 0, which avoids a jump at its start; an
        // attack of 0 begins at full level.
        const float attack = tone.attack > 0.0f && t < tone.attack ? t / tone.attack : 1.0f;
        const float envelope = attack * std::exp(-t / tone.decay);
        out[first + i] += tone.level * envelope * WaveAt(tone.wave, phase);
    }
}

// Noise from a fixed sequence (the game's random source is not drawn from), decaying.
void AddNoise(Samples& out, float start, float seconds, float level, float decay, std::uint32_t seed) {
    const std::size_t first = SampleCount(start);
    const std::size_t count = SampleCount(seconds);
    if (out.size() < first + count) out.resize(first + count, 0.0f);
    std::uint32_t state = seed;
    float smooth = 0.0f;
    for (std::size_t i = 0; i < count; ++i) {
        // Unsigned arithmetic wraps at 32 bits by definition, so a seed gives the same sequence on
        // every platform.
        state = state * 1664525u + 1013904223u;
        // The upper 24 bits fit a float exactly and are mapped to -1 up to just under 1; a state
        // of 0x80000000 gives 0.
        const float white = static_cast<float>(state >> 8) / static_cast<float>(1u << 24) * 2.0f - 1.0f;
        // Moves 35% of the way to the new value: from 0, two inputs of 1 give 0.35 and then about
        // 0.58.
        smooth += (white - smooth) * 0.35f;  // a gentle low-pass: less hiss
        const float t = static_cast<float>(i) / static_cast<float>(kRate);
        out[first + i] += level * std::exp(-t / decay) * smooth;
    }
}

// The last few milliseconds fade to 0, so no clip ends in a click.
void FadeTail(Samples& out, float seconds = 0.01f) {
    // Ten milliseconds are 220 samples. The last one is multiplied by 0 and the earliest by
    // 219/220; a shorter clip is faded over its whole length, and an empty one is left alone.
    const std::size_t n = std::min(out.size(), SampleCount(seconds));
    for (std::size_t i = 0; i < n; ++i)
        out[out.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(n);
}

std::shared_ptr<const engine::AudioClip> Clip(const char* name, Samples samples) {
    FadeTail(samples);
    return engine::AudioClip::Make(name, kRate, std::move(samples));
}

std::shared_ptr<const engine::AudioClip> PressClick() {
    Samples s;
    AddTone(s, 0.0f, {1800.0f, 900.0f, 0.05f, 0.5f, 0.001f, 0.012f, Wave::Triangle});
    AddNoise(s, 0.0f, 0.02f, 0.25f, 0.004f, 7u);
    return Clip("PressButton", std::move(s));
}

std::shared_ptr<const engine::AudioClip> EnemyHit() {
    Samples s;
    AddNoise(s, 0.0f, 0.12f, 0.6f, 0.03f, 11u);
    AddTone(s, 0.0f, {320.0f, 140.0f, 0.12f, 0.5f, 0.002f, 0.04f, Wave::Square});
    return Clip("EnemyHit", std::move(s));
}

std::shared_ptr<const engine::AudioClip> PlayerHit() {
    Samples s;
    AddTone(s, 0.0f, {180.0f, 70.0f, 0.22f, 0.7f, 0.003f, 0.08f, Wave::Sine});
    AddNoise(s, 0.0f, 0.1f, 0.35f, 0.03f, 13u);
    return Clip("PlayerHit", std::move(s));
}

std::shared_ptr<const engine::AudioClip> EnemyDeath() {
    Samples s;
    AddTone(s, 0.0f, {520.0f, 90.0f, 0.35f, 0.5f, 0.002f, 0.12f, Wave::Square});
    AddNoise(s, 0.0f, 0.3f, 0.4f, 0.09f, 17u);
    return Clip("EnemyDeath", std::move(s));
}

std::shared_ptr<const engine::AudioClip> PickupExp() {
    Samples s;
    AddTone(s, 0.0f, {880.0f, 1760.0f, 0.08f, 0.35f, 0.002f, 0.05f, Wave::Sine});
    return Clip("PickupExp", std::move(s));
}

std::shared_ptr<const engine::AudioClip> PickupCoin() {
    Samples s;
    AddTone(s, 0.0f, {1318.5f, 1318.5f, 0.06f, 0.35f, 0.001f, 0.04f, Wave::Square});
    // The second note starts as the first ends and is about a fifth higher.
    AddTone(s, 0.06f, {1975.5f, 1975.5f, 0.18f, 0.35f, 0.001f, 0.07f, Wave::Square});
    return Clip("PickupCoin", std::move(s));
}

std::shared_ptr<const engine::AudioClip> LevelUp() {
    constexpr float kNotes[] = {523.25f, 659.25f, 783.99f, 1046.5f};  // C major, rising
    constexpr float kStep = 0.09f;
    Samples s;
    float start = 0.0f;
    for (float f : kNotes) {
        // Notes last 0.4 s but start 0.09 s apart, so they ring together. The last starts at 0.27
        // s, which makes the clip 0.67 s long.
        AddTone(s, start, {f, f, 0.4f, 0.3f, 0.004f, 0.15f, Wave::Triangle});
        start += kStep;
    }
    return Clip("LevelUp", std::move(s));
}

std::shared_ptr<const engine::AudioClip> ChestOpen() {
    Samples s;
    AddTone(s, 0.0f, {140.0f, 260.0f, 0.25f, 0.35f, 0.02f, 0.2f, Wave::Square});
    AddNoise(s, 0.0f, 0.2f, 0.15f, 0.1f, 19u);
    // The first chime enters at 0.22 s, before the low glide ends at 0.25 s; the second ends the
    // clip at 0.8 s.
    AddTone(s, 0.22f, {1567.98f, 1567.98f, 0.5f, 0.3f, 0.003f, 0.2f, Wave::Sine});
    AddTone(s, 0.3f, {2093.0f, 2093.0f, 0.5f, 0.25f, 0.003f, 0.2f, Wave::Sine});
    return Clip("ChestOpen", std::move(s));
}

// Four chords of two seconds each (A minor, F, C, G), a soft pad and a plucked bass, made to
// loop: every note has died away before the loop's end.
std::shared_ptr<const engine::AudioClip> Music() {
    struct Chord {
        float bass;
        float notes[3];
    };
    constexpr Chord kChords[] = {
        {110.0f, {220.0f, 261.63f, 329.63f}},
        {87.31f, {174.61f, 220.0f, 261.63f}},
        {130.81f, {196.0f, 261.63f, 329.63f}},
        {98.0f, {196.0f, 246.94f, 293.66f}},
    };
    constexpr float kChordSeconds = 2.0f;
    constexpr float kBeat = 0.5f;
    // Full length from the start, 8 s or 176400 samples, so the tones below need not grow the
    // buffer.
    Samples s(SampleCount(kChordSeconds * 4.0f), 0.0f);
    float start = 0.0f;
    for (const Chord& chord : kChords) {
        for (float f : chord.notes)
            AddTone(s, start, {f, f, kChordSeconds - 0.05f, 0.09f, 0.3f, 1.2f, Wave::Triangle});
        // Steps of 0.5 are exact in a float, so the loop runs for exactly four beats: 0, 0.5, 1
        // and 1.5.
        for (float beat = 0.0f; beat < kChordSeconds; beat += kBeat)
            AddTone(s, start + beat,
                    {chord.bass, chord.bass, kBeat - 0.02f, 0.2f, 0.005f, 0.15f, Wave::Sine});
        start += kChordSeconds;
    }
    // Fixes the loop at 8 s even if a longer note is written later; a note past the end would be
    // cut off here.
    s.resize(SampleCount(kChordSeconds * 4.0f));
    // Skips Clip and its fade. The last bass note ends at 7.98 s, so the final 0.02 s are already
    // zero and the loop joins silence to its start.
    return engine::AudioClip::Make("Music", kRate, std::move(s));
}

}  // namespace

// The clips are made at the first call, which bears the whole cost, and later calls return the
// same object. The list is positional and its entries have one type, so a swapped pair would
// compile and play the wrong sound.
const SoundClips& GameSoundClips() {
    static const SoundClips clips{PressClick(), EnemyHit(), PlayerHit(), EnemyDeath(), PickupExp(),
                                  PickupCoin(), LevelUp(),  ChestOpen(), Music()};
    return clips;
}

}  // namespace content
