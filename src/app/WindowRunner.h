#pragma once

namespace rb {

struct Options;

// Plays the game in a portrait window: mouse and touch are the primary pointer, Esc quits, F12 saves a
// screenshot, --autoplay lets the bot play. Returns the process exit code.
int runWindow(const Options& options);

}  // namespace rb
