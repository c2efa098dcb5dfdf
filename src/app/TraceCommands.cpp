/*
 * Turns what the game raised, played, vibrated and logged into JSON lists for a driver. Each
 * handler takes the entries gathered since the last request, so asking drains them and a second
 * request straight after gets an empty list. Events come through the session, the other three
 * straight from the engine.
 */
#include "app/TraceCommands.h"

#include <type_traits>
#include <variant>

#include "app/Driver.h"
#include "app/Session.h"
#include "platform/audio/AudioSystem.h"
#include "platform/events/RaisedEvent.h"
#include "platform/haptics/Haptics.h"
#include "platform/scene/GameObject.h"

namespace rb {

namespace {

using Json = Driver::Json;

// An event's payload as the protocol shows it: null, a number or a name.
Json payloadJson(const EventPayload& p) {
    return std::visit(
        [](const auto& x) -> Json {
            // An event without a payload holds monostate, which needs its own branch; the declared
            // Json return type lets the two branches return different things.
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

Json sounds(Engine& e) {
    Json list = Json::array();
    for (const PlayedClip& p : e.audio().takePlayed())
        list.push_back(Json{{"clip", p.clip}, {"volume", p.volume}, {"loop", p.loop}});
    return Json{{"sounds", list}};
}

Json haptics(Engine& e) {
    Json list = Json::array();
    for (const Vibration& v : e.haptics().takeVibrations())
        list.push_back(Json{{"milliseconds", v.milliseconds}, {"strength", v.strength}, {"felt", v.felt}});
    return Json{{"haptics", list}, {"device", e.haptics().hasDevice()}};
}

}  // namespace

void addTraceCommands(Driver& driver, Session& session) {
    Engine& e = session.engine();
    // Switched on before the commands are added, so a driver that can ask for events already has
    // them kept.
    session.keepEventsForDriver();
    driver.add("log", [&e](const Json&) { return Json{{"lines", e.log().takeNew()}}; });
    driver.add("events", [&session](const Json&) { return events(session); });
    driver.add("sounds", [&e](const Json&) { return sounds(e); });
    driver.add("haptics", [&e](const Json&) { return haptics(e); });
}

}  // namespace rb
