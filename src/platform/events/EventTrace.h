#pragma once

#include <functional>
#include <string_view>

#include "platform/events/EventPayload.h"

namespace rb {

// Receives every game event raise, for the automation driver and tests. One sink at a time, installed by
// the running Engine (game events are class-wide, so the hook they report to is class-wide too).
class EventTrace {
  public:
    using Sink = std::function<void(std::string_view name, const EventPayload& payload)>;

    static void install(Sink sink);
    static void uninstall();
    static bool active();
    static void record(std::string_view name, const EventPayload& payload);

  private:
    static Sink& sink();
};

}  // namespace rb
