#include "platform/render/FontAtlas.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <filesystem>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include "platform/files/AssetFile.h"

namespace rb {
namespace {
// Empty pixels kept to the right of and below each glyph, so neighbours do not touch.
constexpr int kPadding = 1;
constexpr int kWhiteBlock = 4;
constexpr int kMaxPixelSize = 512;
}  // namespace

// The library handle is per face: atlases on different threads share no FreeType state.
struct FontAtlas::Font {
    std::vector<std::uint8_t> data;  // FreeType reads the face from here for as long as it is open
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    int pixelSize = 0;  // the size the face is set to, 0 before the first
    ~Font() {
        if (face != nullptr) FT_Done_Face(face);
        if (library != nullptr) FT_Done_FreeType(library);
    }
    // Pixels per font unit at `pixels` per em (FreeType's own scaling applies the same ratio).
    float scale(int pixels) const {
        return static_cast<float>(pixels) / static_cast<float>(face->units_per_EM);
    }
    bool setSize(int pixels) {
        if (pixels == pixelSize) return true;
        if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixels)) != 0) return false;
        pixelSize = pixels;
        return true;
    }
};

FontAtlas::FontAtlas() {
    reset();
}
// Defaulted here, where Font is a complete type, as the unique_ptr needs to delete it.
FontAtlas::~FontAtlas() = default;

bool FontAtlas::open(const FontSettings& settings, std::string& error) {
    font_.reset();
    reset();
    const AssetRead read = readAssetFile(settings.path, kMaxFontBytes);
    switch (read.fault) {
        case AssetRead::Fault::None:
            break;
        case AssetRead::Fault::Missing:
            error = "cannot open the font file " + settings.path +
                    " (the default is assets/fonts/NotoSansCJKsc-Subset.otf)";
            return false;
        case AssetRead::Fault::Unreadable:
            error = "cannot read the font file " + settings.path + ": " + read.why;
            return false;
        case AssetRead::Fault::TooLarge:
            error = "the font file " + settings.path + " is too large (at most " +
                    std::to_string(kMaxFontBytes) + " bytes)";
            return false;
    }
    if (read.bytes.empty()) {
        error = "the font file " + settings.path + " is empty";
        return false;
    }
    std::vector<std::uint8_t> bytes(read.bytes.begin(), read.bytes.end());
    return load(std::move(bytes), settings.faceIndex, settings.path, error);
}

bool FontAtlas::load(std::vector<std::uint8_t> bytes, int faceIndex, const std::string& name,
                     std::string& error) {
    font_.reset();
    reset();
    auto font = std::make_unique<Font>();
    font->data = std::move(bytes);
    if (FT_Init_FreeType(&font->library) != 0) {
        error = "the font library could not start (reading " + name + ")";
        return false;
    }
    const auto* data = reinterpret_cast<const FT_Byte*>(font->data.data());
    const auto size = static_cast<FT_Long>(font->data.size());
    // Face index -1 opens nothing and reports how many faces the file holds.
    FT_Face probe = nullptr;
    if (font->data.empty() || FT_New_Memory_Face(font->library, data, size, -1, &probe) != 0) {
        error = "the font file " + name + " is not a TrueType/OpenType font or collection";
        return false;
    }
    const FT_Long faces = probe->num_faces;
    FT_Done_Face(probe);
    if (faceIndex < 0 || faceIndex >= faces) {
        error = "the font file " + name + " has " + std::to_string(faces) + " faces; face " +
                std::to_string(faceIndex) + " does not exist";
        return false;
    }
    if (FT_New_Memory_Face(font->library, data, size, faceIndex, &font->face) != 0) {
        font->face = nullptr;
        error = "the font file " + name + " could not be read (face " + std::to_string(faceIndex) + ")";
        return false;
    }
    if (!FT_IS_SCALABLE(font->face) || font->face->units_per_EM == 0) {
        error =
            "the font file " + name + " has no outlines to scale (face " + std::to_string(faceIndex) + ")";
        return false;
    }
    font_ = std::move(font);
    return true;
}

bool FontAtlas::isOpen() const {
    return font_ != nullptr;
}

FontMetrics FontAtlas::metrics(int pixelSize) const {
    assert(font_ && "FontAtlas used before open()");
    const FT_Face face = font_->face;
    const float scale = font_->scale(pixelSize);
    const float ascent = static_cast<float>(face->ascender);
    const float descent = -static_cast<float>(face->descender);
    // `height` is the baseline-to-baseline distance: ascent, descent and the gap between lines.
    const float gap = std::max(0.0f, static_cast<float>(face->height) - ascent - descent);
    return {ascent * scale, descent * scale, gap * scale};
}

