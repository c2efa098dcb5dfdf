#pragma once

#include <vector>

#include "platform/log/RecentList.h"

namespace rb {

// One vibration asked for, as the automation driver lists it.
struct Vibration {
    int milliseconds = 0;
    float strength = 0.0f;  // 0..1
    bool felt = false;      // a device played it (false headless, or with no vibration motor)
    bool operator==(const Vibration&) const = default;
};

// Short vibrations of the device. Every request is noted (the newest RecentList::kDefaultKeep), whether
// or not a motor plays it; the backend decides whether one does.
class Haptics {
  public:
    virtual ~Haptics() = default;

    // strength is clamped to 0..1, milliseconds to 1..1000.
    void vibrate(int milliseconds, float strength);
    // The requests since the previous call, oldest first.
    std::vector<Vibration> takeVibrations() { return requests_.takeNew(); }
    virtual bool hasDevice() const { return false; }

  protected:
    // Plays the vibration; whether a device did.
    virtual bool play(int /*milliseconds*/, float /*strength*/) { return false; }

  private:
    RecentList<Vibration> requests_;
};

}  // namespace rb
