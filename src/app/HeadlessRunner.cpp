#include "app/HeadlessRunner.h"

#include <iostream>
#include <string>

#include "app/Driver.h"
#include "app/Options.h"
#include "app/Session.h"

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
    if (options.driver) {
        Driver driver(session);
        std::string line;
        while (!driver.quitRequested() && std::getline(in, line)) {
            if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
            out << driver.handle(line) << "\n" << std::flush;
        }
        return 0;
    }
    const long frames = options.frames.value_or(kDefaultFrames);
    for (long i = 0; i < frames; ++i) session.frame();
    return 0;
}

}  // namespace rb
