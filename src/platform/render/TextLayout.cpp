#include "platform/render/TextLayout.h"

#include <algorithm>
#include <cmath>

#include "platform/render/Utf8.h"

namespace rb {
namespace {

struct Line {
    std::size_t begin = 0;
    std::size_t end = 0;
    float width = 0.0f;
};

}  // namespace

TextBlock layoutText(const UiText& text, FontAtlas& atlas) {
    TextBlock block;
    const int pixelSize = std::max(1, static_cast<int>(std::lround(text.pixelSize)));
    const std::vector<char32_t> codepoints = decodeUtf8(text.utf8);
    const FontMetrics metrics = atlas.metrics(pixelSize);
    const float lineHeight = std::round(metrics.ascent + metrics.descent + metrics.lineGap);

    // Measure every line (rasterising its glyphs on the way).
    std::vector<Line> lines;
    Line line;
    for (std::size_t i = 0; i <= codepoints.size(); ++i) {
        if (i == codepoints.size() || codepoints[i] == U'\n') {
            line.end = i;
            lines.push_back(line);
            line = Line{};
            line.begin = i + 1;
            continue;
        }
        const AtlasGlyph* g = atlas.glyph(codepoints[i], pixelSize);
        if (g == nullptr) {
            block.complete = false;
            continue;
        }
        line.width += g->advance;
        if (i + 1 < codepoints.size() && codepoints[i + 1] != U'\n') {
            line.width += atlas.kerning(codepoints[i], codepoints[i + 1], pixelSize);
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
                block.quads.push_back(q);
            }
            penX += g->advance;
            if (i + 1 < l.end) penX += atlas.kerning(codepoints[i], codepoints[i + 1], pixelSize);
        }
    }
    return block;
}

}  // namespace rb
