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

// For the page's tests: {"scene": the active scene, "frames": frames run, "level": the saved level,
// "pieces": cut pieces in the scene, "endPanel": the level-end panel is up, "held": the loop is held,
// "firstFrameMs": when the first frame started (ms from the navigation), "heapInUse": bytes allocated} as
// JSON, valid until the next call.
extern "C" const char* rb_web_state();
// For the page's tests: holds the loop once its frames have shown cut pieces (when = 1) or the level-end
// panel (when = 2) for 0.3 s (the bot leaves the panel up meanwhile), so that the page keeps that frame
// until rb_web_release().
extern "C" void rb_web_hold(int when);
extern "C" void rb_web_release();
