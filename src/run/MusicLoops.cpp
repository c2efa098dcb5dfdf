#include "run/MusicLoops.h"

#include <array>
#include <cmath>

#include "platform/audio/ClipSynth.h"

namespace rb {

namespace {

using Wave = ClipSynth::Wave;
using Env = ClipSynth::Envelope;

constexpr float kMusicRms = 0.07f;

struct Style {
    const char* file;
    float rootHz;                  // the key's root, for the bass (two octaves above is the melody's)
    std::array<int, 5> scale;      // pentatonic steps in semitones above the root
    std::array<int, 32> melody;    // eighth notes: scale degree (0-9 over two octaves), -1 rest
    std::array<int, 4> bassSteps;  // semitones above the root, one per bar
    float bpm;
    Wave lead;
    float leadCutoffHz;
    float leadDecay;  // seconds
};

float hzOf(float rootHz, int semitones) {
    return rootHz * std::pow(2.0f, static_cast<float>(semitones) / 12.0f);
}

GameSounds::Clip loop(const Style& st) {
    const float beat = 60.0f / st.bpm;
    const float eighth = beat / 2.0f;
    const float seconds = 16.0f * beat;  // four bars of four
    ClipSynth s(seconds);
    for (int i = 0; i < 32; ++i) {
        const int degree = st.melody[static_cast<std::size_t>(i)];
        if (degree < 0) continue;
        const int semis = 24 + 12 * (degree / 5) + st.scale[static_cast<std::size_t>(degree % 5)];
        const float hz = hzOf(st.rootHz, semis);
        const float start = static_cast<float>(i) * eighth;
        const float length = std::min(eighth * 1.9f, seconds - start);
        s.sweep(start, length, 0.45f, hz, hz, st.lead, st.leadCutoffHz, Env{0.006f, st.leadDecay});
    }
    for (int bar = 0; bar < 4; ++bar) {
        const float hz = hzOf(st.rootHz, st.bassSteps[static_cast<std::size_t>(bar)]);
        for (int b = 0; b < 4; ++b) {
            const float start = static_cast<float>(bar * 4 + b) * beat;
            s.sweep(start, beat * 0.95f, 0.6f, hz, hz, Wave::Saw, 500.0f, Env{0.01f, beat * 0.5f});
            s.noise(start + eighth, 0.05f, 0.12f, 7000.0f, 6000.0f, 2.0f, Env{0.001f, 0.02f});
        }
    }
    GameSounds::Clip clip{st.file, s.sampleRate(), s.renderLoudness(kMusicRms)};
    return clip;
}

constexpr std::array<int, 5> kMajor = {0, 2, 4, 7, 9};
constexpr std::array<int, 5> kMinor = {0, 3, 5, 7, 10};

}  // namespace

// A bright plucked tune in C, at a walking pace.
GameSounds::Clip MusicLoops::meadow() {
    return loop({"music_meadow.wav",
                 65.41f,
                 kMajor,
                 {0, -1, 2, 3, 4, -1, 3, 2, 1, -1, 2, -1, 0, -1, -1, -1,
                  2, -1, 3, 4, 5, -1, 4, 3, 2, -1, 1, -1, 0, -1, -1, -1},
                 {0, 5, 7, 0},
                 112.0f,
                 Wave::Sine,
                 6000.0f,
                 0.18f});
}

// A dry, driving minor tune in A.
GameSounds::Clip MusicLoops::canyon() {
    return loop({"music_canyon.wav",
                 55.0f,
                 kMinor,
                 {0, 0, 2, -1, 3, 2, 0, -1, 4, -1, 3, 2,  3, -1, 0,  -1,
                  0, 0, 2, -1, 3, 4, 5, -1, 4, 3,  2, -1, 0, -1, -1, -1},
                 {0, 0, 5, 7},
                 128.0f,
                 Wave::Saw,
                 2200.0f,
                 0.10f});
}

// Slow bells in D, with long tails.
GameSounds::Clip MusicLoops::snow() {
    return loop({"music_snow.wav",
                 73.42f,
                 kMajor,
                 {4, -1, -1, 3, 2, -1, -1, -1, 3, -1, -1, 1, 0, -1, -1, -1,
                  2, -1, -1, 3, 4, -1, 5,  -1, 3, -1, -1, 2, 1, -1, -1, -1},
                 {0, 7, 5, 0},
                 84.0f,
                 Wave::Sine,
                 9000.0f,
                 0.45f});
}

// A night-market tune in E minor, plucked saw.
GameSounds::Clip MusicLoops::town() {
    return loop({"music_town.wav",
                 41.2f,
                 kMinor,
                 {5, -1, 4, 3, 4, -1, 2, -1, 3, 2, 0, -1, 2, -1, -1, -1,
                  5, -1, 6, 5, 4, -1, 3, -1, 2, 3, 2, 0,  0, -1, -1, -1},
                 {0, 3, 5, 0},
                 100.0f,
                 Wave::Saw,
                 1800.0f,
                 0.16f});
}

std::vector<GameSounds::Clip> MusicLoops::all() {
    return {meadow(), canyon(), snow(), town()};
}

}  // namespace rb
