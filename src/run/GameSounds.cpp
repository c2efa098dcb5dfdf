#include "run/GameSounds.h"

#include "platform/audio/ClipSynth.h"
#include "platform/audio/WavWriter.h"

namespace rb {

namespace {

using Wave = ClipSynth::Wave;
using Env = ClipSynth::Envelope;

GameSounds::Clip finish(const char* file, const ClipSynth& synth) {
    return GameSounds::Clip{file, synth.sampleRate(), synth.render()};
}

}  // namespace

// A swish of falling band-passed noise, a low thump and a short metallic ring of inharmonic partials.
GameSounds::Clip GameSounds::swordHit() {
    ClipSynth s(0.40f);
    s.noise(0.0f, 0.14f, 0.8f, 6500.0f, 1400.0f, 2.0f, Env{0.012f, 0.05f});
    s.sweep(0.03f, 0.16f, 0.9f, 220.0f, 55.0f, Wave::Sine, 1200.0f, Env{0.002f, 0.05f});
    s.chord(0.03f, 0.37f, 0.5f, {1187.0f, 1731.0f, 2618.0f, 3391.0f}, Wave::Sine, 8000.0f,
            Env{0.001f, 0.09f});
    return finish("sword_hit.wav", s);
}

// A rocket leaving its tube: a sharp crack, a blast of noise closing down and a falling boom.
GameSounds::Clip GameSounds::enemyFire() {
    ClipSynth s(0.55f);
    s.noise(0.0f, 0.04f, 0.6f, 7000.0f, 5000.0f, 1.0f, Env{0.001f, 0.012f});
    s.noise(0.0f, 0.52f, 1.0f, 2600.0f, 250.0f, 0.8f, Env{0.003f, 0.13f});
    s.sweep(0.0f, 0.40f, 0.9f, 150.0f, 38.0f, Wave::Sine, 600.0f, Env{0.004f, 0.11f});
    return finish("enemy_fire.wav", s);
}

// A rising C major arpeggio landing on a held chord with the octave on top.
GameSounds::Clip GameSounds::levelEnd() {
    ClipSynth s(1.60f);
    const float c5 = 523.25f, e5 = 659.26f, g5 = 783.99f, c6 = 1046.50f;
    const Env note{0.01f, 0.25f};
    s.sweep(0.00f, 0.30f, 0.45f, c5, c5, Wave::Saw, 3000.0f, note);
    s.sweep(0.14f, 0.30f, 0.45f, e5, e5, Wave::Saw, 3000.0f, note);
    s.sweep(0.28f, 0.30f, 0.45f, g5, g5, Wave::Saw, 3000.0f, note);
    s.chord(0.44f, 1.16f, 1.0f, {c5, e5, g5, c6}, Wave::Saw, 2500.0f, Env{0.02f, 0.45f});
    s.chord(0.44f, 1.16f, 0.5f, {c5 / 2.0f, g5 / 2.0f}, Wave::Sine, 2000.0f, Env{0.02f, 0.5f});
    return finish("level_end.wav", s);
}

// A bright upward sweep opening onto a sparkling E major chord, with a shimmer of high noise.
GameSounds::Clip GameSounds::skinUnlock() {
    ClipSynth s(0.90f);
    s.sweep(0.0f, 0.30f, 0.5f, 400.0f, 1600.0f, Wave::Saw, 4000.0f, Env{0.02f, 0.4f});
    s.chord(0.24f, 0.66f, 0.9f, {1318.5f, 1661.2f, 1975.5f, 2637.0f}, Wave::Sine, 9000.0f,
            Env{0.005f, 0.22f});
    s.noise(0.24f, 0.50f, 0.12f, 8000.0f, 9500.0f, 4.0f, Env{0.01f, 0.15f});
    return finish("skin_unlock.wav", s);
}

std::vector<GameSounds::Clip> GameSounds::all() {
    return {swordHit(), enemyFire(), levelEnd(), skinUnlock()};
}

std::string GameSounds::writeAll(const std::filesystem::path& dir) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) return "cannot create " + dir.string() + ": " + ec.message();
    for (const Clip& c : all()) {
        std::string error = WavWriter::write(dir / c.file, c.samples, c.sampleRate);
        if (!error.empty()) return error;
    }
    return {};
}

}  // namespace rb
