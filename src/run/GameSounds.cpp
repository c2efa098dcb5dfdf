#include "run/GameSounds.h"

#include "platform/audio/ClipSynth.h"
#include "platform/audio/WavWriter.h"
#include "run/MusicLoops.h"

namespace rb {

namespace {

using Wave = ClipSynth::Wave;
using Env = ClipSynth::Envelope;

// Every effect is brought to one loudness (peak-limited), so a tap is not quieter than a chest.
constexpr float kEffectRms = 0.12f;

GameSounds::Clip finish(const char* file, const ClipSynth& synth) {
    return GameSounds::Clip{file, synth.sampleRate(), synth.renderLoudness(kEffectRms)};
}

// Every effect: its file, its length and what is drawn into it, in the order of all().
struct Recipe {
    const char* file;
    float seconds;
    void (*draw)(ClipSynth& s);
};

const Recipe kRecipes[] = {
    // A swish of falling band-passed noise, a low thump and a short metallic ring of inharmonic partials.
    {"sword_hit.wav", 0.40f,
     [](ClipSynth& s) {
         s.noise(0.0f, 0.14f, 0.8f, 6500.0f, 1400.0f, 2.0f, Env{0.012f, 0.05f});
         s.sweep(0.03f, 0.16f, 0.9f, 220.0f, 55.0f, Wave::Sine, 1200.0f, Env{0.002f, 0.05f});
         s.chord(0.03f, 0.37f, 0.5f, {1187.0f, 1731.0f, 2618.0f, 3391.0f}, Wave::Sine, 8000.0f,
                 Env{0.001f, 0.09f});
     }},
    // A rocket leaving its tube: a sharp crack, a blast of noise closing down and a falling boom.
    {"enemy_fire.wav", 0.55f,
     [](ClipSynth& s) {
         s.noise(0.0f, 0.04f, 0.6f, 7000.0f, 5000.0f, 1.0f, Env{0.001f, 0.012f});
         s.noise(0.0f, 0.52f, 1.0f, 2600.0f, 250.0f, 0.8f, Env{0.003f, 0.13f});
         s.sweep(0.0f, 0.40f, 0.9f, 150.0f, 38.0f, Wave::Sine, 600.0f, Env{0.004f, 0.11f});
     }},
    // A rising C major arpeggio landing on a held chord with the octave on top.
    {"level_end.wav", 1.60f,
     [](ClipSynth& s) {
         const float c5 = 523.25f, e5 = 659.26f, g5 = 783.99f, c6 = 1046.50f;
         const Env note{0.01f, 0.25f};
         s.sweep(0.00f, 0.30f, 0.45f, c5, c5, Wave::Saw, 3000.0f, note);
         s.sweep(0.14f, 0.30f, 0.45f, e5, e5, Wave::Saw, 3000.0f, note);
         s.sweep(0.28f, 0.30f, 0.45f, g5, g5, Wave::Saw, 3000.0f, note);
         s.chord(0.44f, 1.16f, 1.0f, {c5, e5, g5, c6}, Wave::Saw, 2500.0f, Env{0.02f, 0.45f});
         s.chord(0.44f, 1.16f, 0.5f, {c5 / 2.0f, g5 / 2.0f}, Wave::Sine, 2000.0f, Env{0.02f, 0.5f});
     }},
    // A bright upward sweep opening onto a sparkling E major chord, with a shimmer of high noise.
    {"skin_unlock.wav", 0.90f,
     [](ClipSynth& s) {
         s.sweep(0.0f, 0.30f, 0.5f, 400.0f, 1600.0f, Wave::Saw, 4000.0f, Env{0.02f, 0.4f});
         s.chord(0.24f, 0.66f, 0.9f, {1318.5f, 1661.2f, 1975.5f, 2637.0f}, Wave::Sine, 9000.0f,
                 Env{0.005f, 0.22f});
         s.noise(0.24f, 0.50f, 0.12f, 8000.0f, 9500.0f, 4.0f, Env{0.01f, 0.15f});
     }},
    // A short wooden click with a soft body: every button.
    {"ui_tap.wav", 0.09f,
     [](ClipSynth& s) {
         s.noise(0.0f, 0.02f, 0.5f, 3800.0f, 2600.0f, 3.0f, Env{0.0005f, 0.006f});
         s.sweep(0.0f, 0.085f, 0.9f, 900.0f, 620.0f, Wave::Sine, 3000.0f, Env{0.001f, 0.025f});
     }},
    // A light swipe: a quick airy whoosh rising then falling.
    {"swing_light.wav", 0.24f,
     [](ClipSynth& s) {
         s.noise(0.0f, 0.23f, 1.0f, 900.0f, 2600.0f, 1.6f, Env{0.06f, 0.06f});
     }},
    // A hard swipe: a longer, brighter whoosh with a low body.
    {"swing_heavy.wav", 0.32f,
     [](ClipSynth& s) {
         s.noise(0.0f, 0.31f, 1.0f, 700.0f, 4200.0f, 1.3f, Env{0.05f, 0.09f});
         s.noise(0.02f, 0.22f, 0.5f, 300.0f, 180.0f, 1.0f, Env{0.04f, 0.07f});
     }},
    // A key cut free: two bright bell strikes a fifth apart.
    {"key_pickup.wav", 0.55f,
     [](ClipSynth& s) {
         s.chord(0.0f, 0.30f, 0.6f, {1567.98f, 3135.96f}, Wave::Sine, 9000.0f, Env{0.001f, 0.09f});
         s.chord(0.09f, 0.46f, 0.7f, {2349.32f, 4698.64f}, Wave::Sine, 9000.0f, Env{0.001f, 0.14f});
     }},
    // A skin token: a rising three-note sparkle.
    {"token_pickup.wav", 0.50f,
     [](ClipSynth& s) {
         s.sweep(0.00f, 0.18f, 0.5f, 1046.5f, 1046.5f, Wave::Sine, 8000.0f, Env{0.002f, 0.06f});
         s.sweep(0.07f, 0.18f, 0.5f, 1318.5f, 1318.5f, Wave::Sine, 8000.0f, Env{0.002f, 0.06f});
         s.sweep(0.14f, 0.36f, 0.6f, 1568.0f, 1568.0f, Wave::Sine, 8000.0f, Env{0.002f, 0.12f});
         s.noise(0.10f, 0.35f, 0.08f, 9000.0f, 10000.0f, 4.0f, Env{0.01f, 0.1f});
     }},
    // The rider struck down: a heavy low impact, a falling dull tone and a dark noise tail.
    {"death.wav", 1.10f,
     [](ClipSynth& s) {
         s.noise(0.0f, 0.06f, 0.8f, 2400.0f, 900.0f, 1.0f, Env{0.001f, 0.02f});
         s.sweep(0.0f, 0.50f, 1.0f, 130.0f, 40.0f, Wave::Sine, 500.0f, Env{0.002f, 0.16f});
         s.sweep(0.05f, 1.0f, 0.45f, 330.0f, 110.0f, Wave::Saw, 900.0f, Env{0.01f, 0.35f});
         s.noise(0.03f, 1.0f, 0.35f, 800.0f, 200.0f, 0.9f, Env{0.02f, 0.3f});
     }},
    // Coins landing in the wallet: a quick run of small metallic pings.
    {"coins.wav", 0.50f,
     [](ClipSynth& s) {
         const float at[] = {0.0f, 0.05f, 0.11f, 0.16f, 0.22f};
         const float hz[] = {2637.0f, 3136.0f, 2793.8f, 3520.0f, 3951.1f};
         for (int i = 0; i < 5; ++i)
             s.chord(at[i], 0.26f, 0.5f, {hz[i], hz[i] * 1.5f}, Wave::Sine, 10000.0f, Env{0.0005f, 0.05f});
     }},
    // A bonus box flipping open: a wooden knock and a small bright chord.
    {"box_open.wav", 0.50f,
     [](ClipSynth& s) {
         s.sweep(0.0f, 0.12f, 0.9f, 420.0f, 180.0f, Wave::Sine, 2000.0f, Env{0.001f, 0.03f});
         s.noise(0.0f, 0.05f, 0.4f, 2000.0f, 1200.0f, 2.0f, Env{0.001f, 0.015f});
         s.chord(0.07f, 0.43f, 0.6f, {1174.7f, 1480.0f, 1760.0f}, Wave::Sine, 8000.0f, Env{0.003f, 0.13f});
     }},
    // The chest lid: a creak sweeping up, a thud, then a rich chord with a shimmer.
    {"chest_open.wav", 1.20f,
     [](ClipSynth& s) {
         s.sweep(0.0f, 0.28f, 0.35f, 180.0f, 420.0f, Wave::Saw, 1200.0f, Env{0.05f, 0.2f});
         s.sweep(0.26f, 0.2f, 0.9f, 110.0f, 50.0f, Wave::Sine, 600.0f, Env{0.001f, 0.06f});
         s.chord(0.30f, 0.9f, 0.8f, {587.3f, 740.0f, 880.0f, 1174.7f}, Wave::Saw, 3500.0f, Env{0.01f, 0.3f});
         s.noise(0.30f, 0.8f, 0.1f, 8500.0f, 9500.0f, 4.0f, Env{0.02f, 0.25f});
     }},
    // The day's sign-in reward: a warm two-chord cadence.
    {"sign_in.wav", 0.90f,
     [](ClipSynth& s) {
         s.chord(0.0f, 0.30f, 0.6f, {698.5f, 880.0f, 1046.5f}, Wave::Sine, 6000.0f, Env{0.005f, 0.1f});
         s.chord(0.18f, 0.72f, 0.8f, {784.0f, 987.8f, 1174.7f, 1568.0f}, Wave::Sine, 6000.0f,
                 Env{0.005f, 0.22f});
     }},
    // A combo reached: a punchy rising sweep onto a bright stab.
    {"combo.wav", 0.60f,
     [](ClipSynth& s) {
         s.sweep(0.0f, 0.16f, 0.6f, 300.0f, 1200.0f, Wave::Saw, 4000.0f, Env{0.01f, 0.1f});
         s.chord(0.14f, 0.46f, 0.9f, {1046.5f, 1318.5f, 1568.0f, 2093.0f}, Wave::Saw, 5000.0f,
                 Env{0.002f, 0.12f});
         s.sweep(0.14f, 0.2f, 0.7f, 90.0f, 45.0f, Wave::Sine, 400.0f, Env{0.001f, 0.06f});
     }},
};

}  // namespace

std::vector<GameSounds::Clip> GameSounds::all() {
    std::vector<Clip> clips;
    for (const Recipe& r : kRecipes) {
        ClipSynth s(r.seconds);
        r.draw(s);
        clips.push_back(finish(r.file, s));
    }
    return clips;
}

std::string GameSounds::writeAll(const std::filesystem::path& dir) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) return "cannot create " + dir.string() + ": " + ec.message();
    std::vector<Clip> clips = all();
    for (Clip& loop : MusicLoops::all()) clips.push_back(std::move(loop));
    for (const Clip& c : clips) {
        std::string error = WavWriter::write(dir / c.file, c.samples, c.sampleRate);
        if (!error.empty()) return error;
    }
    return {};
}

}  // namespace rb
