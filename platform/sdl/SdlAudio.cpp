/*
 * Plays synthesised sounds through SDL_mixer. Opening the device also synthesises each named clip
 * and converts it once to the device's format, so starting a sound later needs no decoding. A
 * playing sound is known by a voice id that packs its mixer channel with a per-channel serial
 * number; stop and playing unpack it and ignore ids whose channel has since been reused. If the
 * device or a clip fails at startup, the caller gets null and a warning text instead of a backend.
 */
#include "platform/sdl/SdlAudio.h"

#include "platform/sdl/Synth.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cstdio>
#include <map>
#include <set>
#include <vector>

namespace gk {

namespace {

// This is also the base of the voice ids, so it must match the number of channels the mixer
// allocates.
constexpr int kChannels = 32;
constexpr int kRate = 44100;
constexpr int kChunkSamples = 1024;  // about 23 ms of latency at 44.1 kHz

// The chunk does not own its samples: `data` must outlive it and must not be resized once the
// chunk exists.
struct Clip {
    std::vector<Uint8> data;  // in the device's format; the chunk points into it
    Mix_Chunk* chunk = nullptr;
    float seconds = 0.0f;
};

// Mono float samples into whatever the device plays.
bool toDeviceFormat(const std::vector<float>& mono, int rate, Uint16 format, int channels, Clip& clip) {
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, AUDIO_F32SYS, 1, rate, format, static_cast<Uint8>(channels), rate) < 0) return false;
    size_t bytes = mono.size() * sizeof(float);
    cvt.len = static_cast<int>(bytes);
    // SDL converts in place, so the buffer needs room for the largest intermediate form, which is
    // the input size times len_mult. Afterwards it is cut to len_cvt. 1000 mono floats take 4000
    // bytes, and as 16-bit stereo they take 4000 again.
    clip.data.resize(bytes * static_cast<size_t>(std::max(cvt.len_mult, 1)));
    SDL_memcpy(clip.data.data(), mono.data(), bytes);
    cvt.buf = clip.data.data();
    if (SDL_ConvertAudio(&cvt) != 0) return false;
    clip.data.resize(static_cast<size_t>(cvt.len_cvt));
    return true;
}

class SdlAudio final : public AudioBackend {
public:
    explicit SdlAudio(AudioLog log) : log_(std::move(log)) {
        if (!log_) log_ = [](const std::string& m) { std::fprintf(stderr, "gorrak: warning: %s\n", m.c_str()); };
        serials_.fill(0);
    }

