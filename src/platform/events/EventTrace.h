#pragma once

#include <functional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace rb {

// Receives every game event raise, for the automation driver and tests. One sink at a time, installed by
// the running Engine (game events are class-wide, so the hook they report to is class-wide too).
class EventTrace {
  public:
    using Sink = std::function<void(std::string_view name, const nlohmann::json& payload)>;

    static void install(Sink sink);
    static void uninstall();
    static bool active();
    static void record(std::string_view name, const nlohmann::json& payload);

  private:
    static Sink& sink();
};

// Turns an event payload into JSON for the trace. Enumerations provide `enumName(E)` (returning "" for values
// out of range) to be shown by name.
inline nlohmann::json tracePayload(int v) {
    return v;
}
template <class E>
requires std::is_enum_v<E> nlohmann::json tracePayload(E v) {
    return std::string(enumName(v));
}

}  // namespace rb
