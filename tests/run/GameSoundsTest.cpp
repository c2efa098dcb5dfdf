/*
 * Checks the generated sound clips twice: first as samples in memory, then against the WAV files
 * in the asset directory. The first test compares each clip with a table of names and lengths and
 * measures its size, peak, loudness and ends. The second loads each file through SDL and compares
 * it with the generated clip sample by sample. It can rewrite the files beforehand, in which case
 * the comparison reads what was just written.
 */
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "run/GameSounds.h"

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

TEST(GameSounds, FourClipsOfTheirLengthLoudAndUnclipped) {
    // Entries are matched by index, so they must stay in the order in which all() returns the
    // clips.
    const std::vector<Expected> expected = {{"sword_hit.wav", 0.40f},
                                            {"enemy_fire.wav", 0.55f},
                                            {"level_end.wav", 1.60f},
                                            {"skin_unlock.wav", 0.90f}};
    const std::vector<GameSounds::Clip> clips = GameSounds::all();
    ASSERT_EQ(clips.size(), expected.size());
    for (std::size_t i = 0; i < clips.size(); ++i) {
        const GameSounds::Clip& c = clips[i];
        SCOPED_TRACE(c.file);
        EXPECT_EQ(c.file, expected[i].file);
        EXPECT_EQ(c.sampleRate, 22050);
        EXPECT_NEAR(c.seconds(), expected[i].seconds, 1.0f / 22050);
        // Two bytes per sample plus the 44-byte WAV header: the longest clip, 1.6 s, has 35280
        // samples and takes 70604 bytes.
        EXPECT_LT(c.samples.size() * 2 + 44, 100u * 1024u);
        int peak = 0;
        // Widened to int first, because the magnitude of -32768 does not fit in 16 bits.
        for (std::int16_t s : c.samples) peak = std::max(peak, std::abs(int(s)));
        EXPECT_NEAR(peak / 32767.0, 0.89, 0.001) << "normalised below full scale";
        EXPECT_GT(soundingShare(c.samples, c.sampleRate), 0.5f);
        EXPECT_EQ(c.samples.front(), 0);
        EXPECT_LT(std::abs(int(c.samples.back())), 30) << "ends faded, without a click";
    }
}

// The committed files are what the recipes make (within rounding, which may differ between compilers).
// RAILBLADE_WRITE_SOUNDS=1 (tools/make_sounds) rewrites them first.
TEST(GameSounds, CommittedFilesMatchTheRecipes) {
    // The null check must come first, as a string cannot be built from a null pointer. Values
    // other than exactly 1 leave the files alone.
    if (const char* w = std::getenv("RAILBLADE_WRITE_SOUNDS"); w && std::string(w) == "1") {
        ASSERT_EQ(GameSounds::writeAll(kSoundDir), "");
    }
    for (const GameSounds::Clip& c : GameSounds::all()) {
        SCOPED_TRACE(c.file);
        const std::string path = (kSoundDir / c.file).string();
        SDL_AudioSpec wav{};
        Uint8* buffer = nullptr;
        Uint32 bytes = 0;
        ASSERT_NE(SDL_LoadWAV(path.c_str(), &wav, &buffer, &bytes), nullptr) << SDL_GetError();
        EXPECT_EQ(wav.freq, c.sampleRate);
        EXPECT_EQ(wav.channels, 1);
        EXPECT_EQ(wav.format, AUDIO_S16LSB);
        // Equal lengths keep the loop below inside SDL's buffer.
        ASSERT_EQ(bytes, c.samples.size() * 2);
        int worst = 0;
        for (std::size_t i = 0; i < c.samples.size(); ++i) {
            std::int16_t s = 0;
            // Copies the two bytes because the buffer is only a byte array. They are taken in host
            // order, which matches the file's format on a little-endian machine.
            std::memcpy(&s, buffer + 2 * i, 2);
            worst = std::max(worst, std::abs(int(s) - int(c.samples[i])));
        }
        // SDL allocated the buffer, so SDL frees it, after the last sample has been read.
        SDL_FreeWAV(buffer);
        EXPECT_LE(worst, 2);
    }
}

}  // namespace
}  // namespace rb
