/*
 * Looks for a rumble device through SDL at construction, plays on it and releases it at
 * destruction.
 */
#include "platform/haptics/sdl/SdlHaptics.h"

#include <SDL.h>

#include <string>

#include "platform/log/Log.h"

namespace rb {

SdlHaptics::SdlHaptics(Log& log) {
    if (SDL_InitSubSystem(SDL_INIT_HAPTIC) != 0) {
        log.write(std::string("haptics: no haptic support (") + SDL_GetError() +
                  "); vibrations are only noted");
        return;
    }
    subsystem_ = true;
    for (int i = 0; i < SDL_NumHaptics() && !device_; ++i) {
        SDL_Haptic* h = SDL_HapticOpen(i);
        if (!h) continue;
        // SDL needs rumble initialised before it can play one; a device that fails either test is
        // closed and the next is tried.
        if (SDL_HapticRumbleSupported(h) == SDL_TRUE && SDL_HapticRumbleInit(h) == 0) {
            device_ = h;
        } else {
            SDL_HapticClose(h);
        }
    }
    if (!device_) log.write("haptics: no vibration device; vibrations are only noted");
}

SdlHaptics::~SdlHaptics() {
    // The device goes first, as it belongs to the subsystem shut down after it.
    if (device_) SDL_HapticClose(device_);
    if (subsystem_) SDL_QuitSubSystem(SDL_INIT_HAPTIC);
}

bool SdlHaptics::play(int milliseconds, float strength) {
    if (!device_) return false;
    return SDL_HapticRumblePlay(device_, strength, static_cast<Uint32>(milliseconds)) == 0;
}

}  // namespace rb
