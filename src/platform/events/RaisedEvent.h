#pragma once

#include <string>

#include "platform/events/EventPayload.h"

namespace rb {

// A game event as the engine captured it: its name and payload.
struct RaisedEvent {
    std::string name;
    EventPayload payload;
};

}  // namespace rb
