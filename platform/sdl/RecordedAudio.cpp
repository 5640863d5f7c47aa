/*
 * Turns frame time into sound samples and appends them to an open file. Playing, moving or
 * stopping a voice only changes the mixer's state; update() pulls the samples, so voices advance
 * only when it is called. The output file is opened before the backend is built, so a failed open
 * costs no clip synthesis.
 */
#include "platform/sdl/RecordedAudio.h"

#include "platform/sdl/Mixer.h"
#include "platform/sdl/Synth.h"

#include <cmath>
#include <cstdint>
#include <fstream>
#include <vector>

namespace gk {

namespace {

constexpr int kRate = 44100;

class RecordedAudio final : public AudioBackend {
public:
    explicit RecordedAudio(std::ofstream file) : mixer_(kRate), file_(std::move(file)) {
        // Clips are made at the mixer's own rate because it steps one clip sample per output frame
        // at pitch 1.
        for (const std::string& name : synthClipNames()) mixer_.addClip(name, synthesise(name, kRate));
    }

    using AudioBackend::play;
    VoiceId play(const std::string& clip, const Voicing& voicing) override { return mixer_.play(clip, voicing); }
    void adjust(VoiceId voice, const Voicing& voicing) override { mixer_.adjust(voice, voicing); }
    void stop(VoiceId voice) override { mixer_.stop(voice); }
    bool playing(VoiceId voice) const override { return mixer_.playing(voice); }
    float clipLength(const std::string& clip) const override { return mixer_.clipSeconds(clip); }
    void setPaused(bool paused) override { mixer_.setPaused(paused); }
    void setMasterVolume(float volume) override { mixer_.setMasterVolume(volume); }
    void setListener(const glm::vec3& position, const glm::vec3& forward) override {
        mixer_.setListener(position, forward);
    }

    // The frame's length of sound; the fraction of a sample left over is carried to the next.
    void update(float unscaledDt) override {
        // A frame of 1/64 s owes 689.0625 samples: fifteen such frames write 689 each and the
        // sixteenth writes 690.
        owed_ += static_cast<double>(unscaledDt) * kRate;
        auto frames = static_cast<int>(owed_);
        owed_ -= frames;
        if (frames <= 0) return;
        mix_.resize(static_cast<size_t>(2 * frames));
        mixer_.mix(mix_.data(), frames);
        out_.resize(mix_.size() * 2);
        for (size_t i = 0; i < mix_.size(); ++i) {
            // The limiter's ceiling of 0.8912509 becomes 29204 here, so the cast to 16 bits cannot
            // wrap.
            auto s = static_cast<int16_t>(std::lrint(mix_[i] * 32767.0f));
            // Splitting by shifts puts the low byte first whatever the host's byte order.
            out_[2 * i] = static_cast<char>(s & 0xff);
            out_[2 * i + 1] = static_cast<char>((s >> 8) & 0xff);
        }
        file_.write(out_.data(), static_cast<std::streamsize>(out_.size()));
    }

private:
    Mixer mixer_;
    std::ofstream file_;
    double owed_ = 0.0;
    // Both buffers are members so that their capacity is reused from one update to the next.
    std::vector<float> mix_;
    std::vector<char> out_;
};

} // namespace

std::unique_ptr<AudioBackend> openRecordedAudio(const std::string& path, std::string& error) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file) {
        error = "cannot write the sound to " + path;
        return nullptr;
    }
    return std::make_unique<RecordedAudio>(std::move(file));
}

} // namespace gk
