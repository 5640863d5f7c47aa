#include "platform/sdl/SdlAudio.h"

#include "platform/sdl/Synth.h"

#include "engine/Audio.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>
#include <unistd.h>
#include <vector>

namespace gk {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// No sound card on the build machines: SDL's dummy driver plays into nothing at real speed.
class SdlAudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        // This has to come before the open, since SDL reads the variable when its audio starts.
        // The last argument replaces a value left by an earlier test.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        std::string warning;
        audio = openSdlAudio(warning, [this](const std::string& m) { warnings.push_back(m); });
        // A fatal failure here makes GoogleTest skip the test body, so the tests can use `audio`
        // without checking it.
        ASSERT_TRUE(audio) << warning;
    }

    // Seconds until `voice` stops, or -1 when it is still playing after `limit`.
    double secondsUntilStopped(VoiceId voice, std::chrono::milliseconds limit) const {
        // Polls every 5 ms, so the result can run slightly past the true end. Callers check for a
        // result of at least 0 to tell a stop from a timeout.
        Clock::time_point start = Clock::now();
        while (audio->playing(voice)) {
            if (Clock::now() - start > limit) return -1.0;
            std::this_thread::sleep_for(5ms);
        }
        return std::chrono::duration<double>(Clock::now() - start).count();
    }

    // Declared before `audio` so that it is destroyed after it: the backend's warning callback
    // writes into this vector.
    std::vector<std::string> warnings;
    std::unique_ptr<AudioBackend> audio;
};

TEST_F(SdlAudioTest, KnowsEveryClipAndWarnsOnceAboutAnUnknownOne) {
    for (const std::string& name : synthClipNames()) {
        EXPECT_NEAR(audio->clipLength(name), standardClipLength(name), 0.001f) << name;
    }
    EXPECT_EQ(audio->play("trumpet", 1.0f, false), -1);
    // The second attempt fails in the same way but must not warn again, and neither may the length
    // query, which answers 0 for an unknown name.
    EXPECT_EQ(audio->play("trumpet", 1.0f, false), -1);
    EXPECT_EQ(audio->clipLength("trumpet"), 0.0f);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("trumpet"), std::string::npos);
}

TEST_F(SdlAudioTest, PlaysAClipForItsLengthAndThenStops) {
    float length = audio->clipLength("footstep");
    VoiceId voice = audio->play("footstep", 1.0f, false);
    ASSERT_GE(voice, 0);
    EXPECT_TRUE(audio->playing(voice));
    double took = secondsUntilStopped(voice, 2s);
    ASSERT_GE(took, 0.0) << "still playing after 2 s";
    // The bound is loose because this runs in real time: a clip of 0.1 s would have to last at
    // least 0.07 s.
    EXPECT_GE(took, length * 0.7);
}

TEST_F(SdlAudioTest, StopEndsAVoiceAndItsIdStaysDeadWhenTheChannelIsReused) {
    // The clip loops, so it cannot run out by itself, and only the stop explains why it is no
    // longer playing.
    VoiceId music = audio->play("music", 0.5f, true);
    ASSERT_GE(music, 0);
    audio->stop(music);
    EXPECT_FALSE(audio->playing(music));
    VoiceId next = audio->play("heartbeat", 0.5f, true);
    ASSERT_GE(next, 0);
    EXPECT_NE(next, music);
    EXPECT_TRUE(audio->playing(next));
    EXPECT_FALSE(audio->playing(music));
    audio->stop(music); // a dead id must not stop the new voice
    EXPECT_TRUE(audio->playing(next));
}

TEST_F(SdlAudioTest, PauseHoldsEveryVoiceIncludingOnesStartedWhilePaused) {
    VoiceId before = audio->play("button", 1.0f, false);
    audio->setPaused(true);
    // Starting a voice during the pause must still give a valid id, and the voice must wait, not
    // finish or be refused.
    VoiceId during = audio->play("button", 1.0f, false);
    ASSERT_GE(before, 0);
    ASSERT_GE(during, 0);
    std::this_thread::sleep_for(300ms); // three times the clip's length
    EXPECT_TRUE(audio->playing(before));
    EXPECT_TRUE(audio->playing(during));
    audio->setPaused(false);
    // Both must run to their end after the pause; a voice left held would time out and give -1.
    EXPECT_GE(secondsUntilStopped(before, 2s), 0.0);
    EXPECT_GE(secondsUntilStopped(during, 2s), 0.0);
}

// The disk driver writes what the mixer produced, so the sound itself can be checked.
std::vector<char> recordWithDiskDriver(float masterVolume) {
    // The process id in the name keeps test processes running side by side from writing to the
    // same file.
    std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("gorrak-audio-" + std::to_string(getpid()) + ".raw");
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    {
        // The inner scope destroys the backend before the file is read, so the device is closed
        // and its output complete by then.
        std::string warning;
        auto audio = openSdlAudio(warning);
        if (!audio) {
            ADD_FAILURE() << warning;
            return {};
        }
        audio->setMasterVolume(masterVolume);
        VoiceId voice = audio->play("button", 1.0f, false);
        Clock::time_point start = Clock::now();
        while (audio->playing(voice) && Clock::now() - start < 2s) std::this_thread::sleep_for(5ms);
        // Keeps the device open a little past the end of the voice, so that the end of the sound
        // can reach the file too.
        std::this_thread::sleep_for(100ms);
    }
    std::ifstream in(file, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::filesystem::remove(file);
    unsetenv("SDL_DISKAUDIOFILE");
    return bytes;
}

// Silence is taken to be all zero bytes, so a single other byte counts as sound. An empty
// recording gives false as well, which is why the callers first assert that there are bytes.
bool anySound(const std::vector<char>& bytes) {
    for (char b : bytes) {
        if (b != 0) return true;
    }
    return false;
}

TEST(SdlAudio, WritesTheSynthesisedSoundToTheDevice) {
    std::vector<char> loud = recordWithDiskDriver(1.0f);
    ASSERT_FALSE(loud.empty());
    EXPECT_TRUE(anySound(loud));
}

TEST(SdlAudio, MasterVolumeZeroSilencesTheOutput) {
    // The clip is still played at full volume of its own, so only the master volume can account
    // for the silence.
    std::vector<char> silent = recordWithDiskDriver(0.0f);
    ASSERT_FALSE(silent.empty());
    EXPECT_FALSE(anySound(silent));
}

TEST(SdlAudio, ReturnsNullWithOneWarningWhenNoDeviceOpens) {
    // SDL knows no driver of this name, so the open fails. The caller must get null and a one-line
    // warning in place of a backend.
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    std::string warning;
    auto audio = openSdlAudio(warning);
    EXPECT_FALSE(audio);
    // Searching backwards from position 0 can match only at the start, so this tests the warning's
    // opening words.
    EXPECT_EQ(warning.rfind("no audio device", 0), 0u) << warning;
    EXPECT_EQ(warning.find('\n'), std::string::npos);
}

} // namespace
} // namespace gk
