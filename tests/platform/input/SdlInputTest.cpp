/*
 * Feeds hand-made SDL events through mapPointerEvent into a Pointer and checks the result after
 * one sample. Mouse events carry window points and finger events carry fractions of the window,
 * yet both must end as screen pixels with y up. Events that should not move the pointer must leave
 * it untouched at (0, 0).
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include "platform/input/Pointer.h"
#include "platform/input/sdl/SdlInput.h"

namespace rb::test {
namespace {

// The defaults describe the left button of a real mouse; SDL_TOUCH_MOUSEID as which marks a mouse
// event that SDL made from a touch.
SDL_Event mouseButton(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
    SDL_Event ev{};
    ev.type = type;
    ev.button.x = x;
    ev.button.y = y;
    ev.button.button = button;
    ev.button.which = which;
    return ev;
}
// state is a mask of the buttons held during the move, not a single button number.
SDL_Event mouseMotion(int x, int y, Uint32 state, Uint32 which = 0) {
    SDL_Event ev{};
    ev.type = SDL_MOUSEMOTION;
    ev.motion.x = x;
    ev.motion.y = y;
    ev.motion.state = state;
    ev.motion.which = which;
    return ev;
}
// SDL gives finger positions from 0 to 1 across the window, with y down.
SDL_Event finger(Uint32 type, float x, float y) {
    SDL_Event ev{};
    ev.type = type;
    ev.tfinger.x = x;
    ev.tfinger.y = y;
    return ev;
}

struct MappingCase {
    const char* name;
    std::vector<SDL_Event> events;
    bool down;           // a press arrived
    bool held;           // pressed at the end
    glm::vec2 position;  // screen pixels, y up
};

// A 540 x 960 window showing a 1080 x 1920 screen: window points count twice, and y flips.
TEST(SdlInput, WindowEventsBecomeScreenPixelsWithYUp) {
    // A mouse press at (10, 20) doubles to (20, 40), and flipping gives y = 1920 - 40 = 1880. A
    // finger at (0.25, 0.75) gives x = 0.25 * 1080 = 270 and y = (1 - 0.75) * 1920 = 480.
    const glm::ivec2 window{540, 960};
    const glm::ivec2 screen{1080, 1920};
    const MappingCase cases[] = {
        {"mouse press", {mouseButton(SDL_MOUSEBUTTONDOWN, 10, 20)}, true, true, {20, 1880}},
        {"drag with the button held",
         {mouseButton(SDL_MOUSEBUTTONDOWN, 10, 20), mouseMotion(100, 480, SDL_BUTTON_LMASK)},
         true,
         true,
         {200, 960}},
        {"press and release",
         {mouseButton(SDL_MOUSEBUTTONDOWN, 0, 960), mouseButton(SDL_MOUSEBUTTONUP, 540, 0)},
         true,
         false,
         {1080, 1920}},
        {"right button is not the pointer",
         {mouseButton(SDL_MOUSEBUTTONDOWN, 10, 20, SDL_BUTTON_RIGHT)},
         false,
         false,
         {0, 0}},
        {"mouse made up from a touch is skipped",
         {mouseButton(SDL_MOUSEBUTTONDOWN, 10, 20, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID),
          mouseMotion(30, 40, SDL_BUTTON_LMASK, SDL_TOUCH_MOUSEID)},
         false,
         false,
         {0, 0}},
        {"finger down, fraction of the window",
         {finger(SDL_FINGERDOWN, 0.25f, 0.75f)},
         true,
         true,
         {270, 480}},
        {"finger moves and lifts",
         {finger(SDL_FINGERDOWN, 0.5f, 0.5f), finger(SDL_FINGERMOTION, 0.1f, 0.2f),
          finger(SDL_FINGERUP, 0.1f, 0.2f)},
         true,
         false,
         {108, 1536}},
    };
    for (const MappingCase& c : cases) {
        // A new pointer for each case, so no press carries over. All its events share one sample,
        // which is why a press and release gives down true but held false.
        Pointer pointer;
        for (const SDL_Event& ev : c.events) mapPointerEvent(ev, pointer, window, screen);
        pointer.sample();
        EXPECT_EQ(pointer.downThisFrame(), c.down) << c.name;
        EXPECT_EQ(pointer.held(), c.held) << c.name;
        EXPECT_NEAR(pointer.position().x, c.position.x, 1e-3f) << c.name;
        EXPECT_NEAR(pointer.position().y, c.position.y, 1e-3f) << c.name;
    }
}

}  // namespace
}  // namespace rb::test
