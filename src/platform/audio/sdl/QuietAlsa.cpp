#include "platform/audio/sdl/QuietAlsa.h"

#if defined(__EMSCRIPTEN__)

namespace rb {

// The browser's audio: no ALSA.
void quietAlsaErrors() {}

}  // namespace rb

#else

#include <dlfcn.h>

namespace rb {

namespace {

// alsa-lib's snd_lib_error_handler_t.
using AlsaErrorHandler = void (*)(const char* file, int line, const char* function, int err, const char* fmt,
                                  ...);
using SetAlsaErrorHandler = int (*)(AlsaErrorHandler);

void dropAlsaError(const char*, int, const char*, int, const char*, ...) {}

}  // namespace

void quietAlsaErrors() {
    // Kept open for the process: the handler is held inside the library, which SDL opens by the same name.
    static void* const alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
    if (alsa == nullptr) return;
    auto set = reinterpret_cast<SetAlsaErrorHandler>(dlsym(alsa, "snd_lib_error_set_handler"));
    if (set != nullptr) set(&dropAlsaError);
}

}  // namespace rb

#endif
