#pragma once

#include <optional>
#include <string>

namespace rb {

// A label's text read as one whole number with words around it ("+70", "25%", "-3 个"); none for a text
// with no number, a fraction, a second number, or more digits than a double keeps whole.
struct CountedText {
    std::string before;
    long long value = 0;
    std::string after;

    static std::optional<CountedText> of(const std::string& text);
};

}  // namespace rb
