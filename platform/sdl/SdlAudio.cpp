#include "platform/sdl/SdlAudio.h"

#include "platform/sdl/Mixer.h"
#include "platform/sdl/Synth.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>
#include <vector>

namespace gk {

namespace {

constexpr int kRate = 44100;
constexpr int kChunkSamples = 1024; // about 23 ms of latency at 44.1 kHz

// SDL_mixer opens the device and calls the hook for each buffer; the mixing is the game's own
// (Mixer), so that voices can be placed and the sum limited below full scale. The device is asked
// for 16-bit stereo at 44.1 kHz with no changes allowed: SDL converts for the hardware.
class SdlAudio final : public AudioBackend {
public:
    explicit SdlAudio(AudioLog log) : mixer_(kRate), log_(std::move(log)) {
        if (!log_) log_ = [](const std::string& m) { std::fprintf(stderr, "gorrak: warning: %s\n", m.c_str()); };
    }

    ~SdlAudio() override {
        Mix_HookMusic(nullptr, nullptr);
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    bool start(std::string& warning) {
        int rate = 0, channels = 0;
        Uint16 format = 0;
        if (!Mix_QuerySpec(&rate, &format, &channels)) {
            warning = std::string("audio device gave no format: sound is off (") + Mix_GetError() + ")";
            return false;
        }
        if (rate != kRate || format != AUDIO_S16SYS || channels != 2) {
            warning = "audio device opened in another format than asked: sound is off";
            return false;
        }
        for (const std::string& name : synthClipNames()) mixer_.addClip(name, synthesise(name, rate));
        Mix_HookMusic(&SdlAudio::fill, this);
        return true;
    }

    using AudioBackend::play;
    VoiceId play(const std::string& name, const Voicing& voicing) override {
        if (!known(name)) return -1;
        return mixer_.play(name, voicing);
    }

    void adjust(VoiceId voice, const Voicing& voicing) override { mixer_.adjust(voice, voicing); }
    void stop(VoiceId voice) override { mixer_.stop(voice); }
    bool playing(VoiceId voice) const override { return mixer_.playing(voice); }

    float clipLength(const std::string& name) const override { return known(name) ? mixer_.clipSeconds(name) : 0.0f; }

    void setPaused(bool paused) override { mixer_.setPaused(paused); }
    void setMasterVolume(float volume) override { mixer_.setMasterVolume(volume); }
    void setListener(const glm::vec3& position, const glm::vec3& forward) override {
        mixer_.setListener(position, forward);
    }
    void update(float) override {}

private:
    // On SDL's audio thread: the mix in floats, then into the device's 16-bit samples.
    static void fill(void* self, Uint8* stream, int bytes) {
        auto& audio = *static_cast<SdlAudio*>(self);
        int frames = bytes / static_cast<int>(2 * sizeof(Sint16));
        audio.buffer_.resize(static_cast<size_t>(2 * frames));
        audio.mixer_.mix(audio.buffer_.data(), frames);
        auto* out = reinterpret_cast<Sint16*>(stream);
        for (int i = 0; i < 2 * frames; ++i)
            out[i] = static_cast<Sint16>(std::lrint(audio.buffer_[static_cast<size_t>(i)] * 32767.0f));
    }

    bool known(const std::string& name) const {
        if (mixer_.hasClip(name)) return true;
        if (warned_.insert(name).second) log_("no sound named '" + name + "': it plays nothing");
        return false;
    }

    Mixer mixer_;
    AudioLog log_;
    mutable std::set<std::string> warned_;
    std::vector<float> buffer_; // the audio thread's own
};

} // namespace

std::unique_ptr<AudioBackend> openSdlAudio(std::string& warning, AudioLog log) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        warning = std::string("no audio device: sound is off (") + SDL_GetError() + ")";
        return nullptr;
    }
    if (Mix_OpenAudioDevice(kRate, AUDIO_S16SYS, 2, kChunkSamples, nullptr, 0) != 0) {
        warning = std::string("no audio device: sound is off (") + Mix_GetError() + ")";
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    auto audio = std::make_unique<SdlAudio>(std::move(log));
    if (!audio->start(warning)) return nullptr; // the destructor closes the device
    return audio;
}

} // namespace gk
