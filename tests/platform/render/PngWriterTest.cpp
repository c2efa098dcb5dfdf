/*
 * Checks the PNG writer from both sides: good pixels must survive a round trip, and input that
 * cannot be written must be refused. The round trip goes through a separate decoder, so the
 * expected bytes are simply the input. The refusals look at the return value, the message and the
 * disk together.
 */
#include <cstdio>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include <stb_image.h>

#include "platform/render/PngWriter.h"

namespace rb {
namespace {

std::string tempPath(const char* name) {
    return ::testing::TempDir() + name;
}

TEST(PngWriterTest, WritesPixelsThatDecodeBackTopRowFirst) {
    RgbaImage image;
    image.width = 3;
    image.height = 2;
    // The last pixel is white with alpha 0, so a writer that premultiplied or cleared transparent
    // colours would fail here.
    image.pixels = {255, 0,  0,  255, 0,  255, 0,  255, 0,   0,   255, 255,  // top row: red green blue
                    10,  20, 30, 40,  50, 60,  70, 80,  255, 255, 255, 0};
    const std::string path = tempPath("rb_png_roundtrip.png");
    std::string error;
    ASSERT_TRUE(writePng(image, path, error)) << error;

    int w = 0;
    int h = 0;
    int channels = 0;
    // Asking for 4 channels fixes the decoded size at 3 * 2 * 4 = 24 bytes, the length compared
    // below.
    unsigned char* decoded = stbi_load(path.c_str(), &w, &h, &channels, 4);
    ASSERT_NE(decoded, nullptr) << stbi_failure_reason();
    EXPECT_EQ(w, 3);
    EXPECT_EQ(h, 2);
    EXPECT_EQ(std::vector<std::uint8_t>(decoded, decoded + 24), image.pixels);
    stbi_image_free(decoded);
    std::remove(path.c_str());
}

TEST(PngWriterTest, ReportsBadInputAndUnwritablePaths) {
    RgbaImage good;
    good.width = 1;
    good.height = 1;
    good.pixels = {1, 2, 3, 4};
    RgbaImage short_ = good;
    // A 1x1 RGBA image needs 4 bytes; dropping one leaves the 3 that the message must report.
    short_.pixels.pop_back();
    struct Case {
        const RgbaImage image;
        std::string path;
        const char* mentions;
    };
    for (const Case& c : {Case{RgbaImage{}, tempPath("rb_empty.png"), "empty"},
                          Case{short_, tempPath("rb_short.png"), "3 bytes"},
                          Case{good, "/nonexistent-dir/x.png", "/nonexistent-dir/x.png"}}) {
        std::string error;
        EXPECT_FALSE(writePng(c.image, c.path, error));
        EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
        EXPECT_FALSE(std::filesystem::exists(c.path)) << "no file is left behind: " << c.path;
    }
}

}  // namespace
}  // namespace rb
