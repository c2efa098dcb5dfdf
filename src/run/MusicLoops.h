#pragma once

#include <vector>

#include "run/GameSounds.h"

namespace rb {

// One music loop per world (meadow, canyon, snow, town), made by ClipSynth: four bars of a pentatonic
// melody over a bass line and a soft pulse of noise, every note ending inside the loop so that it
// repeats without a seam. Quieter than the effects, which play over it.
class MusicLoops {
  public:
    static GameSounds::Clip meadow();
    static GameSounds::Clip canyon();
    static GameSounds::Clip snow();
    static GameSounds::Clip town();
    // In world order: the loop of levels 1-10 first.
    static std::vector<GameSounds::Clip> all();
};

}  // namespace rb
