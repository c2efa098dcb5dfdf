#pragma once

namespace rb {

struct Options;

// Plays the game in a portrait window: mouse and touch are the primary pointer, Esc quits, F12 saves a
// screenshot, --autoplay lets the bot play. Returns the process exit code.
int runWindow(const Options& options);

// The exit code when there is no display to open the window on (SDL found only its offscreen or dummy
// video driver): scripts/play then plays headless.
inline constexpr int kExitNoDisplay = 3;

}  // namespace rb
