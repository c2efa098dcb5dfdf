#include "platform/render/TextLayout.h"

#include <algorithm>
#include <cmath>

#include "platform/render/Utf8.h"

namespace rb {
namespace {

struct Line {
    std::size_t begin = 0;
    std::size_t end = 0;  // one past the last code point drawn
    float width = 0.0f;
};

bool isCjk(char32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFF00 && c <= 0xFFEF);
}

// Punctuation that must not start a line (it stays with the character before it).
bool closesLine(char32_t c) {
    static constexpr char32_t kClosing[] = {U'，', U'。', U'、', U'！', U'？', U'：', U'；',
                                            U'）', U'」', U'』', U'》', U'…',  U',',  U'.',
                                            U'!',  U'?',  U':',  U';',  U')'};
    return std::find(std::begin(kClosing), std::end(kClosing), c) != std::end(kClosing);
}

// Whether a line may break between a and b.
bool breakBetween(char32_t a, char32_t b) {
    if (closesLine(b)) return false;
    if (a == U' ') return true;
    return isCjk(a) || isCjk(b);
}

class Measure {
  public:
    Measure(FontAtlas& atlas, int pixelSize, const std::vector<char32_t>& cps)
        : atlas_(atlas), size_(pixelSize), cps_(cps) {}
    // Advance of code point i, kerning with the next one on the same line included.
    float advance(std::size_t i, std::size_t lineEnd, bool& complete) const {
        const AtlasGlyph* g = atlas_.glyph(cps_[i], size_);
        if (g == nullptr) {
            complete = false;
            return 0.0f;
        }
        float a = g->advance;
        if (i + 1 < lineEnd) a += atlas_.kerning(cps_[i], cps_[i + 1], size_);
        return a;
    }

  private:
    FontAtlas& atlas_;
    int size_;
    const std::vector<char32_t>& cps_;
};

// Splits [begin, end) into lines no wider than maxWidth where the text allows it; a single word wider
// than the rectangle is broken between characters. Spaces at a break are dropped.
void wrapParagraph(const std::vector<char32_t>& cps, std::size_t begin, std::size_t end, float maxWidth,
                   const Measure& m, bool wrap, bool& complete, std::vector<Line>& out) {
    Line line{begin, begin, 0.0f};
    std::size_t lastBreak = begin;  // a position where the current line may end
    float widthAtBreak = 0.0f;
    for (std::size_t i = begin; i < end; ++i) {
        const float a = m.advance(i, end, complete);
        if (wrap && i > line.begin && line.width + a > maxWidth && cps[i] != U' ') {
            std::size_t cut = lastBreak > line.begin ? lastBreak : i;
            float cutWidth = lastBreak > line.begin ? widthAtBreak : line.width;
            line.end = cut;
            while (line.end > line.begin && cps[line.end - 1] == U' ') {
                --line.end;
                cutWidth -= m.advance(line.end, end, complete);
            }
            line.width = cutWidth;
            out.push_back(line);
            std::size_t next = cut;
            while (next < end && cps[next] == U' ') ++next;
            line = Line{next, next, 0.0f};
            lastBreak = next;
            widthAtBreak = 0.0f;
            for (std::size_t k = next; k < i; ++k) line.width += m.advance(k, end, complete);
        }
        line.width += a;
        if (i + 1 < end && breakBetween(cps[i], cps[i + 1])) {
            lastBreak = i + 1;
            widthAtBreak = line.width;
        }
    }
    line.end = end;
    out.push_back(line);
}

// Cuts a glyph to the rectangle; false when nothing of it is left. Glyphs sit 1:1 on screen pixels, so
// the atlas rectangle shrinks by the same amounts.
bool clipQuad(GlyphQuad& q, const UiRect& r) {
    const glm::vec2 lo(r.x, r.y), hi(r.x + r.w, r.y + r.h);
    const glm::vec2 cutLo = glm::max(lo - q.screenMin, glm::vec2(0.0f));
    const glm::vec2 cutHi = glm::max(q.screenMax - hi, glm::vec2(0.0f));
    if (q.screenMin.x + cutLo.x >= q.screenMax.x - cutHi.x ||
        q.screenMin.y + cutLo.y >= q.screenMax.y - cutHi.y)
        return false;
    q.screenMin += cutLo;
    q.screenMax -= cutHi;
    // Atlas rows run down: the screen's bottom edge is the atlas's larger y.
    q.atlasMin += glm::vec2(cutLo.x, cutHi.y);
    q.atlasMax -= glm::vec2(cutHi.x, cutLo.y);
    return true;
}

}  // namespace

TextBlock layoutText(const UiText& text, FontAtlas& atlas) {
    TextBlock block;
    const int pixelSize = std::max(1, static_cast<int>(std::lround(text.pixelSize)));
    const std::vector<char32_t> codepoints = decodeUtf8(text.utf8);
    const FontMetrics metrics = atlas.metrics(pixelSize);
    const float lineHeight = std::round(metrics.ascent + metrics.descent + metrics.lineGap);
    const Measure measure(atlas, pixelSize, codepoints);

    std::vector<Line> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= codepoints.size(); ++i) {
        if (i == codepoints.size() || codepoints[i] == U'\n') {
            wrapParagraph(codepoints, start, i, text.rect.w, measure, text.wrap, block.complete, lines);
            start = i + 1;
        }
    }

    const float blockHeight = lineHeight * static_cast<float>(lines.size()) - metrics.lineGap;
    float widest = 0.0f;
    for (const Line& l : lines) widest = std::max(widest, l.width);
    block.size = {widest, std::max(0.0f, blockHeight)};

    const UiRect& r = text.rect;
    float top = r.y + r.h;  // top edge of the block, screen y up
    switch (text.align.vertical) {
        case VerticalAlign::Top:
            break;
        case VerticalAlign::Middle:
            top = r.y + (r.h + block.size.y) * 0.5f;
            break;
        case VerticalAlign::Bottom:
            top = r.y + block.size.y;
            break;
    }

    for (std::size_t n = 0; n < lines.size(); ++n) {
        const Line& l = lines[n];
        float penX = r.x;
        switch (text.align.horizontal) {
            case HorizontalAlign::Left:
                break;
            case HorizontalAlign::Center:
                penX = r.x + (r.w - l.width) * 0.5f;
                break;
            case HorizontalAlign::Right:
                penX = r.x + r.w - l.width;
                break;
        }
        penX = std::round(penX);
        const float baseline = std::round(top - metrics.ascent - lineHeight * static_cast<float>(n));
        for (std::size_t i = l.begin; i < l.end; ++i) {
            const AtlasGlyph* g = atlas.glyph(codepoints[i], pixelSize);
            if (g == nullptr) continue;
            if (g->width > 0 && g->height > 0) {
                GlyphQuad q;
                const float left = std::round(penX) + static_cast<float>(g->offsetX);
                const float glyphTop = baseline - static_cast<float>(g->offsetY);
                q.screenMin = {left, glyphTop - static_cast<float>(g->height)};
                q.screenMax = {left + static_cast<float>(g->width), glyphTop};
                q.atlasMin = {static_cast<float>(g->x), static_cast<float>(g->y)};
                q.atlasMax = {static_cast<float>(g->x + g->width), static_cast<float>(g->y + g->height)};
                if (!text.clip || clipQuad(q, r)) block.quads.push_back(q);
            }
            penX += g->advance;
            if (i + 1 < l.end) penX += atlas.kerning(codepoints[i], codepoints[i + 1], pixelSize);
        }
    }
    return block;
}

}  // namespace rb
