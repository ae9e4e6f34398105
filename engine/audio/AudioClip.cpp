/*
 * Holds one sound's samples, put in range on construction and read-only afterwards.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace engine {

AudioClip::AudioClip(std::string name, int sampleRate, std::vector<float> samples)
    : _name(std::move(name)),
      _sampleRate(sampleRate > 0 ? sampleRate : kDefaultSampleRate),
      _samples(std::move(samples)) {
    // Non-finite samples become silence, since clamp alone would let NaN through; 1.7 becomes 1.
    for (float& s : _samples) s = std::isfinite(s) ? std::clamp(s, -1.0f, 1.0f) : 0.0f;
}

std::shared_ptr<const AudioClip> AudioClip::Make(std::string name, int sampleRate,
                                                 std::vector<float> samples) {
    return std::make_shared<const AudioClip>(std::move(name), sampleRate, std::move(samples));
}

float AudioClip::Length() const {
    // 22050 samples at 44100 give 0.5 seconds; the constructor keeps the rate above zero.
    return static_cast<float>(_samples.size()) / static_cast<float>(_sampleRate);
}

}  // namespace engine