float FontAtlas::kerning(char32_t left, char32_t right, int pixelSize) const {
    assert(font_ && "FontAtlas used before open()");
    const FT_Face face = font_->face;
    if (!FT_HAS_KERNING(face)) return 0.0f;
    FT_Vector delta{};
    if (FT_Get_Kerning(face, FT_Get_Char_Index(face, left), FT_Get_Char_Index(face, right),
                       FT_KERNING_UNSCALED, &delta) != 0) {
        return 0.0f;
    }
    return static_cast<float>(delta.x) * font_->scale(pixelSize);
}

const AtlasGlyph* FontAtlas::glyph(char32_t codepoint, int pixelSize) {
    assert(font_ && "FontAtlas used before open()");
    pixelSize = std::clamp(pixelSize, 1, kMaxPixelSize);
    const std::uint64_t key =
        (static_cast<std::uint64_t>(codepoint) << 16) | static_cast<std::uint64_t>(pixelSize);
    if (auto it = glyphs_.find(key); it != glyphs_.end()) return &it->second;
    if (full_) return nullptr;

    // A glyph the face cannot load or draw is kept as an empty one: text goes on without it.
    AtlasGlyph g;
    const FT_Face face = font_->face;
    const FT_UInt index = FT_Get_Char_Index(face, codepoint);
    // Unhinted outlines, as the layout's fractional advances assume.
    if (font_->setSize(pixelSize) &&
        FT_Load_Glyph(face, index, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) == 0) {
        const FT_GlyphSlot slot = face->glyph;
        g.advance = static_cast<float>(slot->linearHoriAdvance) / 65536.0f;
        if (!std::isfinite(g.advance) || std::fabs(g.advance) > static_cast<float>(kMaxSize))
            g.advance = 0.0f;
        // The box is checked before anything is drawn: a hostile outline may span millions of pixels.
        FT_BBox box{};
        if (slot->format == FT_GLYPH_FORMAT_OUTLINE) FT_Outline_Get_CBox(&slot->outline, &box);
        const double boxWidth = std::ceil(static_cast<double>(box.xMax) / 64.0) -
                                std::floor(static_cast<double>(box.xMin) / 64.0);
        const double boxHeight = std::ceil(static_cast<double>(box.yMax) / 64.0) -
                                 std::floor(static_cast<double>(box.yMin) / 64.0);
        const bool drawable = slot->format == FT_GLYPH_FORMAT_OUTLINE && boxWidth > 0 && boxHeight > 0 &&
                              boxWidth + 2 * kPadding <= kMaxSize && boxHeight + 2 * kPadding <= kMaxSize;
        if (drawable && FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) == 0 &&
            slot->bitmap.pixel_mode == FT_PIXEL_MODE_GRAY && slot->bitmap.width > 0 &&
            slot->bitmap.rows > 0) {
            const FT_Bitmap& bitmap = slot->bitmap;
            g.width = static_cast<int>(bitmap.width);
            g.height = static_cast<int>(bitmap.rows);
            g.offsetX = slot->bitmap_left;
            g.offsetY = -slot->bitmap_top;
            if (!place(g.width, g.height, g.x, g.y)) {
                full_ = true;
                return nullptr;
            }
            for (int row = 0; row < g.height; ++row) {
                const std::ptrdiff_t pitch = bitmap.pitch;
                const unsigned char* src =
                    pitch >= 0 ? bitmap.buffer + row * pitch : bitmap.buffer + (row - g.height + 1) * pitch;
                std::copy_n(src, g.width, &pixels_[pixelIndex(g.x, g.y + row)]);
            }
            ++version_;
        }
    }
    return &glyphs_.emplace(key, g).first->second;
}
// Shelf packing: a glyph goes on the lowest-waste shelf that has room (shelves gain room when the atlas
// grows wider), else on a new shelf below the others; when neither fits, the atlas grows.
bool FontAtlas::place(int w, int h, int& x, int& y) {
    if (w + 2 * kPadding > kMaxSize || h + 2 * kPadding > kMaxSize) return false;
    for (;;) {
        Shelf* best = nullptr;
        for (Shelf& shelf : shelves_) {
            const bool fits = shelf.height >= h + kPadding && shelf.height * 2 <= (h + kPadding) * 3 + 32 &&
                              shelf.used + w + kPadding <= width_;
            if (fits && (best == nullptr || shelf.height < best->height)) best = &shelf;
        }
        // New shelves are a little taller than asked, so glyphs of similar heights share them.
        const int quantum = h + kPadding >= 32 ? 16 : 4;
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
