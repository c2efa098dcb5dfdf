#include "platform/render/UiBatcher.h"

#include <algorithm>
#include <cmath>

#include "platform/render/TextLayout.h"

namespace rb {
namespace {

std::uint8_t unorm8(float v) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

// Point on the border of the square [-1, 1]^2 in the direction of `degrees`.
glm::vec2 squareBorder(float degrees) {
    const float a = glm::radians(degrees);
    const glm::vec2 d(std::cos(a), std::sin(a));
    const float t = 1.0f / std::max(std::fabs(d.x), std::fabs(d.y));
    return d * t;
}

void pushRect(std::vector<glm::vec2>& out, glm::vec2 lo, glm::vec2 hi) {
    out.insert(out.end(), {lo, {hi.x, lo.y}, hi, lo, hi, {lo.x, hi.y}});
}

void pushVertex(std::vector<UiVertex>& out, glm::vec2 position, glm::vec2 uv, const std::uint8_t* color) {
    UiVertex v;
    v.position = position;
    v.uv = uv;
    std::copy_n(color, 4, v.color);
    out.push_back(v);
}

void pushGlyphs(std::vector<UiVertex>& out, const TextBlock& block, glm::vec2 offset, const glm::vec4& c) {
    const std::uint8_t color[4] = {unorm8(c.x), unorm8(c.y), unorm8(c.z), unorm8(c.w)};
    for (const GlyphQuad& q : block.quads) {
        // Screen y grows upward, atlas rows downward: the glyph's top edge uses atlasMin.y.
        const glm::vec2 s0 = q.screenMin + offset;
        const glm::vec2 s1 = q.screenMax + offset;
        pushVertex(out, s0, {q.atlasMin.x, q.atlasMax.y}, color);
        pushVertex(out, {s1.x, s0.y}, q.atlasMax, color);
        pushVertex(out, s1, {q.atlasMax.x, q.atlasMin.y}, color);
        pushVertex(out, s0, {q.atlasMin.x, q.atlasMax.y}, color);
        pushVertex(out, s1, {q.atlasMax.x, q.atlasMin.y}, color);
        pushVertex(out, {s0.x, s1.y}, q.atlasMin, color);
    }
}

}  // namespace

std::vector<glm::vec2> imageFillTriangles(const UiImage& image) {
    std::vector<glm::vec2> out;
    const float fill = std::clamp(image.fillAmount, 0.0f, 1.0f);
    const UiRect& r = image.rect;
    if (fill <= 0.0f || r.w <= 0.0f || r.h <= 0.0f) return out;
    const glm::vec2 lo(r.x, r.y);
    const glm::vec2 hi(r.x + r.w, r.y + r.h);
    switch (image.fillMethod) {
        case FillMethod::Horizontal:
            if (image.fillOrigin == 1) {
                pushRect(out, {hi.x - r.w * fill, lo.y}, hi);
            } else {
                pushRect(out, lo, {lo.x + r.w * fill, hi.y});
            }
            break;
        case FillMethod::Vertical:
            if (image.fillOrigin == 1) {
                pushRect(out, {lo.x, hi.y - r.h * fill}, hi);
            } else {
                pushRect(out, lo, {hi.x, lo.y + r.h * fill});
            }
            break;
        case FillMethod::Radial360: {
            static constexpr float kOriginAngle[4] = {-90.0f, 0.0f, 90.0f,
                                                      180.0f};  // bottom, right, top, left
            const float start = kOriginAngle[std::clamp(image.fillOrigin, 0, 3)];
            const float end = start - 360.0f * fill;  // clockwise: the angle falls
            std::vector<glm::vec2> border{squareBorder(start)};
            // Corners of the square lie at 45 + 90k degrees; take those strictly inside the sweep.
            for (float corner = std::floor((start - 45.0f) / 90.0f) * 90.0f + 45.0f; corner > end;
                 corner -= 90.0f) {
                border.push_back(squareBorder(corner));
            }
            border.push_back(squareBorder(end));
            const glm::vec2 centre = (lo + hi) * 0.5f;
            const glm::vec2 half(r.w * 0.5f, r.h * 0.5f);
            for (std::size_t i = 0; i + 1 < border.size(); ++i) {
                out.insert(out.end(), {centre, centre + border[i] * half, centre + border[i + 1] * half});
            }
            break;
        }
    }
    return out;
}

void UiBatcher::build(const std::vector<UiCommand>& commands, FontAtlas& atlas, std::vector<UiVertex>& out) {
    textComplete_ = buildOnce(commands, atlas, out);
    if (!textComplete_ && atlas.full()) {
        atlas.reset();
        textComplete_ = buildOnce(commands, atlas, out);
    }
}

bool UiBatcher::buildOnce(const std::vector<UiCommand>& commands, FontAtlas& atlas,
                          std::vector<UiVertex>& out) {
    out.clear();
    bool complete = true;
    for (const UiCommand& command : commands) {
        if (const auto* image = std::get_if<UiImage>(&command)) {
            const std::uint8_t color[4] = {unorm8(image->color.x), unorm8(image->color.y),
                                           unorm8(image->color.z), unorm8(image->color.w)};
            for (const glm::vec2& p : imageFillTriangles(*image))
                pushVertex(out, p, atlas.whitePixel(), color);
        } else if (const auto* text = std::get_if<UiText>(&command)) {
            if (text->utf8.empty() || !atlas.isOpen()) continue;
            const TextBlock block = layoutText(*text, atlas);
            complete = complete && block.complete;
            if (text->shadowColor.w > 0.0f) {
                const float d = std::max(1.0f, std::round(text->pixelSize / 16.0f));
                pushGlyphs(out, block, {d, -d}, text->shadowColor);
            }
            pushGlyphs(out, block, {0.0f, 0.0f}, text->color);
        }
    }
    // Atlas pixels to 0..1 now that the atlas size is final for this frame.
    const glm::vec2 scale(1.0f / static_cast<float>(atlas.width()),
                          1.0f / static_cast<float>(atlas.height()));
    for (UiVertex& v : out) v.uv *= scale;
    return complete;
}

}  // namespace rb
