#pragma once

namespace rb {

class Driver;
class Session;

// The driver's pointer and UI commands:
//   {"cmd":"pointer","x":X,"y":Y,"down":b}  sets the primary pointer (screen pixels, origin bottom-left)
//                                           for the following frames
//   {"cmd":"click","path":"Canvas/Menu/Start"}  pointer-down and click on that object at its centre, at
//                                           once (between frames), through the same hit test as a real
//                                           pointer
// and the "find" fields "text" (a label's text), "fill" (an image's fill amount) and "interactable"
// (a button's switch).
void addUiCommands(Driver& driver, Session& session);

}  // namespace rb
