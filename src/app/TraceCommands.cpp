/*
 * Registers the requests that hand out new log lines and the game events raised since the last
 * request. Events come from the session, which gives each one out once, and payloadJson turns
 * their payloads into JSON.
 */
#include "app/TraceCommands.h"

#include <type_traits>
#include <variant>

#include "app/Driver.h"
#include "app/Session.h"

namespace rb {

namespace {

using Json = Driver::Json;

// An event's payload as the protocol shows it: null, a number or a name.
Json payloadJson(const EventPayload& p) {
    // The empty alternative has no JSON value of its own, so it is picked out at compile time and
    // becomes null.
    return std::visit(
        [](const auto& x) -> Json {
            if constexpr (std::is_same_v<std::decay_t<decltype(x)>, std::monostate>) {
                return nullptr;
            } else {
                return x;
            }
        },
        p);
}

Json events(Session& session) {
    Json list = Json::array();
    for (auto& ev : session.takeEvents())
        list.push_back(Json{{"name", ev.name}, {"payload", payloadJson(ev.payload)}});
    return Json{{"events", list}};
}

}  // namespace

void addTraceCommands(Driver& driver, Session& session) {
    Engine& e = session.engine();
    // The session ignores this call when the run has no live driver, and the events list then
    // stays empty.
    session.keepEventsForDriver();
    driver.add("log", [&e](const Json&) { return Json{{"lines", e.log().takeNew()}}; });
    driver.add("events", [&session](const Json&) { return events(session); });
}

}  // namespace rb