    ~SdlAudio() override {
        // Channels are halted before the chunks are freed, since the mixer would otherwise go on
        // reading them. A clip whose conversion failed has a null chunk, which Mix_FreeChunk
        // ignores.
        Mix_HaltChannel(-1);
        for (auto& [name, clip] : clips_) Mix_FreeChunk(clip.chunk);
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    bool buildClips(std::string& warning) {
        int rate = 0, channels = 0;
        Uint16 format = 0;
        // Clips are made for the format the device reports, not for the constants requested when
        // it was opened.
        if (!Mix_QuerySpec(&rate, &format, &channels)) {
            warning = std::string("audio device gave no format: sound is off (") + Mix_GetError() + ")";
            return false;
        }
        for (const std::string& name : synthClipNames()) {
            std::vector<float> mono = synthesise(name, rate);
            Clip& clip = clips_[name];
            // Length is taken from the mono samples before conversion: 22050 samples at 44100 Hz
            // last 0.5 s.
            clip.seconds = static_cast<float>(mono.size()) / static_cast<float>(rate);
            if (!toDeviceFormat(mono, rate, format, channels, clip)) {
                warning = "cannot convert sound '" + name + "' for the audio device: sound is off";
                return false;
            }
            clip.chunk = Mix_QuickLoad_RAW(clip.data.data(), static_cast<Uint32>(clip.data.size()));
        }
        return true;
    }

    VoiceId play(const std::string& name, float volume, bool loop) override {
        const Clip* clip = find(name);
        if (!clip || !clip->chunk) return -1;
        int channel = Mix_GroupAvailable(-1);
        if (channel < 0) return -1;  // every voice busy: the new sound loses, as on a phone
        // The channel keeps the volume of its previous sound, so the new one is set before
        // playback starts.
        Mix_Volume(channel, toMixVolume(volume));
        if (Mix_PlayChannel(channel, clip->chunk, loop ? -1 : 0) < 0) return -1;
        // A channel started while the game is paused waits with the others.
        if (paused_) Mix_Pause(channel);
        int& serial = serials_[static_cast<size_t>(channel)];
        // Serials start at 1, so a valid id is at least 32. The first sound on channel 5 gets 1 *
        // 32 + 5 = 37 and the next one there gets 69. The serial returns to 1 before the
        // multiplication could overflow an int.
        serial = serial >= INT_MAX / kChannels - 1 ? 1 : serial + 1;
        return serial * kChannels + channel;
    }

    void stop(VoiceId voice) override {
        int channel = channelOf(voice);
        if (channel >= 0) Mix_HaltChannel(channel);
    }

    bool playing(VoiceId voice) const override {
        int channel = channelOf(voice);
        // Mix_Playing also counts paused channels, so a voice still reports as playing while the
        // game is paused.
        return channel >= 0 && Mix_Playing(channel) != 0;
    }

    float clipLength(const std::string& name) const override {
        const Clip* clip = find(name);
        return clip ? clip->seconds : 0.0f;
    }

    void setPaused(bool paused) override {
        paused_ = paused;
        if (paused) Mix_Pause(-1);
        else Mix_Resume(-1);
    }

    void setMasterVolume(float volume) override {
        Mix_MasterVolume(toMixVolume(volume));
    }

    void setListener(const glm::vec3& position, const glm::vec3& forward) override {
        listenerPosition_ = position;
        listenerForward_ = forward;
    }

    void update(float) override {}

private:
    static int toMixVolume(float volume) {
        // Out-of-range volumes are clamped, and adding 0.5 rounds to the nearest step: 0.3 * 128 =
        // 38.4 becomes 38.
        return static_cast<int>(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME + 0.5f);
    }

    const Clip* find(const std::string& name) const {
        auto it = clips_.find(name);
        if (it != clips_.end()) return &it->second;
        // insert() reports whether the name is new, so each unknown name is logged once however
        // often it is requested.
        if (warned_.insert(name).second) log_("no sound named '" + name + "': it plays nothing");
        return nullptr;
    }

    // The channel a voice played on, or -1 when the voice ended and the channel moved on.
    int channelOf(VoiceId voice) const {
        // Rejects the -1 of a failed play along with any other number too small to hold a serial.
        if (voice < kChannels) return -1;
        int channel = voice % kChannels;
        // Id 37 unpacks to channel 5, serial 1. Once another sound has started there the stored
        // serial is 2, so the old id gives -1 and cannot stop the newcomer.
        return serials_[static_cast<size_t>(channel)] == voice / kChannels ? channel : -1;
    }

    AudioLog log_;
    std::map<std::string, Clip> clips_;
    // Mutable because the const lookups, clipLength among them, record the names they have warned
    // about.
    mutable std::set<std::string> warned_;
    std::array<int, kChannels> serials_{};
    bool paused_ = false;
    glm::vec3 listenerPosition_{0.0f};
    glm::vec3 listenerForward_{0.0f, 0.0f, 1.0f};
};

} // namespace

std::unique_ptr<AudioBackend> openSdlAudio(std::string& warning, AudioLog log) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        warning = std::string("no audio device: sound is off (") + SDL_GetError() + ")";
        return nullptr;
    }
    // No format changes allowed: SDL converts for the hardware and the clips are built once.
    if (Mix_OpenAudioDevice(kRate, AUDIO_S16SYS, 2, kChunkSamples, nullptr, 0) != 0) {
        warning = std::string("no audio device: sound is off (") + Mix_GetError() + ")";
        // No SdlAudio exists yet to clean up, so the subsystem started above is shut down by hand.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    // serials_ is indexed by channel number, so the mixer must not hand out a channel beyond
    // kChannels.
    Mix_AllocateChannels(kChannels);
    auto audio = std::make_unique<SdlAudio>(std::move(log));
    if (!audio->buildClips(warning)) return nullptr;  // the destructor closes the device
    return audio;
}

} // namespace gk
