/*
 * Captures each line before echoing it; searches see the kept lines only.
 */
#include "platform/log/Log.h"

#include <cstdio>

namespace rb {

void Log::write(std::string_view line) {
    lines_.push(std::string(line));
    if (echo_ == Echo::ToStderr) {
        // The precision is needed because a string_view may lack a terminating null.
        std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
    }
}

bool Log::contains(std::string_view text) const {
    for (const auto& l : lines_.items()) {
        if (l.find(text) != std::string::npos) return true;
    }
    return false;
}

}  // namespace rb
