#pragma once

#include "platform/haptics/Haptics.h"

struct _SDL_Haptic;

namespace rb {

class Log;

// Haptics through SDL's haptic support: the first haptic device with rumble, opened for the life of the
// object. Without one (a desktop, a phone without a motor) requests are only noted; the log says so once.
class SdlHaptics final : public Haptics {
  public:
    explicit SdlHaptics(Log& log);
    ~SdlHaptics() override;
    SdlHaptics(const SdlHaptics&) = delete;
    SdlHaptics& operator=(const SdlHaptics&) = delete;

    bool hasDevice() const override { return device_ != nullptr; }

  protected:
    bool play(int milliseconds, float strength) override;

  private:
    bool subsystem_ = false;
    _SDL_Haptic* device_ = nullptr;
};

}  // namespace rb
