// The audio layer: the mixer's decibel parameters, audio sources and their voices, on the
// recording backend.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/core/GameObject.h"

using engine::AudioBus;
using engine::AudioMixer;
using engine::AudioSource;
using engine::AudioSystem;
using engine::RecordingAudioBackend;

namespace {

// Frames of 1/32 s and a clip of 0.125 s: four frames of play, exactly.
constexpr float kFrame = 0.03125f;
// Samples per second: at this rate the 125 samples that Source uses by default last 0.125 s.
constexpr int kRate = 1000;

// The clip holds a constant level of 0.5. Its name is what the tests later pass to the recording
// backend to find its voices.
std::shared_ptr<const engine::AudioClip> ClipOf(const char* name, int samples) {
    return engine::AudioClip::Make(name, kRate, std::vector<float>(static_cast<std::size_t>(samples), 0.5f));
}

// An engine whose audio goes to a recording backend, so tests can read which voices sound and at
// what gain. The member order matters: rec is obtained through audio, so audio has to be
// initialised first. The backend itself is handed over to the audio system, and rec only refers to
// it.
struct AudioFixture : enginetest::EngineFixture {
    AudioSystem& audio = AudioSystem::Of(engine);
    RecordingAudioBackend& rec = audio.UseBackend(std::make_unique<RecordingAudioBackend>());

    // The object and its clip share one name, so asking rec for that name gives this source's
    // voices.
    AudioSource& Source(const char* name, int samples = 125, AudioBus bus = AudioBus::Sound) {
        AudioSource& s = Make(name).AddComponent<AudioSource>();
        s.clip = ClipOf(name, samples);
        s.bus = bus;
        return s;
    }
    // Hides the base's version to fix the step at kFrame, letting the tests count a clip's length
    // in frames.
    void Frames(int n) { EngineFixture::Frames(n, kFrame); }
};

}  // namespace

TEST(AudioMixer, ExposedParametersAreDecibelsClampedToSilenceAtMinus80) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Row {
        const char* name;
        float set;
        bool accepted;
        float db;    // read back
        float gain;  // of the parameter's bus
    };
    // A bus's gain is 10^(dB/20), so -20 gives 0.1 and 20 gives 10. Values are clamped to -80..20
    // before they are stored: -200 reads back as -80 and 40 as 20. At -80 the formula would leave
    // 0.0001, but the gain must be exactly 0.
    const Row rows[] = {
        {"MusicVolume", 0.0f, true, 0.0f, 1.0f},
        {"SoundVolume", -80.0f, true, -80.0f, 0.0f},
        {"SoundVolume", -200.0f, true, -80.0f, 0.0f},
        {"MusicVolume", -20.0f, true, -20.0f, 0.1f},
        {"MusicVolume", 40.0f, true, 20.0f, 10.0f},
        {"musicvolume", -80.0f, false, 0.0f, 1.0f},  // names are case-sensitive
        {"MasterVolume", -80.0f, false, 0.0f, 1.0f},
        {"SoundVolume", nan, false, 0.0f, 1.0f},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.name) + " " + std::to_string(row.set));
        AudioMixer mixer;
        EXPECT_EQ(mixer.SetFloat(row.name, row.set), row.accepted);
        // A marker that no row expects, so a GetFloat that fails can be seen to have left db
        // alone.
        float db = 123.0f;
        const bool known = mixer.GetFloat(row.name, db);
        // SetFloat refuses both unknown names and NaN, but only the former are unknown to
        // GetFloat. The NaN row therefore still reads SoundVolume, at its initial 0.
        EXPECT_EQ(known, row.accepted || std::string(row.name) == "SoundVolume");
        EXPECT_FLOAT_EQ(db, known ? row.db : 123.0f);  // an unknown name leaves db untouched
        // The rows with unknown names land on the Sound bus, whose gain must have stayed at 1.
        const AudioBus bus = std::string(row.name) == "MusicVolume" ? AudioBus::Music : AudioBus::Sound;
        EXPECT_FLOAT_EQ(mixer.BusGain(bus), row.gain);
    }
}

