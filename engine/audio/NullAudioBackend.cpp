// The backend of headless runs and of machines without a sound device: nothing is heard.

#include "engine/audio/AudioBackend.h"

namespace engine {

namespace {

class NullAudioBackend : public AudioBackend {
public:
    std::string_view Name() const override { return "null"; }
    void Start(const VoiceStart&) override {}
    void SetGain(VoiceId, float) override {}
    void SetPitch(VoiceId, float) override {}
    void Stop(VoiceId) override {}
};

}  // namespace

std::unique_ptr<AudioBackend> MakeNullAudioBackend() {
    return std::make_unique<NullAudioBackend>();
}

}  // namespace engine
