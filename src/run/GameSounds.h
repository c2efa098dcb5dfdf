#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace rb {

// The game's sound effects, made by ClipSynth: the sword hitting an enemy, an enemy firing, the end of a
// level and a skin unlock (the scene's first four), then a button tap, a light and a heavy swing, a key,
// a skin token, the rider's death, coins, a bonus box, the chest, the sign-in reward and a combo. All are
// brought to one loudness. assets/sounds/ holds them, and the music loops (MusicLoops), as WAV files
// written by writeAll (tools/make_sounds), and a test checks that the files still match these recipes.
class GameSounds {
  public:
    struct Clip {
        std::string file;  // "sword_hit.wav", ...
        int sampleRate = 0;
        std::vector<std::int16_t> samples;  // mono
        float seconds() const { return static_cast<float>(samples.size()) / static_cast<float>(sampleRate); }
    };

    static std::vector<Clip> all();

    // Writes every clip and music loop into `dir`; empty on success, otherwise the first failure.
    static std::string writeAll(const std::filesystem::path& dir);
};

}  // namespace rb
