#include <iostream>
#include <string>
#include <vector>

#include "app/Options.h"
#include "app/web/WebRunner.h"

// The page's program: page.js turns the page's query into these arguments and starts it once the saves
// are loaded from IndexedDB.
int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto options = rb::parseOptions(args, error);
    if (!options) {
        std::cerr << "railblade: " << error << "\n";
        return 2;
    }
    return rb::runWeb(*options);
}
