#pragma once
// A sound's samples: one channel of floats in [-1, 1] at a sample rate, with a name for logs
// and tests. Clips are shared and never change once made; a voice keeps its clip alive while
// it plays.

#include <memory>
#include <string>
#include <vector>

namespace engine {

class AudioClip {
public:
    // Samples outside [-1, 1] are clamped; a rate below 1 becomes kDefaultSampleRate.
    static std::shared_ptr<const AudioClip> Make(std::string name, int sampleRate,
                                                 std::vector<float> samples);

    static constexpr int kDefaultSampleRate = 44100;

    const std::string& Name() const { return _name; }
    int SampleRate() const { return _sampleRate; }
    const std::vector<float>& Samples() const { return _samples; }
    // Seconds of sound at pitch 1.
    float Length() const;

    AudioClip(std::string name, int sampleRate, std::vector<float> samples);

private:
    std::string _name;
    int _sampleRate;
    std::vector<float> _samples;
};

}  // namespace engine
