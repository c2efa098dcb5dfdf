#include <sys/stat.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <stb_image.h>

#include "platform/render/PngWriter.h"

namespace rb {
namespace {

std::string tempPath(const char* name) {
    return ::testing::TempDir() + name;
}

// Pixels come back as written: a tiny picture, and noise too large for one compressed chunk (the writer
// streams rows into chunks of PngStream's size), with every filter neighbour in play.
TEST(PngWriterTest, WritesPixelsThatDecodeBackTopRowFirst) {
    RgbaImage tiny;
    tiny.width = 3;
    tiny.height = 2;
    tiny.pixels = {255, 0,  0,  255, 0,  255, 0,  255, 0,   0,   255, 255,  // top row: red green blue
                   10,  20, 30, 40,  50, 60,  70, 80,  255, 255, 255, 0};
    RgbaImage noise;
    noise.width = 700;
    noise.height = 500;
    std::uint32_t state = 12345;
    for (int i = 0; i < noise.width * noise.height * 4; ++i) {
        state = state * 1664525u + 1013904223u;
        noise.pixels.push_back(static_cast<std::uint8_t>(state >> 24));
    }
    for (const RgbaImage* image : {&tiny, &noise}) {
        const std::string path = tempPath("rb_png_roundtrip.png");
        std::string error;
        ASSERT_TRUE(writePng(*image, path, error)) << error;
        int w = 0;
        int h = 0;
        int channels = 0;
        unsigned char* decoded = stbi_load(path.c_str(), &w, &h, &channels, 4);
        ASSERT_NE(decoded, nullptr) << stbi_failure_reason();
        EXPECT_EQ(w, image->width);
        EXPECT_EQ(h, image->height);
        EXPECT_TRUE(std::vector<std::uint8_t>(decoded, decoded + image->pixels.size()) == image->pixels);
        stbi_image_free(decoded);
        std::remove(path.c_str());
    }
}

TEST(PngWriterTest, ReportsBadInputAndUnwritablePaths) {
    RgbaImage good;
    good.width = 1;
    good.height = 1;
    good.pixels = {1, 2, 3, 4};
    RgbaImage short_ = good;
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
    // A picture whose rows stop coming partway (read back a band at a time, and a band failed).
    const std::vector<std::uint8_t> row(64 * 4, 7);
    const std::string cut = tempPath("rb_rows_stop.png");
    std::string error;
    EXPECT_FALSE(writePng(
        64, 500, [&row](int y) { return y < 300 ? row.data() : nullptr; }, cut, error));
    EXPECT_NE(error.find("could not be read"), std::string::npos) << error;
    EXPECT_FALSE(std::filesystem::exists(cut));
}

// A path that is no regular file is refused at once: a FIFO without a reader would block the writer
// for ever, a folder or a device must not be written, and a name is never cut at a NUL.
TEST(PngWriterTest, RefusesPathsThatAreNoRegularFile) {
    RgbaImage good;
    good.width = good.height = 1;
    good.pixels = {1, 2, 3, 4};
    const std::string fifo = tempPath("rb_fifo.png");
    std::remove(fifo.c_str());
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string cut = tempPath("rb_cut.png");
    for (const std::string& path :
         {fifo, ::testing::TempDir(), std::string("/dev/null"), cut + '\0' + ".txt"}) {
        std::string error;
        EXPECT_FALSE(writePng(good, path, error)) << path;
        EXPECT_FALSE(error.empty());
    }
    EXPECT_FALSE(std::filesystem::exists(cut));
    std::remove(fifo.c_str());
}

}  // namespace
}  // namespace rb
