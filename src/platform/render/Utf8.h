#pragma once

#include <string_view>
#include <vector>

namespace rb {

inline constexpr char32_t kReplacementCharacter = U'\uFFFD';

// Decodes UTF-8 into code points. Every maximal ill-formed subsequence (a stray continuation byte, a
// truncated sequence, an overlong form, a surrogate, anything above U+10FFFF) becomes one U+FFFD and
// decoding resumes at the next byte that could start a character.
std::vector<char32_t> decodeUtf8(std::string_view text);

}  // namespace rb
