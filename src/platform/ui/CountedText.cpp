#include "platform/ui/CountedText.h"

#include <cstdlib>

namespace rb {

std::optional<CountedText> CountedText::of(const std::string& text) {
    const std::size_t first = text.find_first_of("0123456789");
    if (first == std::string::npos) return std::nullopt;
    std::size_t end = first;
    while (end < text.size() && text[end] >= '0' && text[end] <= '9') ++end;
    if (end - first > 15) return std::nullopt;  // beyond what a double keeps whole
    // A fraction or a second number is not a counter's text.
    if (text.find_first_of("0123456789.", end) != std::string::npos) return std::nullopt;
    if (first > 0 && text[first - 1] == '.') return std::nullopt;
    CountedText c;
    c.before = text.substr(0, first);
    c.value = std::strtoll(text.c_str() + first, nullptr, 10);
    c.after = text.substr(end);
    if (!c.before.empty() && c.before.back() == '-') {
        c.before.pop_back();
        c.value = -c.value;
    }
    return c;
}

}  // namespace rb
