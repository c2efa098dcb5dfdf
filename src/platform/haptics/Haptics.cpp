/*
 * Clamps each vibration request, offers it to the backend, then notes it together with the
 * outcome.
 */
#include "platform/haptics/Haptics.h"

#include <algorithm>

namespace rb {

void Haptics::vibrate(int milliseconds, float strength) {
    const int ms = std::clamp(milliseconds, 1, 1000);
    const float s = strength > 0.0f ? std::min(strength, 1.0f) : 0.0f;  // NaN is 0
    const bool felt = play(ms, s);
    requests_.push({ms, s, felt});
}

}  // namespace rb
