#pragma once

#include <glm/glm.hpp>

union SDL_Event;
struct SDL_Window;

namespace rb {

class Pointer;

// Whether window pointer events reach the engine's pointer (the autoplay bot drives it instead).
enum class PointerFeed { FromWindow, Ignored };

// What the window asked for during one pump, besides pointer input.
struct WindowRequests {
    bool quit = false;        // the window was closed, or Escape pressed
    bool screenshot = false;  // F12
};

// The window's event pump behind the engine's input facility: drains SDL's queue once per frame.
WindowRequests pumpWindowEvents(SDL_Window* window, Pointer& pointer, glm::ivec2 screenSize,
                                PointerFeed feed);

// One window event into the primary pointer: the left mouse button and the first finger (mouse events
// SDL makes up from touches are skipped, the finger already counted). Window points (y down) become
// screen pixels (y up), scaled from the window's size to the screen's; finger positions are 0..1 of the
// window.
void mapPointerEvent(const SDL_Event& event, Pointer& pointer, glm::ivec2 windowSize, glm::ivec2 screenSize);

}  // namespace rb
