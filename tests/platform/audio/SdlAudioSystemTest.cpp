/*
 * Checks the SDL audio system against real WAV files but without sound hardware. A test writes
 * tones into a temporary directory of its own, loads them as clips, starts voices and then watches
 * the voice count, the volumes and the list of played clips. All but one of the tests ask for
 * silent output, where voices still run in real time, so they poll and sleep instead of stepping
 * frames. The other asks for speakers under a driver name that cannot work and expects the silent
 * fallback.
 */
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/audio/WavWriter.h"
#include "platform/audio/sdl/SdlAudioSystem.h"
#include "platform/log/Log.h"

namespace rb {
namespace {

class SdlAudio : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id and the test name keep the directories apart when several test processes
        // run at once, so one test's removal cannot take another's files.
        dir = std::filesystem::temp_directory_path() /
              ("rb_audio_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    // A tone of `frames` frames, the same sample on every channel.
    std::filesystem::path tone(const std::string& name, int rate, int channels, int frames) {
        // Samples are interleaved, so the vector ends with frames × channels entries: 4410 stereo
        // frames make 8820.
        std::vector<std::int16_t> samples;
        for (int f = 0; f < frames; ++f) {
            const auto s = static_cast<std::int16_t>(8000 * std::sin(f * 0.05));
            for (int c = 0; c < channels; ++c) samples.push_back(s);
        }
        const std::filesystem::path p = dir / name;
        // A fatal ASSERT cannot be used in a function that returns a value, so a failed write is
        // only recorded here and the path is returned all the same.
        EXPECT_EQ(WavWriter::write(p, samples, rate, channels), "");
        return p;
    }

    // Waits for every voice to end; the seconds it took, or a negative value on timeout.
    static double waitSilence(const AudioSystem& audio, double timeout) {
        const auto start = std::chrono::steady_clock::now();
        for (;;) {
            const std::chrono::duration<double> gone = std::chrono::steady_clock::now() - start;
            // Silence is tested before the timeout, so voices that end just as the limit passes
            // still count as ended.
            if (audio.activeVoices() == 0) return gone.count();
            if (gone.count() > timeout) return -1.0;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }

    std::filesystem::path dir;
    // As a fixture member the log outlives the audio systems, which are locals of the test bodies
    // and hold on to nothing newer than it.
    Log log{Log::Echo::Silent};
};

TEST_F(SdlAudio, ClipLengthComesFromTheDecodedSamples) {
    SdlAudioSystem audio(log, AudioOutput::Silent);
    ASSERT_TRUE(audio.mixing());
    struct Case {
        int rate, channels, frames;
        float seconds;
    };
    // Length is frames over rate, whatever the channel count: 4410 / 44100 = 0.1 s. Counting the
    // interleaved samples instead would give 0.2 s for the stereo case.
    for (const Case& c :
         {Case{22050, 1, 11025, 0.5f}, Case{44100, 2, 4410, 0.1f}, Case{8000, 1, 2000, 0.25f}}) {
        const std::string name = "tone_" + std::to_string(c.rate) + "_" + std::to_string(c.channels);
        const ClipLoad load = audio.loadClip(tone(name + ".wav", c.rate, c.channels, c.frames));
        ASSERT_TRUE(load) << load.error;
        EXPECT_EQ(load.clip->name, name);
        EXPECT_NEAR(load.clip->lengthSeconds, c.seconds, 1e-6f) << name;
    }
}

TEST_F(SdlAudio, OneShotsPlaySideBySideForTheirLength) {
    SdlAudioSystem audio(log, AudioOutput::Silent);
    const ClipLoad load = audio.loadClip(tone("blip.wav", 22050, 1, 6615));  // 0.3 s
    ASSERT_TRUE(load) << load.error;
    // More than the mixer's first channel count: it grows, there is no limit.
    for (int i = 0; i < 20; ++i) ASSERT_TRUE(audio.playOneShot(*load.clip, 0.5f).valid());
    EXPECT_EQ(audio.activeVoices(), 20);
    const double took = waitSilence(audio, 5.0);
    ASSERT_GE(took, 0.0) << "voices never ended";
    // The clock starts only after the twentieth voice, so the wait may come out a little under the
    // clip's 0.3 s; 0.24 s is enough to show that the voices were not dropped at once.
    EXPECT_GT(took, 0.8 * load.clip->lengthSeconds) << "the dummy driver plays in real time";
}

TEST_F(SdlAudio, ALoopSoundsPastItsLengthUntilStoppedAndEveryStartIsNoted) {
    SdlAudioSystem audio(log, AudioOutput::Silent);
    const ClipLoad load = audio.loadClip(tone("bar.wav", 22050, 1, 2205));  // 0.1 s
    ASSERT_TRUE(load) << load.error;
    const VoiceId loop = audio.playLoop(*load.clip, 0.4f);
    audio.playOneShot(*load.clip, 2.0f);
    // Well past both lengths: the one-shot ends, the loop goes on.
    const auto start = std::chrono::steady_clock::now();
    while (audio.activeVoices() > 1 && std::chrono::steady_clock::now() - start < std::chrono::seconds(5))
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // Three more clip lengths, so a loop that merely repeated once would have ended by now.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(audio.activeVoices(), 1) << "the one-shot ended, the loop goes on";
    audio.stopVoice(loop);
    audio.stopVoice(VoiceId{});  // nothing to stop
    EXPECT_EQ(audio.activeVoices(), 0);
    // Starts are listed in call order with the volume after clamping (2.0 became 1.0), even though
    // both voices are gone by now.
    EXPECT_EQ(audio.takePlayed(), (std::vector<PlayedClip>{{"bar", 0.4f, true}, {"bar", 1.0f, false}}));
    // Taking the list also empties it.
    EXPECT_TRUE(audio.takePlayed().empty());
}

TEST_F(SdlAudio, VolumeIsClampedToZeroToOne) {
    SdlAudioSystem audio(log, AudioOutput::Silent);
    const ClipLoad load = audio.loadClip(tone("long.wav", 22050, 1, 44100));  // 2 s, outlasts the checks
    ASSERT_TRUE(load) << load.error;
    struct Case {
        float asked, played;
    };
    // NaN has its own case because every ordered comparison with it is false, so a plain clamp can
    // let it through.
    for (const Case& c : {Case{-1.0f, 0.0f}, Case{0.25f, 0.25f}, Case{1.0f, 1.0f}, Case{3.0f, 1.0f},
                          Case{std::numeric_limits<float>::quiet_NaN(), 0.0f}}) {
        const VoiceId v = audio.playOneShot(*load.clip, c.asked);
        ASSERT_TRUE(audio.voiceVolume(v).has_value());
        EXPECT_FLOAT_EQ(*audio.voiceVolume(v), c.played) << "asked " << c.asked;
    }
    // The voices at volume zero count as active too.
    EXPECT_EQ(audio.activeVoices(), 5);
}

TEST_F(SdlAudio, WithoutASoundDeviceFallsBackToTheDummyDriverOnce) {
    const char* before = std::getenv("SDL_AUDIODRIVER");
    // Copied into a string because the later setenv may invalidate the pointer that getenv
    // returned.
    const std::string saved = before ? before : "";
    ::setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
    {
        SdlAudioSystem audio(log, AudioOutput::Speaker);
        EXPECT_EQ(audio.output(), AudioOutput::Silent);
        EXPECT_TRUE(audio.mixing());
        const std::vector<std::string> lines = log.all();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find("dummy"), std::string::npos) << lines[0];
        const ClipLoad load = audio.loadClip(tone("beep.wav", 22050, 1, 2205));
        ASSERT_TRUE(load) << load.error;
        EXPECT_TRUE(audio.playOneShot(*load.clip, 1.0f).valid());
        EXPECT_EQ(audio.activeVoices(), 1);
    }
    // A variable that was not set before is removed again, not set.
    if (before) {
        ::setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    } else {
        ::unsetenv("SDL_AUDIODRIVER");
    }
}

TEST_F(SdlAudio, BadClipFilesGiveAClearError) {
    SdlAudioSystem audio(log, AudioOutput::Silent);
    // The temporary stream closes at the end of the statement, so the bytes are in the file before
    // it is loaded.
    std::ofstream(dir / "garbage.wav") << "this is not a RIFF file at all";
    std::ofstream(dir / "empty.wav").close();
    struct Case {
        std::filesystem::path path;
        const char* says;
    };
    // The directory case exists but has no readable contents, so it must be told apart from a
    // missing path.
    for (const Case& c :
         {Case{dir / "missing.wav", "not found"}, Case{dir, "cannot read the clip file"},
          Case{dir / "garbage.wav", "cannot decode"}, Case{dir / "empty.wav", "cannot decode"}}) {
        const ClipLoad load = audio.loadClip(c.path);
        EXPECT_FALSE(load);
        EXPECT_NE(load.error.find(c.says), std::string::npos) << load.error;
        EXPECT_NE(load.error.find(c.path.string()), std::string::npos) << load.error;
        // The same text that the caller gets must also reach the log.
        EXPECT_TRUE(log.contains(load.error));
    }
}

}  // namespace
}  // namespace rb
