/*
 * Turns the command line into an exit code: 2 for bad arguments, 0 for help, otherwise whatever
 * the chosen runner returns.
 */
#include "app/App.h"

#include <iostream>
#include <string>
#include <vector>

#include "app/HeadlessRunner.h"
#include "app/Options.h"
#include "app/WindowRunner.h"

namespace rb {

int runApp(int argc, char** argv) {
    // Skips argv[0], the program name.
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto options = parseOptions(args, error);
    if (!options) {
        std::cerr << "railblade: " << error << "\n";
        return 2;
    }
    if (options->help) {
        std::cout << usageText();
        return 0;
    }
    if (!options->headless) return runWindow(*options);
    return runHeadless(*options, std::cin, std::cout);
}

}  // namespace rb
