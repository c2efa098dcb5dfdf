/*
 * Checks decodeUtf8 against a table: each row pairs raw bytes with the exact code points expected,
 * and one parameterised test compares the whole vectors. Malformed bytes must come out as
 * replacement characters in the right number and place, with the valid text around them kept.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/render/Utf8.h"

namespace rb {
namespace {

struct Utf8Case {
    const char* name;
    // Built from a plain literal, so it ends at the first zero byte; a case with an embedded NUL
    // needs an explicit length.
    std::string bytes;
    std::vector<char32_t> expected;
};

class Utf8Test : public ::testing::TestWithParam<Utf8Case> {};

TEST_P(Utf8Test, Decodes) {
    EXPECT_EQ(decodeUtf8(GetParam().bytes), GetParam().expected);
}

constexpr char32_t R = kReplacementCharacter;

// Some literals are split because \x takes every hex digit after it: \x80b would be one escape. A
// bad lead and each leftover continuation byte count separately, so C0 AF gives two R.
INSTANTIATE_TEST_SUITE_P(
    Cases, Utf8Test,
    ::testing::Values(Utf8Case{"Ascii", "Lv 12", {U'L', U'v', U' ', U'1', U'2'}},
                      Utf8Case{"LevelLabel", "关卡 12", {U'关', U'卡', U' ', U'1', U'2'}},
                      Utf8Case{"FourByte", "\xF0\x9F\x97\xA1", {U'\U0001F5E1'}},
                      Utf8Case{"LargestTwoAndThreeByte", "\xDF\xBF\xEF\xBF\xBF", {U'\u07FF', U'\uFFFF'}},
                      Utf8Case{"StrayContinuation",
                               "a\x80"
                               "b",
                               {U'a', R, U'b'}},
                      // A truncated sequence is one replacement; the byte that broke it starts afresh.
                      Utf8Case{"TruncatedThenAscii",
                               "\xE5\x85"
                               "A",
                               {R, U'A'}},
                      Utf8Case{"TruncatedAtEnd", "A\xF0\x9F\x97", {U'A', R}},
                      Utf8Case{"OverlongTwoByte", "\xC0\xAF", {R, R}},
                      Utf8Case{"OverlongThreeByte", "\xE0\x80\xAF", {R, R, R}},
                      Utf8Case{"Surrogate", "\xED\xA0\x80", {R, R, R}},
                      Utf8Case{"AboveMaximum", "\xF4\x90\x80\x80", {R, R, R, R}},
                      Utf8Case{"InvalidLead",
                               "\xFF"
                               "x",
                               {R, U'x'}},
                      Utf8Case{"Empty", "", {}}),
    [](const ::testing::TestParamInfo<Utf8Case>& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace rb
