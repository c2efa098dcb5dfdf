#include "app/WindowRunner.h"

#include <SDL.h>

#include <chrono>
#include <iostream>
#include <optional>

#include "app/AutoplayBot.h"
#include "app/Display.h"
#include "app/Options.h"
#include "app/Session.h"
#include "platform/input/Pointer.h"

namespace rb {

namespace {

std::string screenshotName() {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    return "railblade-" + std::to_string(std::chrono::duration_cast<std::chrono::milliseconds>(now).count()) +
           ".png";
}

// Window events into the primary pointer (SDL's y grows downward; ours grows upward).
void feedPointer(const SDL_Event& ev, Engine& engine, SDL_Window* window) {
    int w = 0, h = 0;
    SDL_GetWindowSize(window, &w, &h);
    const glm::ivec2 px = engine.screenSize();
    const float sx = w > 0 ? static_cast<float>(px.x) / static_cast<float>(w) : 1.0f;
    const float sy = h > 0 ? static_cast<float>(px.y) / static_cast<float>(h) : 1.0f;
    Pointer& p = engine.pointer();
    switch (ev.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (ev.button.which == SDL_TOUCH_MOUSEID || ev.button.button != SDL_BUTTON_LEFT) return;
            p.pointerEvent(static_cast<float>(ev.button.x) * sx, static_cast<float>(h - ev.button.y) * sy,
                           ev.type == SDL_MOUSEBUTTONDOWN);
            return;
        case SDL_MOUSEMOTION:
            if (ev.motion.which == SDL_TOUCH_MOUSEID) return;
            p.pointerEvent(static_cast<float>(ev.motion.x) * sx, static_cast<float>(h - ev.motion.y) * sy,
                           (ev.motion.state & SDL_BUTTON_LMASK) != 0);
            return;
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION:
            p.pointerEvent(ev.tfinger.x * static_cast<float>(px.x),
                           (1.0f - ev.tfinger.y) * static_cast<float>(px.y), ev.type != SDL_FINGERUP);
            return;
        default:
            return;
    }
}

}  // namespace

int runWindow(const Options& options) {
    Session session(options);
    if (auto fault = session.storeFault()) {
        std::cerr << "railblade: " << *fault << "\n";
        return 1;
    }
    GlContextOptions go;
    go.surface = SurfaceKind::Window;
    go.title = "railblade";
    go.fit = WindowFit::FitDisplay;
    std::string error;
    bool noDisplay = false;
    auto display = Display::open(go, session.engine(), error, &noDisplay);
    if (!display) {
        std::cerr
            << "railblade: cannot open the game window: " << error << "\n"
            << "railblade: to play without a display, run railblade --headless --autoplay (scripts/play "
               "does that by itself)\n";
        return noDisplay ? kExitNoDisplay : 1;
    }
    if (auto fault = session.start()) {
        std::cerr << "railblade: " << *fault << "\n";
        return 1;
    }
    std::optional<AutoplayBot> bot;
    if (options.autoplay) bot.emplace(session.engine());

    display->attach(session.engine());
    Uint64 last = SDL_GetPerformanceCounter();
    const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
    bool running = true;
    while (running) {
        bool screenshotWanted = false;
        SDL_Event ev;
        while (SDL_PollEvent(&ev)) {
            if (ev.type == SDL_QUIT) running = false;
            if (ev.type == SDL_KEYDOWN && ev.key.keysym.sym == SDLK_ESCAPE) running = false;
            if (ev.type == SDL_KEYDOWN && ev.key.keysym.sym == SDLK_F12) screenshotWanted = true;
            if (!bot) feedPointer(ev, session.engine(), display->context().window());
        }
        const Uint64 now = SDL_GetPerformanceCounter();
        const float dt = static_cast<float>(static_cast<double>(now - last) / freq);
        last = now;
        if (bot) bot->beforeFrame();
        display->beginFrame(session.engine());
        session.frame(dt);  // draws the frame in its render phase
        if (screenshotWanted) {
            const std::string file = screenshotName();
            if (display->saveLastFrame(file, error)) {
                session.engine().log().write("screenshot saved: " + file);
            } else {
                session.engine().log().write("screenshot failed: " + error);
            }
        }
        display->present();
    }
    return 0;
}

}  // namespace rb
