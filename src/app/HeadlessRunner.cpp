#include "app/HeadlessRunner.h"

#include <iostream>
#include <optional>
#include <string>

#include "app/AutoplayBot.h"
#include "app/Display.h"
#include "app/Driver.h"
#include "app/HostCommands.h"
#include "app/Options.h"
#include "app/ScreenshotCommand.h"
#include "app/Session.h"
#include "app/UiCommands.h"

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
        addUiCommands(driver, session);
        addHostCommands(driver, session);
        addScreenshotCommand(driver, session);
        if (bot) driver.setBeforeFrame([&bot] { bot->beforeFrame(); });
        std::string line;
        while (!driver.quitRequested() && std::getline(in, line)) {
            if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
            out << driver.handle(line) << "\n" << std::flush;
        }
        return 0;
    }
    std::unique_ptr<Display> display;
    if (!options.screenshot.empty()) {
        std::string error;
        display = Display::openOffscreen(session.engine(), error);
        if (!display) {
            std::cerr << "railblade: no GL context for the screenshot: " << error << "\n";
            return 1;
        }
    }
    const long frames = options.frames.value_or(
        session.replaying() ? static_cast<long>(session.replayFrames()) : kDefaultFrames);
    for (long i = 0; i < frames && !session.replayOver(); ++i) {
        if (bot) bot->beforeFrame();
        // Only the last frame is drawn: the picture is the one that frame's render phase made.
        if (display && i == frames - 1) {
            display->attach(session.engine());
            display->beginFrame(session.engine());
        }
        session.frame();
    }
    const Engine& e = session.engine();
    std::cerr << "railblade: ran " << frames << " frames (" << e.time().time << " s of game time), now in "
              << e.activeSceneName() << "\n";
    if (display) {
        std::string error;
        const bool saved = frames > 0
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
