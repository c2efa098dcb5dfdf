#pragma once

#include <vector>

namespace rb {

class UiEase;

// One engine's eases that have been hidden at least once, in the order they were first hidden (the order
// the closing ones are drawn in). The runtime owns it and provides it as a service; an ease adds itself
// when first hidden and removes itself when it goes, before the runtime does. Only the main thread
// touches it.
class HiddenEases {
  public:
    void add(const UiEase& ease);
    void remove(const UiEase& ease);
    // The eases hidden and still easing out at real time `now`.
    std::vector<const UiEase*> closingAt(double now) const;

  private:
    std::vector<const UiEase*> eases_;
};

}  // namespace rb
