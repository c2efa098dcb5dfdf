/*
 * Turns a float into text, falling back to "0" if the conversion fails.
 */
#include "core/NumberText.h"

#include <charconv>

namespace rb {

std::string numberText(float value) {
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    if (result.ec != std::errc()) return "0";
    // to_chars writes no terminating zero, so result.ptr marks the end.
    return std::string(buffer, result.ptr);
}

}  // namespace rb
