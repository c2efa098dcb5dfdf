#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

namespace rb {

// The glyphs of the game's texts, cut from Noto Sans CJK SC by tools/fonts/font_subset.py.
inline constexpr const char* kDefaultFontPath = RAILBLADE_ASSET_DIR "/fonts/NotoSansCJKsc-Subset.otf";

struct FontSettings {
    std::string path = kDefaultFontPath;
    int faceIndex = 0;  // in a .ttc collection, which face
};

// A glyph's place in the atlas and its metrics at one pixel size. Offsets are from the pen position on
// the baseline to the bitmap's top-left corner, y down; advance is in pixels.
struct AtlasGlyph {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    int offsetX = 0;
    int offsetY = 0;
    float advance = 0.0f;
};

struct FontMetrics {
    float ascent = 0.0f;   // above the baseline, pixels
    float descent = 0.0f;  // below it, pixels (positive)
    float lineGap = 0.0f;
};

// One font face (FreeType, reading from bytes held in memory) and a single-channel atlas of the glyphs drawn
// so far, rasterised on demand at each pixel size asked for. The atlas grows up to kMaxSize square; when that
// is full, glyph() returns null and full() says so until reset() empties the atlas. A 4x4 white block at the
// top-left corner lets plain rectangles share the atlas texture with text.
class FontAtlas {
  public:
    static constexpr int kInitialSize = 512;
    static constexpr int kMaxSize = 2048;

    FontAtlas();
    ~FontAtlas();
    FontAtlas(const FontAtlas&) = delete;
    FontAtlas& operator=(const FontAtlas&) = delete;

    // Font files larger than this are refused (the default collection is about 19 MB).
    static constexpr std::size_t kMaxFontBytes = 64u << 20;

    // Reads the font file (a regular file of at most kMaxFontBytes) and opens its face with load().
    // False with a message naming the file on failure.
    bool open(const FontSettings& settings, std::string& error);
    // Opens face `faceIndex` of a font file's bytes, which the atlas keeps. `name` names the bytes in
    // messages. Any bytes are safe: a damaged or hostile file is refused, or yields what glyphs it can.
    bool load(std::vector<std::uint8_t> bytes, int faceIndex, const std::string& name, std::string& error);
    bool isOpen() const;

    FontMetrics metrics(int pixelSize) const;
    float kerning(char32_t left, char32_t right, int pixelSize) const;
    // Null when the atlas has no room left (see full()). Code points the font lacks get its missing glyph.
    const AtlasGlyph* glyph(char32_t codepoint, int pixelSize);

    bool full() const { return full_; }
    // Forgets every glyph; sizes back to kInitialSize.
    void reset();

    int width() const { return width_; }
    int height() const { return height_; }
    const std::vector<std::uint8_t>& pixels() const { return pixels_; }
    // Changes whenever pixels() or the size changes, so a texture copy knows when to refresh.
    std::uint64_t version() const { return version_; }
    // Atlas pixel coordinates of the white block's centre (they stay valid when the atlas grows).
    glm::vec2 whitePixel() const;
    std::size_t glyphCount() const { return glyphs_.size(); }

  private:
    // The byte of pixel (x, y) in the single-channel atlas.
    std::size_t pixelIndex(int x, int y) const {
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x);
    }
    struct Font;
    bool place(int w, int h, int& x, int& y);
    bool grow();

    std::unique_ptr<Font> font_;
    std::unordered_map<std::uint64_t, AtlasGlyph> glyphs_;
    std::vector<std::uint8_t> pixels_;
    int width_ = 0;
    int height_ = 0;
    struct Shelf {
        int y = 0;
        int height = 0;  // the glyph height it was opened for, padding included
        int used = 0;    // x where the next glyph goes
    };
    std::vector<Shelf> shelves_;
    int shelvesBottom_ = 0;
    bool full_ = false;
    std::uint64_t version_ = 0;
};

}  // namespace rb
