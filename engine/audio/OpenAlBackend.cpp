// The device backend: OpenAL Soft on the default device. One OpenAL buffer per clip (made the
// first time the clip plays, kept while the backend lives) and one OpenAL source per voice.
//
// The game says itself whether it has sound (one line, AudioSystem::UseDevice), so before the
// first device is opened the sound libraries' own messages are turned off: OpenAL Soft's log
// (ALSOFT_LOGLEVEL 0, unless the user set a level), and the error and info output of the system
// libraries its back ends load, ALSA's and JACK's, where they are installed (otherwise a machine
// without a sound card prints ten lines of ALSA's configuration errors before the game's warning).

#include <AL/al.h>
#include <AL/alc.h>
#include <dlfcn.h>

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"

namespace engine {

namespace {

constexpr float kSampleScale = 32767.0f;  // float samples in [-1, 1] to signed 16 bits

// What ALSA and JACK call with their messages (the ALSA one is variadic, like printf).
void IgnoreAlsaMessage(const char*, int, const char*, int, const char*, ...) {}
void IgnoreJackMessage(const char*) {}

// The library's function named symbol, when the library is installed; the library stays loaded
// for the rest of the run, so that the handler set in it holds when OpenAL Soft loads it too.
void* LibraryFunction(const char* library, const char* symbol) {
    void* handle = dlopen(library, RTLD_NOW | RTLD_LOCAL);
    return handle ? dlsym(handle, symbol) : nullptr;
}

void QuietSoundLibraries() {
    setenv("ALSOFT_LOGLEVEL", "0", /*overwrite=*/0);
    using AlsaHandler = void (*)(const char*, int, const char*, int, const char*, ...);
    if (void* set = LibraryFunction("libasound.so.2", "snd_lib_error_set_handler"))
        reinterpret_cast<int (*)(AlsaHandler)>(set)(IgnoreAlsaMessage);
    using JackHandler = void (*)(const char*);
    for (const char* setter : {"jack_set_error_function", "jack_set_info_function"})
        if (void* set = LibraryFunction("libjack.so.0", setter))
            reinterpret_cast<void (*)(JackHandler)>(set)(IgnoreJackMessage);
}

class OpenAlBackend : public AudioBackend {
public:
    // Takes over an open device and its context, which must already be current because the al
    // calls act on the current context.
    OpenAlBackend(ALCdevice* device, ALCcontext* context) : _device(device), _context(context) {
        const ALCchar* name = alcGetString(device, ALC_DEVICE_SPECIFIER);
        _name = std::string("the sound device '") + (name ? name : "?") + "'";
    }

    // Sources go before buffers, since OpenAL refuses to delete a buffer still attached to a
    // source. The context is released before it is destroyed, and the device is closed last.
    ~OpenAlBackend() override {
        for (const auto& [id, source] : _voices) {
            alSourceStop(source);
            alDeleteSources(1, &source);
        }
        for (const auto& [clip, buffer] : _buffers) alDeleteBuffers(1, &buffer);
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(_context);
        alcCloseDevice(_device);
    }

    std::string_view Name() const override { return _name; }

    // A voice that cannot be started gets no entry in _voices, so later gain, pitch and stop calls
    // for its id do nothing.
    void Start(const VoiceStart& voice) override {
        if (!voice.clip || voice.clip->Samples().empty()) return;
        const ALuint buffer = BufferOf(voice.clip);
        if (buffer == 0) return;
        // Clears any error left by an earlier call, so that the check below reports on
        // alGenSources alone.
        alGetError();
        ALuint source = 0;
        alGenSources(1, &source);
        if (alGetError() != AL_NO_ERROR) return;  // out of sources: this voice stays silent
        // A position of zero relative to the listener keeps the sound at the listener, wherever
        // that is, so distance does not weaken it.
        alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
        alSource3f(source, AL_POSITION, 0.0f, 0.0f, 0.0f);
        alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
        alSourcei(source, AL_LOOPING, voice.loop ? AL_TRUE : AL_FALSE);
        alSourcef(source, AL_GAIN, voice.gain);
        alSourcef(source, AL_PITCH, voice.pitch);
        alSourcePlay(source);
        _voices[voice.id] = source;
    }

    void SetGain(VoiceId voice, float gain) override {
        if (auto it = _voices.find(voice); it != _voices.end()) alSourcef(it->second, AL_GAIN, gain);
    }

    void SetPitch(VoiceId voice, float pitch) override {
        if (auto it = _voices.find(voice); it != _voices.end()) alSourcef(it->second, AL_PITCH, pitch);
    }

    void Stop(VoiceId voice) override {
        auto it = _voices.find(voice);
        if (it == _voices.end()) return;
        alSourceStop(it->second);
        alDeleteSources(1, &it->second);
        _voices.erase(it);
    }

private:
    // Returns the clip's buffer, converting and uploading the samples on first use, or 0 if OpenAL
    // refused them. The map's key is a shared pointer, so a cached clip stays alive and its
    // address cannot be reused by another clip.
    ALuint BufferOf(const std::shared_ptr<const AudioClip>& clip) {
        if (auto it = _buffers.find(clip); it != _buffers.end()) return it->second;
        std::vector<std::int16_t> pcm(clip->Samples().size());
        // Full scale maps evenly: 1 becomes 32767, -1 becomes -32767, and 0.5 gives 16383.5, which
        // lround takes to 16384.
        std::transform(clip->Samples().begin(), clip->Samples().end(), pcm.begin(),
                       [](float s) { return static_cast<std::int16_t>(std::lround(s * kSampleScale)); });
        alGetError();
        ALuint buffer = 0;
        alGenBuffers(1, &buffer);
        // The size is in bytes, so 1000 samples are passed as 2000. OpenAL copies the data, which
        // lets pcm go at the end of the call.
        alBufferData(buffer, AL_FORMAT_MONO16, pcm.data(),
                     static_cast<ALsizei>(pcm.size() * sizeof(std::int16_t)), clip->SampleRate());
        // One check covers both making and filling the buffer. Deleting the name 0 is allowed, so
        // this also works when no buffer was made.
        if (alGetError() != AL_NO_ERROR) {
            alDeleteBuffers(1, &buffer);
            buffer = 0;
        }
        _buffers[clip] = buffer;  // a clip that cannot be loaded is not tried again
        return buffer;
    }

    ALCdevice* _device;
    ALCcontext* _context;
    std::string _name;
    std::map<VoiceId, ALuint> _voices;
    std::map<std::shared_ptr<const AudioClip>, ALuint> _buffers;
};

}  // namespace

std::unique_ptr<AudioBackend> MakeDeviceAudioBackend(std::string& error) {
    static std::once_flag quiet;
    std::call_once(quiet, QuietSoundLibraries);
    ALCdevice* device = alcOpenDevice(nullptr);
    if (!device) {
        error = "the default device cannot be opened";
        return nullptr;
    }
    ALCcontext* context = alcCreateContext(device, nullptr);
    if (!context || alcMakeContextCurrent(context) != ALC_TRUE) {
        if (context) alcDestroyContext(context);
        alcCloseDevice(device);
        error = "no audio context on the default device";
        return nullptr;
    }
    return std::make_unique<OpenAlBackend>(device, context);
}

}  // namespace engine