TEST(AudioMixer, TheTwoBusesAreIndependent) {
    AudioMixer mixer;
    ASSERT_TRUE(mixer.SetFloat("MusicVolume", -80.0f));
    EXPECT_EQ(mixer.BusGain(AudioBus::Music), 0.0f);
    EXPECT_EQ(mixer.BusGain(AudioBus::Sound), 1.0f);
    float db = 1.0f;
    ASSERT_TRUE(mixer.GetFloat("SoundVolume", db));
    EXPECT_EQ(db, 0.0f);
}

TEST(AudioSource, OneShotsOverlapAndEachEndsWithItsClipOnRealTime) {
    AudioFixture f;
    AudioSource& s = f.Source("Click");
    s.PlayOneShot();
    f.Frames(2);
    s.PlayOneShot(0.5f);
    EXPECT_EQ(f.rec.SoundingOf("Click").size(), 2u);
    EXPECT_TRUE(s.IsPlaying());

    // A voice is first advanced in the frame after the one it started in: the first ends
    // four frames after that.
    f.Frames(3);
    // Frame 1 finds the first voice fresh and frames 2 to 5 play its four steps. The second voice,
    // started after frame 2, has played two by now.
    EXPECT_EQ(f.rec.SoundingOf("Click").size(), 1u);
    // Sound goes on through a pause.
    f.engine.GetTime().SetTimeScale(0.0f);
    // Just enough for the two steps the second voice has left, which pass in real time although
    // scaled time stands still.
    f.Frames(2);
    EXPECT_FALSE(s.IsPlaying());
    EXPECT_TRUE(f.rec.Sounding().empty());
    EXPECT_EQ(f.rec.StartCount("Click"), 2u);
}

TEST(AudioSource, PitchShortensThePlayAndLoopKeepsItGoing) {
    AudioFixture f;
    AudioSource& fast = f.Source("Fast");
    fast.SetPitch(2.0f);
    AudioSource& looped = f.Source("Loop");
    looped.loop = true;
    fast.Play();
    looped.Play();
    f.Frames(2);  // the fresh frame, then half of the clip at twice the speed
    EXPECT_TRUE(fast.IsPlaying());
    // At pitch 2 a frame plays 0.0625 s of the clip, so the second advancing frame completes its
    // 0.125 s.
    f.Frames(1);
    EXPECT_FALSE(fast.IsPlaying());
    // Forty frames last 1.25 s, ten lengths of the clip. The start count stays at 1 because the
    // loop runs inside one voice instead of starting new ones.
    f.Frames(40);
    EXPECT_TRUE(looped.IsPlaying());
    EXPECT_EQ(f.rec.StartCount("Loop"), 1u);
    EXPECT_TRUE(f.rec.SoundingOf("Loop").at(0).loop);
}

TEST(AudioSource, PlayRestartsItsOwnVoiceAndLeavesTheOneShots) {
    AudioFixture f;
    AudioSource& s = f.Source("Tune");
    s.loop = true;
    s.Play();
    s.PlayOneShot();
    // Ends the voice of the first Play but not the one-shot, so three starts leave two voices
    // sounding.
    s.Play();
    ASSERT_EQ(f.rec.SoundingOf("Tune").size(), 2u);
    int loops = 0;
    for (const auto& v : f.rec.SoundingOf("Tune")) loops += v.loop ? 1 : 0;
    EXPECT_EQ(loops, 1);  // a one-shot never loops
    EXPECT_EQ(f.rec.StartCount("Tune"), 3u);
}

