#pragma once

#include <string>
#include <type_traits>
#include <variant>

namespace rb {

// What a game event raise carries for the trace: nothing, a whole number, or a name (an enumeration,
// shown by name). The trace's readers turn it into their own format (the driver into JSON).
using EventPayload = std::variant<std::monostate, int, std::string>;

inline EventPayload tracePayload(int v) {
    return v;
}
// Enumerations provide `enumName(E)`, returning "" for values out of range.
template <class E>
requires std::is_enum_v<E> EventPayload tracePayload(E v) {
    return std::string(enumName(v));
}

}  // namespace rb
