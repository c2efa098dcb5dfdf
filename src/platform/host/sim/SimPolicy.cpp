/*
 * Gives each video policy its fixed lower-case word; a value outside the enumerators falls past
 * the switch and gives an empty view.
 */
#include "platform/host/sim/SimPolicy.h"

namespace rb {

std::string_view enumName(SimPolicy::Video video) {
    switch (video) {
        case SimPolicy::Video::Show:
            return "show";
        case SimPolicy::Video::Complete:
            return "complete";
        case SimPolicy::Video::Never:
            return "never";
        case SimPolicy::Video::Close:
            return "close";
    }
    return "";
}

}  // namespace rb
