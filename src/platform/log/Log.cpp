/*
 * Turns each line into printable text of bounded length, then echoes it if asked and stores that
 * same text, which is what searches run over.
 */
#include "platform/log/Log.h"

#include <algorithm>
#include <cstdio>

namespace rb {

namespace {

std::string escaped(std::string_view line) {
    std::size_t keep = std::min(line.size(), Log::kMaxLineBytes);
    // Never in the middle of a UTF-8 character: back to the byte that starts one.
    while (keep < line.size() && keep > 0 && (static_cast<unsigned char>(line[keep]) & 0xC0) == 0x80) --keep;
    std::string out;
    out.reserve(keep + 16);
    for (const char ch : line.substr(0, keep)) {
        const auto c = static_cast<unsigned char>(ch);
        // Bytes from 0x80 up pass unchanged, so UTF-8 text stays readable.
        if (c >= 0x20 && c != 0x7F) {
            out += ch;
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\t') {
            out += "\\t";
        } else {
            // Room for the backslash, the x, two hex digits and the terminating NUL: byte 0x1B
            // gives \x1b.
            char hex[5];
            std::snprintf(hex, sizeof hex, "\\x%02x", c);
            out += hex;
        }
    }
    // The count is of input bytes, before escaping: 5000 plain ASCII bytes keep 4096 and report
    // 904 cut.
    if (keep < line.size()) out += "... (" + std::to_string(line.size() - keep) + " more bytes cut)";
    return out;
}

}  // namespace

void Log::write(std::string_view line) {
    std::string text = escaped(line);
    if (echo_ == Echo::ToStderr) std::fprintf(stderr, "%.*s\n", static_cast<int>(text.size()), text.data());
    lines_.push(std::move(text));
}

// Matches the escaped form, so a text holding a raw newline is never found.
bool Log::contains(std::string_view text) const {
    for (const auto& l : lines_.items()) {
        if (l.find(text) != std::string::npos) return true;
    }
    return false;
}

}  // namespace rb
