// A font file's bytes through the font loader and the glyph atlas. The first two bytes pick the face
// and the pixel size; the rest is the file. Every glyph placed must lie inside the atlas.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/render/FontAtlas.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    const int face = data[0] % 4;
    const int pixelSize = 1 + data[1] * 2;
    rb::FontAtlas atlas;
    std::string error;
    if (!atlas.load(std::vector<std::uint8_t>(data + 2, data + size), face, "fuzz.ttf", error)) {
        if (error.empty() || atlas.isOpen()) __builtin_trap();  // a refusal always says why
        return 0;
    }
    const rb::FontMetrics metrics = atlas.metrics(pixelSize);
    (void)metrics;
    const char32_t codepoints[] = {U'A', U'B', U' ', U'关', 0xFFFD, 0, 0x10FFFF};
    for (char32_t left : codepoints) {
        for (char32_t right : codepoints) (void)atlas.kerning(left, right, pixelSize);
        const rb::AtlasGlyph* g = atlas.glyph(left, pixelSize);
        if (g == nullptr) continue;
        if (g->width < 0 || g->height < 0 || g->x < 0 || g->y < 0 || g->x + g->width > atlas.width() ||
            g->y + g->height > atlas.height()) {
            __builtin_trap();
        }
    }
    return 0;
}
