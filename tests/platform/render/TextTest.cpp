/*
 * Checks how a font file or bytes in memory become glyph bitmaps packed into one growing atlas
 * image, and how text is laid out as quads that pair a screen rectangle with an atlas rectangle.
 * The TextTest cases share one open atlas, which goes back to its initial state before each of
 * them, so a glyph pointer must not be kept from one test to the next. Tests of opening and
 * loading build their own atlases instead. The layout tests pass a UiText and the shared atlas to
 * layoutText, then judge the returned quads by their bounding boxes, with screen y growing upward.
 */
#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

#include "platform/render/FontAtlas.h"
#include "platform/render/TextLayout.h"

namespace rb {
namespace {

// The font is big: open it once for the whole suite.
class TextTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        // Allocated before the assertion, which returns from this function on failure, so
        // TearDownTestSuite still has the object to delete.
        atlas_ = new FontAtlas();
        std::string error;
        ASSERT_TRUE(atlas_->open(FontSettings{}, error)) << error;
    }
    static void TearDownTestSuite() {
        delete atlas_;
        atlas_ = nullptr;
    }
    // One test fills the atlas to its limit; without this reset the tests after it would get null
    // for new glyphs.
    void SetUp() override { atlas_->reset(); }

    // Static because gtest builds a new fixture object for each test, while the open font has to
    // outlive them.
    static FontAtlas* atlas_;
};
FontAtlas* TextTest::atlas_ = nullptr;

// Bounding box of the laid-out glyphs.
struct Box {
    // Starts inside out, so the first quad merged in replaces both corners. A box that never
    // receives a quad keeps min above max.
    glm::vec2 min{1e9f}, max{-1e9f};
};
Box bounds(const TextBlock& block) {
    Box b;
    for (const GlyphQuad& q : block.quads) {
        b.min = glm::min(b.min, q.screenMin);
        b.max = glm::max(b.max, q.screenMax);
    }
    return b;
}

// Each bad file must fail with an error that names its own cause, and must leave the atlas closed.
TEST(FontAtlasOpenTest, ReportsFilesThatAreNotUsableFonts) {
    const std::string dir = ::testing::TempDir();
    const std::string notAFont = dir + "rb_not_a_font.ttf";
    // The unnamed stream is destroyed at the end of the statement, which flushes and closes the
    // file before open() reads it.
    std::ofstream(notAFont) << "plain text, no tables";
    const std::string threeBytes = dir + "rb_three_bytes.ttf";
    std::ofstream(threeBytes) << "OT\x01";
    // The head of the real font: its table directory promises tables past the end of the bytes.
    const std::string truncated = dir + "rb_truncated.otf";
    {
        std::ifstream in(kDefaultFontPath, std::ios::binary);
        std::string head(5000, '\0');
        in.read(head.data(), static_cast<std::streamsize>(head.size()));
        std::ofstream(truncated, std::ios::binary) << head;
    }
    struct Case {
        FontSettings settings;
        const char* mentions;
    };
    // The first case expects a file name that is not in the path it asks for, so the error has to
    // bring that name in itself. The face 99 case uses the real font, so the index alone is at
    // fault, and the last case passes a folder as the font file.
    for (const Case& c : {Case{{"/nonexistent/font.ttc", 0}, "NotoSansCJKsc-Subset.otf"},
                          Case{{kDefaultFontPath, 99}, "face 99"}, Case{{notAFont, 0}, "not a TrueType"},
                          Case{{threeBytes, 0}, "not a TrueType"}, Case{{truncated, 0}, "could not be read"},
                          Case{{dir, 0}, "cannot read the font file"}}) {
        FontAtlas atlas;
        std::string error;
        EXPECT_FALSE(atlas.open(c.settings, error)) << c.settings.path;
        EXPECT_FALSE(atlas.isOpen());
        EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
    }
}

