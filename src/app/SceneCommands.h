#pragma once

namespace rb {

class Driver;
class Session;

// The driver's commands for frames, scenes and objects:
//   {"cmd":"step","frames":N,"dt":S}     N frames (default 1, at most kMaxStepFrames) of S real seconds
//                                        (default 1/fps, 0 to kMaxStepDt; the engine takes at most 1/3 s
//                                        of game time from one frame)
//   {"cmd":"scene"}                      the active scene's build index and name
//   {"cmd":"load","index":I|"name":N}    loads between frames
//   {"cmd":"find","path":"Root/Child"}   an object's state (plus what the inspectors add)
//   {"cmd":"timescale"}                  the time scale
void addSceneCommands(Driver& driver, Session& session);

// One step command runs at most this many frames (about 28 minutes of play at 60 fps): a bigger count is
// refused rather than taken as a hang.
inline constexpr long long kMaxStepFrames = 100'000;
inline constexpr double kMaxStepDt = 60.0;

}  // namespace rb
