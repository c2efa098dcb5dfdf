// A line that quotes outside text (a host message's names, a saved text) stays one line of printable text.
#include <gtest/gtest.h>

#include <string>

#include "platform/log/Log.h"

namespace rb {
namespace {

TEST(Log, ControlCharactersAndNulAreEscapedSoALineStaysOne) {
    using namespace std::string_literals;
    const struct {
        std::string written;
        std::string kept;
    } rows[] = {
        {"dropped: no active object \"ADMan\nrailblade: forged\"",
         "dropped: no active object \"ADMan\\nrailblade: forged\""},
        {"name \"AD\0Manager\" ends here"s, "name \"AD\\x00Manager\" ends here"},
        {"a\rb\tc\x1b[31md\x7f", "a\\rb\\tc\\x1b[31md\\x7f"},
        {"视频回调 ShowAD:ShowVideo_Sign", "视频回调 ShowAD:ShowVideo_Sign"},  // UTF-8 as it is
    };
    Log log(Log::Echo::Silent);
    for (const auto& row : rows) log.write(row.written);
    ASSERT_EQ(log.all().size(), std::size(rows));
    for (std::size_t i = 0; i < std::size(rows); ++i) EXPECT_EQ(log.all()[i], rows[i].kept) << i;
}

TEST(Log, ALongLineIsCutOnACharacterBoundaryAndSaysHowMuchWasLeftOut) {
    Log log(Log::Echo::Silent);
    log.write(std::string(1 << 20, 'n'));
    // Three-byte characters across the cut: the line ends before the one the limit falls inside.
    std::string wide(Log::kMaxLineBytes - 1, 'a');
    for (int i = 0; i < 10; ++i) wide += "键";
    log.write(wide);
    log.write(std::string(Log::kMaxLineBytes, 'x'));  // at the limit: whole
    const auto& lines = log.all();
    EXPECT_EQ(lines[0], std::string(Log::kMaxLineBytes, 'n') + "... (" +
                            std::to_string((1 << 20) - Log::kMaxLineBytes) + " more bytes cut)");
    EXPECT_EQ(lines[1], std::string(Log::kMaxLineBytes - 1, 'a') + "... (30 more bytes cut)");
    EXPECT_EQ(lines[2], std::string(Log::kMaxLineBytes, 'x'));
}

}  // namespace
}  // namespace rb
