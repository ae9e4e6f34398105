/*
 * Keeps a decibel level per bus and turns it into a linear gain; parameter names are resolved to
 * buses through one small table.
 */
#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace engine {

namespace {

struct ExposedParameter {
    std::string_view name;
    AudioBus bus;
};

constexpr ExposedParameter kExposed[] = {
    {"MusicVolume", AudioBus::Music},
    {"SoundVolume", AudioBus::Sound},
};

std::optional<AudioBus> BusOf(std::string_view name) {
    for (const ExposedParameter& p : kExposed)
        if (p.name == name) return p.bus;
    return std::nullopt;
}

}  // namespace

bool AudioMixer::SetFloat(std::string_view name, float db) {
    const std::optional<AudioBus> bus = BusOf(name);
    // Checked before the clamp, which would let NaN through.
    if (!bus || !std::isfinite(db)) return false;
    _db[Index(*bus)] = std::clamp(db, kSilenceDb, kMaxDb);
    return true;
}

bool AudioMixer::GetFloat(std::string_view name, float& db) const {
    const std::optional<AudioBus> bus = BusOf(name);
    if (!bus) return false;
    db = _db[Index(*bus)];
    return true;
}

float AudioMixer::BusGain(AudioBus bus) const {
    return GainOfDb(_db[Index(bus)]);
}

float AudioMixer::GainOfDb(float db) {
    // The negated comparison makes NaN give silence too. Above the floor, 20 dB gives 10, 0 dB
    // gives 1 and -20 dB gives 0.1.
    if (!(db > kSilenceDb)) return 0.0f;
    return std::pow(10.0f, db / 20.0f);
}

}  // namespace engine