// The font harness's seeds (fuzz/make_font_seed.py), read past their two control bytes.
std::vector<std::uint8_t> fontSeed(const char* name) {
    // A file that cannot be opened gives an empty vector rather than an error here, so it is the
    // caller's assertion on load() that has to notice. Two bytes or fewer come back uncut.
    std::ifstream in(std::string(RAILBLADE_SOURCE_DIR) + "/fuzz/corpus/font/" + name, std::ios::binary);
    std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    return bytes.size() > 2 ? std::vector<std::uint8_t>(bytes.begin() + 2, bytes.end()) : bytes;
}

TEST(FontAtlasLoadTest, DrawsGlyphsFromBytesInMemory) {
    FontAtlas atlas;
    std::string error;
    ASSERT_TRUE(atlas.load(fontSeed("tiny.bin"), 0, "tiny", error)) << error;
    const AtlasGlyph* a = atlas.glyph(U'A', 100);  // 600 x 700 units of 1000 per em
    ASSERT_NE(a, nullptr);
    // At 100 px per em one pixel is 10 font units, so 600 x 700 units give 60 x 70 px; the slack
    // allows for edges that fall between pixels. The negative offsetY puts the glyph's top 70 px
    // above the baseline. The same scale turns an advance of 650 units into 65 px and a kerning of
    // -80 units into -8 px.
    EXPECT_NEAR(a->width, 60, 2);
    EXPECT_NEAR(a->height, 70, 2);
    EXPECT_NEAR(a->offsetY, -70, 1);
    EXPECT_NEAR(a->advance, 65.0f, 0.01f);
    EXPECT_NEAR(atlas.kerning(U'A', U'B', 100), -8.0f, 0.01f);
    EXPECT_NEAR(atlas.metrics(100).ascent, 88.0f, 0.01f);
    EXPECT_NEAR(atlas.metrics(100).lineGap, 10.0f, 0.01f);
}

// A glyph 30 em tall would need a bitmap of millions of pixels: it is kept empty, and the atlas goes on.
TEST(FontAtlasLoadTest, GlyphLargerThanTheAtlasIsEmptyAndLeavesRoom) {
    FontAtlas atlas;
    std::string error;
    ASSERT_TRUE(atlas.load(fontSeed("huge-glyph.bin"), 0, "huge", error)) << error;
    const AtlasGlyph* a = atlas.glyph(U'A', 200);
    // An oversized glyph is a valid entry with no pixels. Null is kept for an atlas that has no
    // room, hence the check on full() below.
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->width, 0);
    EXPECT_FALSE(atlas.full());
    const AtlasGlyph* missing = atlas.glyph(U'Z', 200);  // the square of glyph 0
    ASSERT_NE(missing, nullptr);
    EXPECT_GT(missing->width, 0);
}

TEST_F(TextTest, ChineseAndLatinGlyphsAreRealAndDistinct) {
    // These pointers are held across further glyph() calls, so the test relies on earlier entries
    // staying in place as new ones are added.
    const AtlasGlyph* guan = atlas_->glyph(U'关', 40);
    const AtlasGlyph* ka = atlas_->glyph(U'卡', 40);
    const AtlasGlyph* a = atlas_->glyph(U'A', 40);
    const AtlasGlyph* space = atlas_->glyph(U' ', 40);
    ASSERT_TRUE(guan && ka && a && space);
    EXPECT_GT(guan->width, 25);
    EXPECT_GT(guan->height, 25);
    EXPECT_NEAR(guan->advance, 40.0f, 1.0f);  // CJK glyphs are one em wide
    EXPECT_EQ(space->width, 0);
    EXPECT_GT(space->advance, 5.0f);
    // Same box or not, the two characters must not rasterise to the same bitmap (a missing-glyph box).
    auto bitmap = [&](const AtlasGlyph& g) {
        std::vector<std::uint8_t> out;
        for (int y = 0; y < g.height; ++y) {
            const auto* row = &atlas_->pixels()[static_cast<std::size_t>((g.y + y) * atlas_->width() + g.x)];
            out.insert(out.end(), row, row + g.width);
        }
        return out;
    };
    EXPECT_NE(bitmap(*guan), bitmap(*ka));
    const auto inked = bitmap(*guan);
    // Two blank or very faint bitmaps would prove nothing, so more than 100 pixels must be over
    // half covered.
    EXPECT_GT(std::count_if(inked.begin(), inked.end(), [](std::uint8_t v) { return v > 128; }), 100);
    // Cached: asking again gives the same slot.
    EXPECT_EQ(atlas_->glyph(U'关', 40), guan);
}

