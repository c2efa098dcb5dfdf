/*
 * Maps a call's status to a fixed phrase through a switch with no default case, so a value outside
 * the enumeration ends at the empty string.
 */
#include "platform/host/HostActivity.h"

namespace rb {

std::string_view enumName(HostCallStatus status) {
    switch (status) {
        case HostCallStatus::Ok:
            return "ok";
        case HostCallStatus::NoActivity:
            return "no activity";
        case HostCallStatus::NoSuchMethod:
            return "no such method";
        case HostCallStatus::HostThrew:
            return "host threw";
        case HostCallStatus::BridgeError:
            return "bridge error";
    }
    return "";
}

}  // namespace rb
