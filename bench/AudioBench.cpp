// Cost of the audio layer per frame with 32 sounds playing: 32 named sounds on looping
// sources whose volumes change every frame (as a fade's do), so every voice's gain reaches the
// backend every frame. Timed: the sounds' frame calls, the volume writes and the audio
// system's update. On the null backend (headless runs), and on the sound device when one can
// be opened (ALSOFT_DRIVERS=null on a machine without a sound card). OpenAL Soft mixes on a
// thread of its own, which is not counted here.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "Sounds/SoundManager.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/runtime/Runtime.h"

namespace {

constexpr int kSounds = 32;
constexpr float kFrame = 1.0f / 60.0f;

void RunAudioFrames(benchmark::State& state, bool device) {
    engine::Runtime runtime(engine::RuntimeOptions::Headless());
    engine::Engine& eng = runtime.GetEngine();
    engine::AudioSystem& audio = runtime.GetAudio();
    if (device && !audio.UseDevice()) {
        state.SkipWithError("no sound device (try ALSOFT_DRIVERS=null)");
        return;
    }
    eng.RegisterScene("Bench", [](engine::Scene&) {});
    eng.LoadSceneNow("Bench");
    // Two seconds of a quiet tone.
    std::vector<float> samples(44100 * 2, 0.0f);
    for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = (i / 50) % 2 ? 0.1f : -0.1f;
    auto clip = engine::AudioClip::Make("Bench", engine::AudioClip::kDefaultSampleRate, std::move(samples));

    std::vector<SoundManager*> sounds;
    for (int i = 0; i < kSounds; ++i) {
        engine::GameObject& o = eng.ActiveScene().CreateObject("Sound_" + std::to_string(i));
        engine::AudioSource& source = o.AddComponent<engine::AudioSource>();
        source.clip = clip;
        source.loop = true;
        SoundManager& sound = o.AddComponent<SoundManager>();
        sound.Sound = &source;
        sound.PlaySoundLoop();
        sounds.push_back(&sound);
    }
    runtime.StepFrames(2, kFrame);
    if (audio.VoiceCount() != kSounds) state.SkipWithError("the sounds did not start");

    double totalNs = 0.0;
    bool louder = false;
    for (auto _ : state) {
        louder = !louder;
        const auto start = std::chrono::steady_clock::now();
        for (SoundManager* s : sounds) {
            s->OnFrame();
            s->Sound->SetVolume(louder ? 0.6f : 0.5f);
        }
        audio.Update(kFrame);
        const auto end = std::chrono::steady_clock::now();
        const double ns = std::chrono::duration<double, std::nano>(end - start).count();
        totalNs += ns;
        state.SetIterationTime(ns * 1e-9);
    }
    state.counters["us_per_frame"] = totalNs / static_cast<double>(state.iterations()) / 1000.0;
    state.counters["voices"] = static_cast<double>(audio.VoiceCount());
}

void BM_Audio32SoundsNullBackend(benchmark::State& state) {
    RunAudioFrames(state, false);
}
BENCHMARK(BM_Audio32SoundsNullBackend)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_Audio32SoundsDevice(benchmark::State& state) {
    RunAudioFrames(state, true);
}
BENCHMARK(BM_Audio32SoundsDevice)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
