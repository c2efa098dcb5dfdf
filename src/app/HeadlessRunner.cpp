#include "app/HeadlessRunner.h"

#include <iostream>
#include <optional>
#include <string>

#include "app/AutoplayBot.h"
#include "app/Display.h"
#include "app/Driver.h"
#include "app/GameCommands.h"
#include "app/Options.h"
#include "app/ScreenshotCommand.h"
#include "app/Session.h"

namespace rb {

namespace {
constexpr long kDefaultFrames = 3600;
}  // namespace

int runHeadless(const Options& options, std::istream& in, std::ostream& out) {
    Session session(options);
    if (auto fault = session.start()) {
        std::cerr << "railblade: " << *fault << "\n";
        return 1;
    }
    std::optional<AutoplayBot> bot;
    // A replay's pointer is the recording's: the bot, if it played, is in there.
    if (options.autoplay && !session.replaying()) bot.emplace(session.engine());
    if (options.driver) {
        Driver driver(session);
        addGameCommands(driver, session);
        addScreenshotCommand(driver, session);
        if (bot) driver.setBeforeFrame([&bot] { bot->beforeFrame(); });
        std::string line;
        while (!driver.quitRequested() && std::getline(in, line)) {
            if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
            out << driver.handle(line) << "\n" << std::flush;
        }
        return driver.sceneLoadFailed() ? 1 : 0;
    }
    // A replay runs the recorded driver commands between its frames: the driver is there to run them.
    std::optional<Driver> player;
    if (session.replaying()) {
        player.emplace(session);
        addGameCommands(*player, session);
    }
    std::unique_ptr<Display> display;
    if (!options.screenshot.empty()) {
        std::string error;
        // A replay's picture is the play's: the surface at the play's first screen size, and the frame
        // drawn at the size the play has then (its layout, where its pointer lands), scaled to fit.
        if (auto screen = session.replayScreen()) session.engine().setScreenSize(*screen);
        display = Display::openOffscreen(session.engine(), error);
        if (!display) {
            std::cerr << "railblade: no GL context for the screenshot: " << error << "\n";
            return 1;
        }
        if (session.replaying()) display->setScreenSize(Display::ScreenSize::Kept);
    }
    // A whole replay runs one more frame call than it has frames: that one plays the commands after the
    // last frame.
    const long frames = options.frames.value_or(
        session.replaying() ? static_cast<long>(session.replayFrames()) + 1 : kDefaultFrames);
    const long drawn = session.replaying() && !options.frames ? frames - 2 : frames - 1;
    long ran = 0;
    std::optional<std::string> loadFault;  // a scene that could not be loaded ends the run
    for (long i = 0; i < frames && !session.replayOver() && !loadFault; ++i) {
        if (bot) bot->beforeFrame();
        // Only the last frame is drawn: the picture is the one that frame's render phase made.
        if (display && i == drawn) {
            display->attach(session.engine());
            display->beginFrame(session.engine());
        }
        session.frame();
        if (!session.replayOver()) ++ran;
        loadFault = session.engine().takeSceneLoadFault();
    }
    const Engine& e = session.engine();
    std::cerr << "railblade: ran " << ran << " frames (" << e.time().time << " s of game time), now in "
              << e.activeSceneName() << "\n";
    if (loadFault) {
        std::cerr << "railblade: " << *loadFault << "\n";
        return 1;
    }
    if (auto fault = session.replayFault()) {
        std::cerr << "railblade: " << *fault << "\n";
        return 1;
    }
    if (display) {
        std::string error;
        const bool saved = ran > 0
                               ? display->saveLastFrame(options.screenshot.string(), error)
                               : display->screenshot(session.engine(), options.screenshot.string(), error);
        if (!saved) {
            std::cerr << "railblade: " << error << "\n";
            return 1;
        }
        std::cerr << "railblade: wrote " << options.screenshot.string() << "\n";
    }
    return 0;
}

}  // namespace rb