TEST_F(TextTest, AtlasGrowsKeepingGlyphsThenReportsFullUntilReset) {
    // Taken by value, so the position compared later is the one from before the atlas grew.
    const AtlasGlyph first = *atlas_->glyph(U'关', 120);
    const std::uint64_t before = atlas_->version();
    // Index of the first pixel in the glyph's middle row. It depends on the atlas width: x 10 in
    // row 60 is index 30730 at width 512 but 61450 at width 1024, so it is worked out again after
    // growing.
    const std::size_t firstPixel =
        static_cast<std::size_t>((first.y + first.height / 2) * atlas_->width() + first.x);
    std::vector<std::uint8_t> firstRow(
        atlas_->pixels().begin() + static_cast<long>(firstPixel),
        atlas_->pixels().begin() + static_cast<long>(firstPixel) + first.width);
    // Large CJK glyphs until the biggest atlas is full.
    char32_t c = 0x4E00;
    while (atlas_->glyph(c, 120) != nullptr) ++c;
    EXPECT_TRUE(atlas_->full());
    EXPECT_EQ(atlas_->width(), FontAtlas::kMaxSize);
    EXPECT_EQ(atlas_->height(), FontAtlas::kMaxSize);
    EXPECT_GT(atlas_->version(), before);
    EXPECT_GT(atlas_->glyphCount(), 200u);
    const std::size_t grownPixel =
        static_cast<std::size_t>((first.y + first.height / 2) * atlas_->width() + first.x);
    EXPECT_TRUE(std::equal(firstRow.begin(), firstRow.end(),
                           atlas_->pixels().begin() + static_cast<long>(grownPixel)))
        << "growing moved or damaged an earlier glyph";
    // Cached glyphs still answer while full; new ones do not.
    EXPECT_NE(atlas_->glyph(U'关', 120), nullptr);
    // The loop stopped at c, the first character refused, so c + 1 has never been asked for and
    // cannot be answered from the cache. After the reset the same character must fit.
    EXPECT_EQ(atlas_->glyph(c + 1, 120), nullptr);

    atlas_->reset();
    EXPECT_FALSE(atlas_->full());
    EXPECT_EQ(atlas_->width(), FontAtlas::kInitialSize);
    EXPECT_NE(atlas_->glyph(c + 1, 120), nullptr);
}

TEST_F(TextTest, GlyphsNeverOverlapInTheAtlas) {
    std::vector<const AtlasGlyph*> glyphs;
    // Two sizes are mixed, 93 Latin characters at 30 px and 64 CJK ones at 48 px, so the packing
    // has to cope with unequal heights.
    for (char32_t c = U'!'; c < U'~'; ++c) glyphs.push_back(atlas_->glyph(c, 30));
    for (char32_t c = 0x4E00; c < 0x4E40; ++c) glyphs.push_back(atlas_->glyph(c, 48));
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
        ASSERT_NE(glyphs[i], nullptr);
        const AtlasGlyph& a = *glyphs[i];
        // The 4 x 4 block in the atlas corner is reserved, so a glyph with pixels must start past
        // it in x or in y.
        EXPECT_TRUE(a.x >= 4 || a.y >= 4 || a.width == 0) << "glyph on the white block";
        for (std::size_t j = i + 1; j < glyphs.size(); ++j) {
            const AtlasGlyph& b = *glyphs[j];
            if (a.width == 0 || b.width == 0) continue;
            // x + width is the first column after the glyph, so rectangles that merely touch count
            // as apart.
            const bool apart = a.x + a.width <= b.x || b.x + b.width <= a.x || a.y + a.height <= b.y ||
                               b.y + b.height <= a.y;
            EXPECT_TRUE(apart) << "glyphs " << i << " and " << j << " overlap";
        }
    }
}

