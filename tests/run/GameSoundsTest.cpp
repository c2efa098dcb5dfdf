#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/audio/ClipSynth.h"
#include "run/GameSounds.h"
#include "run/MusicLoops.h"

namespace rb {
namespace {

const std::filesystem::path kSoundDir = std::filesystem::path(RAILBLADE_ASSET_DIR) / "sounds";

struct Expected {
    const char* file;
    float seconds;
};

// Share of 10 ms windows louder than -40 dBFS: a clip that is mostly silence with a click scores low.
float soundingShare(const std::vector<std::int16_t>& samples, int rate) {
    // At 22050 Hz a window is 220 samples. The rate must be at least 100, or the window is zero
    // and the loop never advances.
    const std::size_t window = static_cast<std::size_t>(rate / 100);
    std::size_t loud = 0, windows = 0;
    // A tail shorter than one window is left out of both counts.
    for (std::size_t at = 0; at + window <= samples.size(); at += window, ++windows) {
        double sum = 0;
        for (std::size_t i = at; i < at + window; ++i) sum += double(samples[i]) * double(samples[i]);
        // The root mean square relative to full scale; -40 dB is a factor of 0.01, an RMS of about
        // 328.
        if (std::sqrt(sum / double(window)) / 32768.0 > 0.01) ++loud;
    }
    // A clip shorter than one window scores 0 instead of dividing by zero.
    return windows ? float(loud) / float(windows) : 0.0f;
}

int peakOf(const std::vector<std::int16_t>& samples) {
    int peak = 0;
    for (std::int16_t s : samples) peak = std::max(peak, std::abs(int(s)));
    return peak;
}

// Every clip at its length, sounding most of the time, without clicks at either end, and brought to one
// loudness: the RMS target, or the peak limit where a short transient cannot reach it.
void expectClip(const GameSounds::Clip& c, float seconds, float rms) {
    SCOPED_TRACE(c.file);
    EXPECT_EQ(c.sampleRate, 22050);
    EXPECT_NEAR(c.seconds(), seconds, 1.0f / 22050);
    const float peak = float(peakOf(c.samples)) / 32767.0f;
    EXPECT_LE(peak, 0.8901f) << "limited below full scale";
    const float loudness = ClipSynth::rmsOf(c.samples);
    EXPECT_TRUE(std::abs(loudness - rms) < 0.002f || std::abs(peak - 0.89f) < 0.001f)
        << "rms " << loudness << ", peak " << peak;
    EXPECT_GT(soundingShare(c.samples, c.sampleRate), 0.5f);
    EXPECT_EQ(c.samples.front(), 0);
    EXPECT_LT(std::abs(int(c.samples.back())), 30) << "ends faded, without a click";
}

TEST(GameSounds, EffectsOfTheirLengthAtOneLoudnessAndUnclipped) {
    const std::vector<Expected> expected = {
        {"sword_hit.wav", 0.40f},   {"enemy_fire.wav", 0.55f}, {"level_end.wav", 1.60f},
        {"skin_unlock.wav", 0.90f}, {"ui_tap.wav", 0.09f},     {"swing_light.wav", 0.24f},
        {"swing_heavy.wav", 0.32f}, {"key_pickup.wav", 0.55f}, {"token_pickup.wav", 0.50f},
        {"death.wav", 1.10f},       {"coins.wav", 0.50f},      {"box_open.wav", 0.50f},
        {"chest_open.wav", 1.20f},  {"sign_in.wav", 0.90f},    {"combo.wav", 0.60f}};
    const std::vector<GameSounds::Clip> clips = GameSounds::all();
    ASSERT_EQ(clips.size(), expected.size());
    for (std::size_t i = 0; i < clips.size(); ++i) {
        EXPECT_EQ(clips[i].file, expected[i].file);
        expectClip(clips[i], expected[i].seconds, 0.12f);
        EXPECT_LT(clips[i].samples.size() * 2 + 44, 100u * 1024u) << clips[i].file;
    }
}

// Four bars at the world's tempo, quieter than the effects; the loop's seam is silent on both sides.
TEST(GameSounds, MusicLoopsOfFourBarsUnderTheEffects) {
    const std::vector<Expected> expected = {{"music_meadow.wav", 16 * 60 / 112.0f},
                                            {"music_canyon.wav", 16 * 60 / 128.0f},
                                            {"music_snow.wav", 16 * 60 / 84.0f},
                                            {"music_town.wav", 16 * 60 / 100.0f}};
    const std::vector<GameSounds::Clip> loops = MusicLoops::all();
    ASSERT_EQ(loops.size(), expected.size());
    for (std::size_t i = 0; i < loops.size(); ++i) {
        EXPECT_EQ(loops[i].file, expected[i].file);
        expectClip(loops[i], expected[i].seconds, 0.07f);
    }
}

// The committed files are what the recipes make (within rounding, which may differ between compilers).
// RAILBLADE_WRITE_SOUNDS=1 (tools/make_sounds) rewrites them first.
TEST(GameSounds, CommittedFilesMatchTheRecipes) {
    const char* w = std::getenv("RAILBLADE_WRITE_SOUNDS");
    const bool writing = w && std::string(w) == "1";
    if (writing) {
        ASSERT_EQ(GameSounds::writeAll(kSoundDir), "");
    }
    std::vector<GameSounds::Clip> clips = GameSounds::all();
    for (GameSounds::Clip& loop : MusicLoops::all()) clips.push_back(std::move(loop));
    for (const GameSounds::Clip& c : clips) {
        SCOPED_TRACE(c.file);
        const std::string path = (kSoundDir / c.file).string();
        SDL_AudioSpec wav{};
        Uint8* buffer = nullptr;
        Uint32 bytes = 0;
        ASSERT_NE(SDL_LoadWAV(path.c_str(), &wav, &buffer, &bytes), nullptr) << SDL_GetError();
        EXPECT_EQ(wav.freq, c.sampleRate);
        EXPECT_EQ(wav.channels, 1);
        EXPECT_EQ(wav.format, AUDIO_S16LSB);
        ASSERT_EQ(bytes, c.samples.size() * 2);
        int worst = 0;
        for (std::size_t i = 0; i < c.samples.size(); ++i) {
            std::int16_t s = 0;
            std::memcpy(&s, buffer + 2 * i, 2);
            worst = std::max(worst, std::abs(int(s) - int(c.samples[i])));
        }
        SDL_FreeWAV(buffer);
        EXPECT_LE(worst, 2);
        if (writing) {
            // What tools/make_sounds reports for each file it wrote.
            const double peak = peakOf(c.samples) / 32767.0, rms = ClipSynth::rmsOf(c.samples);
            std::printf("%-18s %5.2f s  peak %6.2f dBFS  rms %6.2f dBFS\n", c.file.c_str(),
                        double(c.seconds()), 20.0 * std::log10(peak), 20.0 * std::log10(rms));
        }
    }
}

}  // namespace
}  // namespace rb
