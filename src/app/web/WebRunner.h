#pragma once

namespace rb {

struct Options;

// Plays the game in the page's canvas, one frame per browser animation frame (the browser owns the loop:
// this returns at once and the game goes on after main() has returned). The canvas is drawn at its CSS size
// times the device pixel ratio, capped; touch (the first finger) and the mouse are the pointer; the loop
// pauses while the tab is hidden; every store write reaches IndexedDB at the end of its frame.
// With --autoplay the player taps the first screens (the consent, the start) and the bot plays from the
// second tap on. Returns 0 when the loop was started, else the exit code.
int runWeb(const Options& options);

}  // namespace rb

// For the page's tests: {"scene": the active scene, "frames": frames run, "level": the saved level} as
// JSON, valid until the next call.
extern "C" const char* rb_web_state();
