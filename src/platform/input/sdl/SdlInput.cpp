/*
 * Drains SDL's event queue, turning quit, Escape and F12 into request flags and mouse or finger
 * events into Pointer calls.
 */
#include "platform/input/sdl/SdlInput.h"

#include <SDL.h>

#include "platform/input/Pointer.h"

namespace rb {

void mapPointerEvent(const SDL_Event& ev, Pointer& p, glm::ivec2 windowSize, glm::ivec2 screenSize) {
    const float w = static_cast<float>(windowSize.x);
    const float h = static_cast<float>(windowSize.y);
    // Window points and screen pixels can differ: an 800-point window on a 1600-pixel screen gives
    // sx = 2. A window of zero size falls back to 1 instead of dividing by zero.
    const float sx = windowSize.x > 0 ? static_cast<float>(screenSize.x) / w : 1.0f;
    const float sy = windowSize.y > 0 ? static_cast<float>(screenSize.y) / h : 1.0f;
    switch (ev.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (ev.button.which == SDL_TOUCH_MOUSEID || ev.button.button != SDL_BUTTON_LEFT) return;
            // The flip comes before the scaling because h is in window points: with h = 600 and sy
            // = 2, y = 100 becomes (600 - 100) * 2 = 1000.
            p.pointerEvent(static_cast<float>(ev.button.x) * sx, (h - static_cast<float>(ev.button.y)) * sy,
                           ev.type == SDL_MOUSEBUTTONDOWN);
            return;
        case SDL_MOUSEMOTION:
            if (ev.motion.which == SDL_TOUCH_MOUSEID) return;
            // A drag passes down = true again, which the pointer takes as a move.
            p.pointerEvent(static_cast<float>(ev.motion.x) * sx, (h - static_cast<float>(ev.motion.y)) * sy,
                           (ev.motion.state & SDL_BUTTON_LMASK) != 0);
            return;
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION:
            p.pointerEvent(ev.tfinger.x * static_cast<float>(screenSize.x),
                           (1.0f - ev.tfinger.y) * static_cast<float>(screenSize.y), ev.type != SDL_FINGERUP);
            return;
        default:
            return;
    }
}

WindowRequests pumpWindowEvents(SDL_Window* window, Pointer& pointer, glm::ivec2 screenSize,
                                PointerFeed feed) {
    WindowRequests out;
    glm::ivec2 windowSize{0};
    SDL_GetWindowSize(window, &windowSize.x, &windowSize.y);
    SDL_Event ev;
    while (SDL_PollEvent(&ev)) {
        if (ev.type == SDL_QUIT) out.quit = true;
        if (ev.type == SDL_KEYDOWN && ev.key.keysym.sym == SDLK_ESCAPE) out.quit = true;
        if (ev.type == SDL_KEYDOWN && ev.key.keysym.sym == SDLK_F12) out.screenshot = true;
        // With the feed ignored the queue is still drained, and the requests above still count.
        if (feed == PointerFeed::FromWindow) mapPointerEvent(ev, pointer, windowSize, screenSize);
    }
    return out;
}

}  // namespace rb
