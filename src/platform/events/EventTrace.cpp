/*
 * Holds one process-wide callback in a function-local static, built at first use; record() passes
 * a raise on while one is installed.
 */
#include "platform/events/EventTrace.h"

namespace rb {

EventTrace::Sink& EventTrace::sink() {
    static Sink s;
    return s;
}

void EventTrace::install(Sink s) {
    sink() = std::move(s);
}
void EventTrace::uninstall() {
    sink() = nullptr;
}
bool EventTrace::active() {
    return static_cast<bool>(sink());
}

void EventTrace::record(std::string_view name, const EventPayload& payload) {
    if (sink()) sink()(name, payload);
}

}  // namespace rb