TEST(AudioSource, TheBackendGetsVolumeTimesOneShotScaleTimesBusGainFromTheFramesEnd) {
    AudioFixture f;
    AudioSource& music = f.Source("Music", 125, AudioBus::Music);
    music.loop = true;
    AudioSource& effect = f.Source("Hit");
    effect.loop = true;
    music.SetVolume(0.5f);
    music.Play();
    effect.Play();
    effect.PlayOneShot(0.5f);
    // No frame has run yet: the gain a voice starts with already includes the source's volume.
    EXPECT_FLOAT_EQ(f.rec.SoundingOf("Music").at(0).gain, 0.5f);

    f.audio.Mixer().SetFloat("MusicVolume", -20.0f);
    effect.SetVolume(0.25f);
    f.Frames(1);
    // 0.5 of volume times 0.1 for -20 dB; the new bus gain reaches a voice that is already
    // sounding.
    EXPECT_FLOAT_EQ(f.rec.SoundingOf("Music").at(0).gain, 0.05f);
    std::vector<float> gains;
    for (const auto& v : f.rec.SoundingOf("Hit")) gains.push_back(v.gain);
    // 0.25 for the voice of Play and 0.25 * 0.5 for the one-shot, which keeps its own scale when
    // the volume changes. These values are exact in binary, so plain equality works.
    EXPECT_EQ(gains, (std::vector<float>{0.25f, 0.125f}));

    f.audio.Mixer().SetFloat("SoundVolume", -80.0f);
    f.Frames(1);
    for (const auto& v : f.rec.SoundingOf("Hit")) EXPECT_EQ(v.gain, 0.0f);
    // Music is on the other bus, so silencing Sound leaves it where it was.
    EXPECT_FLOAT_EQ(f.rec.SoundingOf("Music").at(0).gain, 0.05f);
}

TEST(AudioSource, StopDeactivationAndDestructionEndEveryVoice) {
    struct Row {
        const char* how;
        // Lambdas without captures convert to this plain function pointer.
        void (*end)(AudioSource&);
    };
    const Row rows[] = {
        {"stop", [](AudioSource& s) { s.Stop(); }},
        {"disable", [](AudioSource& s) { s.SetEnabled(false); }},
        {"deactivate", [](AudioSource& s) { s.gameObject().SetActive(false); }},
        {"destroy", [](AudioSource& s) { s.GetEngine().Destroy(s.gameObject()); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.how);
        AudioFixture f;
        AudioSource& s = f.Source("Voice");
        s.loop = true;
        s.Play();
        s.PlayOneShot();
        row.end(s);
        // Too short for the clip to run out, and the voice of Play loops anyway, so silence
        // afterwards can only come from the row's action.
        f.Frames(1);
        EXPECT_TRUE(f.rec.Sounding().empty());
        // A silent backend is not enough: the audio system must have let go of its own voices too.
        EXPECT_EQ(f.audio.VoiceCount(), 0u);
    }
}

TEST(AudioSource, NothingPlaysWithoutAClipOrOnAnInactiveObject) {
    AudioFixture f;
    AudioSource& none = f.Make("None").AddComponent<AudioSource>();
    none.Play();
    none.PlayOneShot();
    AudioSource& hidden = f.Source("Hidden");
    hidden.gameObject().SetActive(false);
    hidden.Play();
    hidden.PlayOneShot();
    // Not even a start that is stopped again may reach the backend.
    EXPECT_TRUE(f.rec.Calls().empty());
    EXPECT_FALSE(none.IsPlaying());
    EXPECT_FALSE(hidden.IsPlaying());
}

TEST(AudioSystem, AVoiceBeyondTheLimitEndsTheOldest) {
    AudioFixture f;
    AudioSource& s = f.Source("Many");
    // One more than the limit, with no frame in between, so no voice can have ended by playing
    // out.
    for (std::size_t i = 0; i < AudioSystem::kMaxVoices + 1; ++i) s.PlayOneShot();
    EXPECT_EQ(f.audio.VoiceCount(), AudioSystem::kMaxVoices);
    ASSERT_FALSE(f.rec.Calls().empty());
    // The first voice was stopped when the last one came.
    const auto& calls = f.rec.Calls();
    const auto stop = std::find_if(calls.begin(), calls.end(),
                                   [](const auto& c) { return c.call == RecordingAudioBackend::Call::Stop; });
    ASSERT_NE(stop, calls.end());
    // The first call recorded belongs to the oldest voice, so the first Stop has to name that same
    // voice.
    EXPECT_EQ(stop->voice, calls.front().voice);
}

TEST(AudioSystem, VoicesGoOnOnANewBackend) {
    AudioFixture f;
    AudioSource& s = f.Source("Carry");
    s.loop = true;
    s.Play();
    // The looping voice is still sounding at the switch, so the new backend must record a start
    // for it without another call to Play.
    RecordingAudioBackend& next = f.audio.UseBackend(std::make_unique<RecordingAudioBackend>());
    EXPECT_EQ(next.StartCount("Carry"), 1u);
    EXPECT_EQ(next.SoundingOf("Carry").size(), 1u);
}