TEST_F(TextTest, AlignsTheBlockInsideItsRectangle) {
    // With y upward the expected edges are x 100 and 500 with centre 300, and y 200 at the bottom
    // and 320 at the top with middle 260.
    const UiRect rect{100.0f, 200.0f, 400.0f, 120.0f};
    struct Case {
        TextAlign align;
        char edgeX;  // 'L', 'C', 'R'
        char edgeY;  // 'T', 'M', 'B'
    };
    using H = HorizontalAlign;
    using V = VerticalAlign;
    for (const Case& c : {Case{{H::Left, V::Top}, 'L', 'T'}, Case{{H::Center, V::Middle}, 'C', 'M'},
                          Case{{H::Right, V::Bottom}, 'R', 'B'}, Case{{H::Right, V::Top}, 'R', 'T'}}) {
        const UiText text{rect, "Level 关卡", 40.0f, glm::vec4(1.0f), c.align};
        const TextBlock block = layoutText(text, *atlas_);
        ASSERT_EQ(block.quads.size(), 7u);  // the space has no quad
        const Box b = bounds(block);
        const float tolerance = 6.0f;  // side bearings and the descender gap
        switch (c.edgeX) {
            case 'L':
                EXPECT_NEAR(b.min.x, rect.x, tolerance);
                break;
            case 'R':
                EXPECT_NEAR(b.max.x, rect.x + rect.w, tolerance);
                break;
            default:
                EXPECT_NEAR((b.min.x + b.max.x) * 0.5f, rect.x + rect.w * 0.5f, tolerance);
                break;
        }
        switch (c.edgeY) {
            case 'T':
                EXPECT_NEAR(b.max.y, rect.y + rect.h, 12.0f);
                break;
            case 'B':
                EXPECT_NEAR(b.min.y, rect.y, 12.0f);
                break;
            default:
                EXPECT_NEAR((b.min.y + b.max.y) * 0.5f, rect.y + rect.h * 0.5f, 6.0f);
                break;
        }
        EXPECT_TRUE(b.min.y >= rect.y - 1.0f && b.max.y <= rect.y + rect.h + 1.0f);
        // Pen positions are whole pixels: glyphs land 1:1.
        for (const GlyphQuad& q : block.quads) {
            EXPECT_EQ(q.screenMin.x, std::round(q.screenMin.x));
            // Equal heights on screen and in the atlas mean the glyph is drawn unscaled.
            EXPECT_EQ(q.screenMax.y - q.screenMin.y, q.atlasMax.y - q.atlasMin.y);
        }
    }
}

TEST_F(TextTest, NewlinesStackLinesAndBadBytesShowReplacementGlyphs) {
    const UiText twoLines{{0, 0, 300, 200}, "AB\nAB", 40.0f, glm::vec4(1.0f), {}};
    const TextBlock block = layoutText(twoLines, *atlas_);
    ASSERT_EQ(block.quads.size(), 4u);
    // The newline makes no quad, so quads 0 and 2 are the two letters A. Comparing the same letter
    // cancels its side bearing and height, leaving the line step.
    EXPECT_EQ(block.quads[0].screenMin.x, block.quads[2].screenMin.x);
    EXPECT_GT(block.quads[0].screenMin.y - block.quads[2].screenMin.y, 40.0f);  // second line is below
    EXPECT_GT(block.size.y, 80.0f);

    // The byte 0xFF never occurs in valid UTF-8. The literal is split because B is a hex digit and
    // would otherwise be read as part of the escape.
    const UiText broken{{0, 0, 300, 200},
                        "A\xFF"
                        "B",
                        40.0f,
                        glm::vec4(1.0f),
                        {}};
    EXPECT_EQ(layoutText(broken, *atlas_).quads.size(), 3u);
}

