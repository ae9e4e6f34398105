#pragma once
// The audio mixer: two buses, music and sound, each with a volume in decibels set through an
// exposed parameter ("MusicVolume", "SoundVolume"). 0 dB passes a bus unchanged; -80 dB and
// below is silence. Every source plays on one bus; its voices are scaled by the bus's gain
// from the end of the frame in which the parameter changed.

#include <array>
#include <cstddef>
#include <string_view>

#include "engine/core/Ref.h"

namespace engine {

enum class AudioBus : unsigned char { Sound, Music };
inline constexpr std::size_t kAudioBusCount = 2;

class AudioMixer : public Lifetime {
public:
    static constexpr float kSilenceDb = -80.0f;  // this level and below: no sound at all
    static constexpr float kMaxDb = 20.0f;       // the loudest a bus may be raised to

    // Sets an exposed parameter, clamped to [kSilenceDb, kMaxDb]. False (nothing changes) for
    // a name that is not exposed or a value that is not finite.
    bool SetFloat(std::string_view name, float db);
    // The parameter's value in db; false (db untouched) for a name that is not exposed.
    bool GetFloat(std::string_view name, float& db) const;

    float BusDb(AudioBus bus) const { return _db[Index(bus)]; }
    // The linear factor of a bus: 10^(dB/20), and exactly 0 at kSilenceDb.
    float BusGain(AudioBus bus) const;

    // The linear factor of a level in decibels, as above.
    static float GainOfDb(float db);

private:
    static std::size_t Index(AudioBus bus) { return static_cast<std::size_t>(bus); }

    std::array<float, kAudioBusCount> _db{0.0f, 0.0f};
};

}  // namespace engine
