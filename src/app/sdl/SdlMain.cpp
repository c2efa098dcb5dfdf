#include <SDL_main.h>

#include "app/App.h"

// SDL's Android activity loads this library and calls SDL_main on its game thread with the arguments the
// activity's getArguments() gives (after a program name).
extern "C" __attribute__((visibility("default"))) int SDL_main(int argc, char* argv[]) {
    return rb::runApp(argc, argv);
}
