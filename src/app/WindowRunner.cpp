/*
 * Runs the game in a window from start to exit code. The session is made first, then the display
 * is opened on its engine, and only then is the start scene loaded; a failure at one of these
 * steps ends the run with an error text. Each turn of the loop pumps the window's events, lets the
 * bot act if there is one, runs a session frame, saves the pictures asked for and presents. Input
 * comes from one source at a time: the window, the bot or a recording. After the loop, a scene
 * that failed to load, a replay that went wrong or a missing screenshot turns the exit code into
 * 1.
 */
#include "app/WindowRunner.h"

#include <SDL.h>  // the frame clock

#include <chrono>
#include <iostream>
#include <optional>

#include "app/AutoplayBot.h"
#include "app/Display.h"
#include "app/Driver.h"
#include "app/FrameTimes.h"
#include "app/GameCommands.h"
#include "app/LoadErrorOverlay.h"
#include "app/Options.h"
#include "app/Session.h"
#include "platform/input/sdl/SdlInput.h"

namespace rb {

namespace {

std::string screenshotName() {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    // Milliseconds since the clock's epoch keep the names apart, unless two pictures fall within
    // the same millisecond.
    return "railblade-" + std::to_string(std::chrono::duration_cast<std::chrono::milliseconds>(now).count()) +
           ".png";
}

}  // namespace

int runWindow(const Options& options) {
    Session session(options);
    // Asked before the display is opened, so a refused store file ends the run without a window
    // appearing.
    if (auto fault = session.storeFault()) {
        std::cerr << "railblade: " << *fault << "\n";
        return 1;
    }
    GlContextOptions go;
    go.surface = SurfaceKind::Window;
    go.title = "railblade";
    go.fit = WindowFit::FitDisplay;
    if (auto screen = session.replayScreen()) {
        // The play's own screen: at that size (when the display has room) the picture is the play's too.
        go.width = screen->x;
        go.height = screen->y;
    }
    std::string error;
    bool noDisplay = false;
    auto display = Display::open(go, session.engine(), error, &noDisplay);
    if (!display) {
        std::cerr
            << "railblade: cannot open the game window: " << error << "\n"
            << "railblade: to play without a display, run railblade --headless --autoplay (scripts/play "
               "does that by itself)\n";
        // The separate code lets the caller tell a machine without a display from other failures
        // to open the window.
        return noDisplay ? kExitNoDisplay : 1;
    }
    if (auto fault = session.start()) {
        std::cerr << "railblade: " << *fault << "\n";
        return 1;
    }
    std::optional<AutoplayBot> bot;
    if (options.autoplay && !session.replaying()) bot.emplace(session.engine());
    // A replay runs the recorded driver commands between its frames, at the play's screen size.
    std::optional<Driver> player;
    // The driver is declared outside this block so that it lives through the loop: the recorded
    // commands need it while frames run.
    if (session.replaying()) {
        player.emplace(session);
        addGameCommands(*player, session);
        display->setScreenSize(Display::ScreenSize::Kept);
    }
    // Replaying, the pointer is the recording's and the window's own is ignored.
    const PointerFeed feed = bot || session.replaying() ? PointerFeed::Ignored : PointerFeed::FromWindow;

    display->attach(session.engine());
    // Read shortly before the loop, so the time spent on opening the window and loading the scene
    // is not in the first frame's dt.
    Uint64 last = SDL_GetPerformanceCounter();
    const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
    bool running = true;
    long framesRun = 0;
    bool wroteScreenshot = false;
    LoadErrorOverlay loadError(session.engine());
    std::optional<FrameTimes> timed;
    // Timing exists only together with the bot, which is why bot is used without a test wherever
    // timed is set.
    if (options.frameTimes && bot) timed.emplace(*options.frameTimes);
    while (running && !(options.frames && framesRun >= *options.frames)) {
        ++framesRun;
        const Uint64 frameStart = SDL_GetPerformanceCounter();
        const WindowRequests asked = pumpWindowEvents(display->context().window(), session.engine().pointer(),
                                                      session.engine().screenSize(), feed);
        // Clearing the flag does not leave the loop at once: this turn still runs to its end and
        // counts as the last frame, so its picture can be saved.
        if (asked.quit || session.replayOver()) running = false;
        const Uint64 now = SDL_GetPerformanceCounter();
        // With 1,000,000,000 ticks a second, 16,000,000 ticks since the last frame give 0.016
        // seconds. The division is done in double and only the result is cut to a float.
        const float dt = static_cast<float>(static_cast<double>(now - last) / freq);
        last = now;
        if (bot) bot->beforeFrame();
        display->beginFrame(session.engine());
        session.frame(dt);  // draws the frame in its render phase
        // A scene that cannot be loaded: the error on screen from the next frame on, and exit code 1.
        if (auto fault = session.engine().takeSceneLoadFault()) {
            std::cerr << "railblade: " << *fault << "\n";
            loadError.show(*fault);
        }
        if (asked.screenshot) {
            const std::string file = screenshotName();
            if (display->saveLastFrame(file, error)) {
                session.engine().log().write("screenshot saved: " + file);
            } else {
                session.engine().log().write("screenshot failed: " + error);
            }
        }
        // The loop ends after this frame: its picture is the one --screenshot asks for.
        const bool lastFrame = !running || (options.frames && framesRun >= *options.frames);
        if (lastFrame && !options.screenshot.empty()) {
            if (!display->saveLastFrame(options.screenshot.string(), error)) {
                std::cerr << "railblade: " << error << "\n";
                return 1;
            }
            std::cerr << "railblade: wrote " << options.screenshot.string() << "\n";
            wroteScreenshot = true;
        }
        display->present();
        if (timed && bot->steering()) {
            // The span runs from before the event pump to after present(), so showing the picture
            // is part of the measured time.
            timed->add(static_cast<double>(frameStart) / freq,
                       static_cast<double>(SDL_GetPerformanceCounter()) / freq);
            if (timed->complete()) {
                session.engine().log().write(timed->report(session.engine().screenSize()));
                running = false;
            }
        }
    }
    // A scene that could not be loaded fails the run even when the loop itself ended normally.
    if (loadError.visible()) return 1;
    if (auto fault = session.replayFault()) {
        std::cerr << "railblade: " << *fault << "\n";
        return 1;
    }
    if (!options.screenshot.empty() && !wroteScreenshot) {
        std::cerr << "railblade: the window closed before its last frame: no screenshot written\n";
        return 1;
    }
    return 0;
}

}  // namespace rb
