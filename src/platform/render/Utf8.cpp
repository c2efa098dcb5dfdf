/*
 * Walks the bytes once from front to back: the lead byte fixes the sequence length, the first
 * payload bits and the range allowed for the second byte, and the inner loop then appends six bits
 * for each continuation byte.
 */
#include "platform/render/Utf8.h"

#include <cstdint>

namespace rb {

std::vector<char32_t> decodeUtf8(std::string_view text) {
    std::vector<char32_t> out;
    out.reserve(text.size());
    const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(text[i]); };
    std::size_t i = 0;
    while (i < text.size()) {
        const std::uint8_t lead = byte(i);
        if (lead < 0x80) {
            out.push_back(lead);
            ++i;
            continue;
        }
        int length = 0;
        char32_t value = 0;
        std::uint8_t low = 0x80;  // range of the second byte, which rules out overlongs and surrogates
        std::uint8_t high = 0xBF;
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
            value = lead & 0x1F;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            value = lead & 0x0F;
            if (lead == 0xE0) low = 0xA0;
            if (lead == 0xED) high = 0x9F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            value = lead & 0x07;
            if (lead == 0xF0) low = 0x90;
            if (lead == 0xF4) high = 0x8F;
        } else {
            out.push_back(kReplacementCharacter);
            ++i;
            continue;
        }
        std::size_t next = i + 1;
        bool complete = true;
        // E2 82 AC starts with value 2, becomes 0x82 after the second byte and 0x20AC after the
        // third.
        for (int k = 1; k < length; ++k, ++next) {
            const std::uint8_t lo = k == 1 ? low : std::uint8_t{0x80};
            const std::uint8_t hi = k == 1 ? high : std::uint8_t{0xBF};
            if (next >= text.size() || byte(next) < lo || byte(next) > hi) {
                complete = false;
                break;
            }
            value = (value << 6) | (byte(next) & 0x3F);
        }
        out.push_back(complete ? value : kReplacementCharacter);
        // On failure next stands at the byte that did not fit, which is read again as a lead: E2
        // 41 gives U+FFFD and then 'A'. It is at least i + 1, so the loop always advances.
        i = next;
    }
    return out;
}

}  // namespace rb
