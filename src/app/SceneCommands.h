#pragma once

namespace rb {

class Driver;
class Session;

// The driver's commands for frames, scenes and objects:
//   {"cmd":"step","frames":N,"dt":S}     N frames (default 1) of S real seconds (default 1/fps)
//   {"cmd":"scene"}                      the active scene's build index and name
//   {"cmd":"load","index":I|"name":N}    loads between frames
//   {"cmd":"find","path":"Root/Child"}   an object's state (plus what the inspectors add)
//   {"cmd":"timescale"}                  the time scale
void addSceneCommands(Driver& driver, Session& session);

}  // namespace rb
