/*
 * Loads one font face and rasterises its glyphs into a growing single-channel atlas. A request
 * first looks in the glyph cache; on a miss the glyph is measured, given a place on a shelf, drawn
 * into the pixels and cached with its metrics. Placing may enlarge the atlas, which replaces the
 * pixel buffer and its row length. The metrics, kerning and glyph calls need a successful open,
 * while the white block is there from construction on.
 */
#include "platform/render/FontAtlas.h"

#include <algorithm>
#include <cassert>
#include <fstream>

#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>

namespace rb {
namespace {
// Empty pixels kept to the right of and below each glyph, so neighbours do not touch.
constexpr int kPadding = 1;
constexpr int kWhiteBlock = 4;
constexpr int kMaxPixelSize = 512;
}  // namespace

// The stb font info keeps a pointer into `data`, so those bytes must stay put and unchanged for as
// long as `info` is used. Handing over the unique_ptr moves neither.
struct FontAtlas::Font {
    std::vector<unsigned char> data;
    stbtt_fontinfo info{};
    int ascent = 0;
    int descent = 0;
    int lineGap = 0;
};

FontAtlas::FontAtlas() {
    reset();
}
// Defaulted here, where Font is a complete type, as the unique_ptr needs to delete it.
FontAtlas::~FontAtlas() = default;

bool FontAtlas::open(const FontSettings& settings, std::string& error) {
    // The old face goes before anything can fail, so a failed open leaves no font open. The cached
    // glyphs must go with it, because their keys do not say which face drew them.
    font_.reset();
    reset();
    // Opening at the end lets tellg give the file's size.
    std::ifstream file(settings.path, std::ios::binary | std::ios::ate);
    if (!file) {
        error = "cannot open the font file " + settings.path +
                " (the fonts-noto-cjk package provides the default)";
        return false;
    }
    auto font = std::make_unique<Font>();
    const std::streamsize size = file.tellg();
    file.seekg(0);
    font->data.resize(size > 0 ? static_cast<std::size_t>(size) : 0u);
    if (size <= 0 || !file.read(reinterpret_cast<char*>(font->data.data()), size)) {
        error = "cannot read the font file " + settings.path;
        return false;
    }
    const int faces = stbtt_GetNumberOfFonts(font->data.data());
    if (faces <= 0) {
        error = "the font file " + settings.path + " is not a TrueType/OpenType font or collection";
        return false;
    }
    if (settings.faceIndex < 0 || settings.faceIndex >= faces) {
        error = "the font file " + settings.path + " has " + std::to_string(faces) + " faces; face " +
                std::to_string(settings.faceIndex) + " does not exist";
        return false;
    }
    const int offset = stbtt_GetFontOffsetForIndex(font->data.data(), settings.faceIndex);
    if (offset < 0 || stbtt_InitFont(&font->info, font->data.data(), offset) == 0) {
        error = "the font file " + settings.path + " could not be read (face " +
                std::to_string(settings.faceIndex) + ")";
        return false;
    }
    stbtt_GetFontVMetrics(&font->info, &font->ascent, &font->descent, &font->lineGap);
    font_ = std::move(font);
    return true;
}

bool FontAtlas::isOpen() const {
    return font_ != nullptr;
}

FontMetrics FontAtlas::metrics(int pixelSize) const {
    assert(font_ && "FontAtlas used before open()");
    const float scale = stbtt_ScaleForMappingEmToPixels(&font_->info, static_cast<float>(pixelSize));
    // stb gives the descent as a negative number below the baseline; the sign is flipped here. At
    // a scale of 0.02, a descent of -300 becomes 6 pixels.
    return {static_cast<float>(font_->ascent) * scale, -static_cast<float>(font_->descent) * scale,
            static_cast<float>(font_->lineGap) * scale};
}

float FontAtlas::kerning(char32_t left, char32_t right, int pixelSize) const {
    assert(font_ && "FontAtlas used before open()");
    const float scale = stbtt_ScaleForMappingEmToPixels(&font_->info, static_cast<float>(pixelSize));
    return scale * static_cast<float>(stbtt_GetCodepointKernAdvance(&font_->info, static_cast<int>(left),
                                                                    static_cast<int>(right)));
}

const AtlasGlyph* FontAtlas::glyph(char32_t codepoint, int pixelSize) {
    assert(font_ && "FontAtlas used before open()");
    pixelSize = std::clamp(pixelSize, 1, kMaxPixelSize);
    // The size fits in the low 16 bits because it is clamped to 512, so no two pairs share a key:
    // code point 65 at 20 pixels gives 65 * 65536 + 20 = 4259860.
    const std::uint64_t key =
        (static_cast<std::uint64_t>(codepoint) << 16) | static_cast<std::uint64_t>(pixelSize);
    // The lookup comes before the full check, so glyphs already drawn are still served by a full
    // atlas. The pointer survives later insertions, since unordered_map does not move its
    // elements, but not a reset.
    if (auto it = glyphs_.find(key); it != glyphs_.end()) return &it->second;
    if (full_) return nullptr;

    const float scale = stbtt_ScaleForMappingEmToPixels(&font_->info, static_cast<float>(pixelSize));
    const int index = stbtt_FindGlyphIndex(&font_->info, static_cast<int>(codepoint));
    int advance = 0;
    int bearing = 0;
    stbtt_GetGlyphHMetrics(&font_->info, index, &advance, &bearing);
    int x0 = 0;
    int y0 = 0;
    int x1 = 0;
    int y1 = 0;
    stbtt_GetGlyphBitmapBox(&font_->info, index, scale, scale, &x0, &y0, &x1, &y1);

    AtlasGlyph g;
    g.width = std::max(0, x1 - x0);
    g.height = std::max(0, y1 - y0);
    g.offsetX = x0;
    g.offsetY = y0;
    g.advance = static_cast<float>(advance) * scale;
    // A glyph without ink, such as a space, takes no room but is still cached for its advance.
    if (g.width > 0 && g.height > 0) {
        if (!place(g.width, g.height, g.x, g.y)) {
            // Sticky until reset: after one failed placement even a smaller new glyph is refused
            // without a try.
            full_ = true;
            return nullptr;
        }
        // The pixel address and row length are read after place(), which may have grown the atlas
        // and swapped the buffer.
        stbtt_MakeGlyphBitmap(&font_->info, &pixels_[pixelIndex(g.x, g.y)], g.width, g.height, width_, scale,
                              scale, index);
        ++version_;
    }
    return &glyphs_.emplace(key, g).first->second;
}

// Shelf packing: a glyph goes on the lowest-waste shelf that has room (shelves gain room when the atlas
// grows wider), else on a new shelf below the others; when neither fits, the atlas grows.
bool FontAtlas::place(int w, int h, int& x, int& y) {
    // Refused up front, since growing to the full size would not help.
    if (w + 2 * kPadding > kMaxSize || h + 2 * kPadding > kMaxSize) return false;
    for (;;) {
        Shelf* best = nullptr;
        for (Shelf& shelf : shelves_) {
            // The shelf must hold the glyph and its padding without being much too tall: a padded
            // height of 20 accepts shelves up to (20 * 3 + 32) / 2 = 46.
            const bool fits = shelf.height >= h + kPadding && shelf.height * 2 <= (h + kPadding) * 3 + 32 &&
                              shelf.used + w + kPadding <= width_;
            if (fits && (best == nullptr || shelf.height < best->height)) best = &shelf;
        }
        // New shelves are a little taller than asked, so glyphs of similar heights share them.
        const int quantum = h + kPadding >= 32 ? 16 : 4;
        // Rounds up to the quantum: a glyph 20 high needs 21 and opens a shelf of 24, one 40 high
        // needs 41 and opens one of 48.
        const int shelfHeight = (h + kPadding + quantum - 1) / quantum * quantum;
        if (best == nullptr && shelvesBottom_ + shelfHeight <= height_ && kPadding + w + kPadding <= width_) {
            shelves_.push_back({shelvesBottom_, shelfHeight, kPadding});
            shelvesBottom_ += shelfHeight;
            best = &shelves_.back();
        }
        if (best != nullptr) {
            x = best->used;
            y = best->y;
            best->used += w + kPadding;
            return true;
        }
        // Each round places the glyph or enlarges the atlas, so the loop ends at the latest when
        // grow() reaches the size limit.
        if (!grow()) return false;
    }
}

// Doubles the height, or the width once the atlas is twice as tall as wide. Placed glyphs keep their pixel
// coordinates.
bool FontAtlas::grow() {
    int newWidth = width_;
    int newHeight = height_;
    // From 512 x 512 the sizes, width first, run 512 x 1024, 1024 x 1024, 1024 x 2048 and 2048 x
    // 2048.
    if (height_ < kMaxSize && height_ <= width_) {
        newHeight = height_ * 2;
    } else if (width_ < kMaxSize) {
        newWidth = width_ * 2;
    } else if (height_ < kMaxSize) {
        newHeight = height_ * 2;
    } else {
        return false;
    }
    std::vector<std::uint8_t> grown(static_cast<std::size_t>(newWidth) * static_cast<std::size_t>(newHeight),
                                    0);
    // Copied row by row, because a wider atlas starts each row at a different byte.
    for (int row = 0; row < height_; ++row) {
        std::copy_n(&pixels_[pixelIndex(0, row)], width_,
                    &grown[static_cast<std::size_t>(row) * static_cast<std::size_t>(newWidth)]);
    }
    pixels_.swap(grown);
    width_ = newWidth;
    height_ = newHeight;
    ++version_;
    return true;
}

void FontAtlas::reset() {
    // Pointers handed out by glyph() dangle from here on.
    glyphs_.clear();
    width_ = kInitialSize;
    height_ = kInitialSize;
    pixels_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), 0);
    for (int row = 0; row < kWhiteBlock; ++row) {
        std::fill_n(&pixels_[pixelIndex(0, row)], kWhiteBlock, std::uint8_t{255});
    }
    shelves_.clear();
    // Glyphs up to 4 pixels high can still go to the right of the block.
    shelves_.push_back({0, kWhiteBlock + kPadding, kWhiteBlock + kPadding});  // the white block's row
    shelvesBottom_ = kWhiteBlock + kPadding;
    full_ = false;
    // Counts on rather than restarting, so a texture copy cannot take the emptied atlas for the
    // one it holds.
    ++version_;
}

glm::vec2 FontAtlas::whitePixel() const {
    return glm::vec2(kWhiteBlock * 0.5f);
}

}  // namespace rb
