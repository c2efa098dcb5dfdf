// The driver's screenshot is drawn at the screen size the game is laid out for, also when `screen` changes
// it after the first screenshot.
#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/HeadlessRunner.h"
#include "app/Options.h"
#include "platform/store/TempDir.h"
#include "support/TestFiles.h"

namespace rb::test {
namespace {

// Width and height from a PNG's header (IHDR, big-endian at bytes 16 and 20).
std::pair<std::uint32_t, std::uint32_t> pngSize(const std::string& png) {
    auto be32 = [&](std::size_t at) {
        std::uint32_t v = 0;
        for (std::size_t i = 0; i < 4; ++i) v = v << 8 | static_cast<unsigned char>(png.at(at + i));
        return v;
    };
    return {be32(16), be32(20)};
}

TEST(ScreenshotCommand, EachScreenshotTakesTheScreenSizeAsItIsThen) {
    TempDir dir;
    Options o;
    o.headless = o.driver = true;
    o.store = dir / "save.db";
    const std::string d = dir.path().string();
    std::istringstream in(
        "{\"cmd\":\"step\"}\n"
        "{\"cmd\":\"screen\",\"width\":540,\"height\":960}\n"
        "{\"cmd\":\"screenshot\",\"file\":\"" +
        d +
        "/first.png\"}\n"
        "{\"cmd\":\"screen\",\"width\":300,\"height\":500}\n"
        "{\"cmd\":\"step\"}\n"
        "{\"cmd\":\"screenshot\",\"file\":\"" +
        d +
        "/second.png\"}\n"
        "{\"cmd\":\"step\"}\n"
        "{\"cmd\":\"screenshot\",\"file\":\"" +
        d +
        "/third.png\"}\n"
        "{\"cmd\":\"find\",\"path\":\"Canvas\"}\n");
    std::ostringstream out;
    ASSERT_EQ(runHeadless(o, in, out), 0);
    std::istringstream lines(out.str());
    for (std::string line; std::getline(lines, line);)
        EXPECT_EQ(nlohmann::json::parse(line)["ok"], true) << line;
    EXPECT_EQ(pngSize(readBytes(dir / "first.png")), std::make_pair(540u, 960u));
    EXPECT_EQ(pngSize(readBytes(dir / "second.png")), std::make_pair(300u, 500u));
    EXPECT_EQ(pngSize(readBytes(dir / "third.png")), std::make_pair(300u, 500u));
}

}  // namespace
}  // namespace rb::test
