#include "app/HeadlessRunner.h"

#include <iostream>
#include <optional>
#include <string>

#include "app/AutoplayBot.h"
#include "app/Driver.h"
#include "app/Options.h"
#include "app/Session.h"
#include "app/UiCommands.h"

namespace rb {

namespace {
constexpr long kDefaultFrames = 3600;
}

int runHeadless(const Options& options, std::istream& in, std::ostream& out) {
    Session session(options);
    if (auto fault = session.start()) {
        std::cerr << "railblade: " << *fault << "\n";
        return 1;
    }
    std::optional<AutoplayBot> bot;
    if (options.autoplay) bot.emplace(session.engine());
    if (options.driver) {
        Driver driver(session);
        addUiCommands(driver, session);
        if (bot) driver.setBeforeFrame([&bot] { bot->beforeFrame(); });
        std::string line;
        while (!driver.quitRequested() && std::getline(in, line)) {
            if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
            out << driver.handle(line) << "\n" << std::flush;
        }
        return 0;
    }
    const long frames = options.frames.value_or(kDefaultFrames);
    for (long i = 0; i < frames; ++i) {
        if (bot) bot->beforeFrame();
        session.frame();
    }
    return 0;
}

}  // namespace rb