// Lines of a block: the glyph quads grouped by baseline (top edge), top line first.
std::vector<Box> lineBoxes(const TextBlock& block) {
    std::vector<std::pair<float, Box>> lines;
    for (const GlyphQuad& q : block.quads) {
        const float key = std::round((q.screenMin.y + q.screenMax.y) * 0.5f / 20.0f);
        auto it = std::find_if(lines.begin(), lines.end(),
                               [&](const auto& l) { return std::fabs(l.first - key) <= 1.0f; });
        if (it == lines.end()) {
            lines.push_back({key, Box{}});
            it = lines.end() - 1;
        }
        it->second.min = glm::min(it->second.min, q.screenMin);
        it->second.max = glm::max(it->second.max, q.screenMax);
    }
    // Higher y is higher on screen, so descending keys put the top line first.
    std::sort(lines.begin(), lines.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    std::vector<Box> out;
    for (const auto& l : lines) out.push_back(l.second);
    return out;
}

TEST_F(TextTest, WrapBreaksBetweenWordsAndCjkCharactersInsideTheRectangle) {
    struct Case {
        const char* text;
        float width;
        std::size_t lines;
    };
    for (const Case& c :
         {Case{"观看视频即可试用这把剑，本局有效。", 400.0f, 2},  // 17 CJK at 40 px: 10 per line
          Case{"watch a video to try it", 200.0f, 3}, Case{"短", 400.0f, 1}}) {
        UiText text{{100, 100, c.width, 400},
                    c.text,
                    40.0f,
                    glm::vec4(1.0f),
                    {HorizontalAlign::Left, VerticalAlign::Top}};
        text.wrap = true;
        const std::vector<Box> lines = lineBoxes(layoutText(text, *atlas_));
        ASSERT_EQ(lines.size(), c.lines) << c.text;
        for (const Box& b : lines) EXPECT_LE(b.max.x, 100.0f + c.width + 2.0f) << c.text;
        // The same text without wrap must stay on one line even where it overruns the rectangle,
        // as 17 characters of 40 px do at 680 px in a width of 400. This shows that the breaks
        // above come from wrapping.
        text.wrap = false;
        EXPECT_EQ(lineBoxes(layoutText(text, *atlas_)).size(), 1u) << c.text;
    }
    // Closing punctuation stays with the character before it: ten characters fit, the comma is the 11th.
    UiText text{{0, 0, 400, 400},
                "一二三四五六七八九十，好",
                40.0f,
                glm::vec4(1.0f),
                {HorizontalAlign::Left, VerticalAlign::Top}};
    text.wrap = true;
    const std::vector<Box> lines = lineBoxes(layoutText(text, *atlas_));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_LT(lines[1].max.x - lines[1].min.x, 3 * 40.0f);  // "十，好" or "，好" is never a line start alone
}

TEST_F(TextTest, ClipCutsGlyphsAtTheRectangleAndKeepsTheirAtlasPixelsInStep) {
    // Four 40 px characters need 160 px, so at width 100 the third, from 80 to 120, is cut and the
    // fourth falls outside. The height of 30 px is less than the font size, so glyphs are cut
    // vertically too.
    UiText text{
        {0, 0, 100, 30}, "关卡关卡", 40.0f, glm::vec4(1.0f), {HorizontalAlign::Left, VerticalAlign::Middle}};
    const TextBlock whole = layoutText(text, *atlas_);
    text.clip = true;
    const TextBlock clipped = layoutText(text, *atlas_);
    EXPECT_LT(clipped.quads.size(), whole.quads.size());  // the fourth character lies past x = 100
    for (const GlyphQuad& q : clipped.quads) {
        EXPECT_GE(q.screenMin.x, 0.0f);
        EXPECT_LE(q.screenMax.x, 100.0f);
        EXPECT_GE(q.screenMin.y, 0.0f);
        EXPECT_LE(q.screenMax.y, 30.0f);
        // Cutting 20 px off a quad must take 20 pixels off its atlas rectangle as well; otherwise
        // the whole glyph would be squeezed into the part that is left.
        EXPECT_FLOAT_EQ(q.screenMax.x - q.screenMin.x, q.atlasMax.x - q.atlasMin.x);
        EXPECT_FLOAT_EQ(q.screenMax.y - q.screenMin.y, q.atlasMax.y - q.atlasMin.y);
    }
}

}  // namespace
}  // namespace rb
