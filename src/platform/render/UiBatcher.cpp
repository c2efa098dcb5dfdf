/*
 * Turns the frame's UI commands into one vertex list, in command order, so later commands come
 * after earlier ones. Images become filled shapes or sprite pieces, and labels are laid out once
 * and pushed several times for shadow, outline and fill. Each vertex carries a page that tells
 * whether its coordinates belong to the glyph atlas or the sprite sheet. Glyph coordinates stay in
 * atlas pixels until the end of a pass, because laying out text can still change the atlas. A pass
 * that runs out of atlas room is repeated once after a reset.
 */
#include "platform/render/UiBatcher.h"

#include <algorithm>
#include <cmath>

#include "platform/render/ColorBytes.h"
#include "platform/render/TextLayout.h"

namespace rb {
namespace {

// Point on the border of the square [-1, 1]^2 in the direction of `degrees`.
glm::vec2 squareBorder(float degrees) {
    // Stretches the unit direction until its larger component is 1: 30 degrees gives (0.866, 0.5),
    // t = 1.155 and the point (1, 0.577). The larger component is at least about 0.707, so the
    // division is never by zero.
    const float a = glm::radians(degrees);
    const glm::vec2 d(std::cos(a), std::sin(a));
    const float t = 1.0f / std::max(std::fabs(d.x), std::fabs(d.y));
    return d * t;
}

// Two triangles that share the diagonal from lo to hi.
void pushRect(std::vector<glm::vec2>& out, glm::vec2 lo, glm::vec2 hi) {
    out.insert(out.end(), {lo, {hi.x, lo.y}, hi, lo, hi, {lo.x, hi.y}});
}

// `color` must point to four bytes. With the default page, `uv` is in atlas pixels and buildOnce()
// scales it later.
void pushVertex(std::vector<UiVertex>& out, glm::vec2 position, glm::vec2 uv, const std::uint8_t* color,
                UiPage page = UiPage::Glyphs) {
    UiVertex v;
    v.position = position;
    v.uv = uv;
    std::copy_n(color, 4, v.color);
    v.page = page;
    out.push_back(v);
}

// A screen rectangle that samples a texture rectangle linearly; uvAtLo is the texture point at the
// rectangle's bottom-left corner, uvAtHi at its top-right.
struct MappedQuad {
    glm::vec2 lo, hi;
    glm::vec2 uvAtLo, uvAtHi;
    // The floor on the size avoids dividing by zero for a flat rectangle. Each axis is mapped on
    // its own, so v may fall as y rises.
    glm::vec2 uvAt(glm::vec2 p) const {
        const glm::vec2 t = (p - lo) / glm::max(hi - lo, glm::vec2(1e-6f));
        return uvAtLo + (uvAtHi - uvAtLo) * t;
    }
};

// Cuts the quad to the clip rectangle and looks the texture up again at the new corners, so the
// picture is cropped, not squeezed: a quad from x = 0 to 100 with u from 0 to 1, clipped at 40,
// ends at u = 0.4. Nothing is pushed when no area is left.
void pushQuad(std::vector<ImageCorner>& out, const MappedQuad& q, glm::vec2 clipLo, glm::vec2 clipHi) {
    const glm::vec2 lo = glm::max(q.lo, clipLo);
    const glm::vec2 hi = glm::min(q.hi, clipHi);
    if (lo.x >= hi.x || lo.y >= hi.y) return;
    const glm::vec2 c[4] = {lo, {hi.x, lo.y}, hi, {lo.x, hi.y}};
    for (int i : {0, 1, 2, 0, 2, 3}) out.push_back({c[i], q.uvAt(c[i])});
}

// The whole picture over `rect`, as one quad or nine.
std::vector<MappedQuad> pictureQuads(glm::vec2 lo, glm::vec2 hi, const UiSprite& s, ImageType type) {
    // The sprite's uv is read as left, top, right, bottom, so the screen's bottom edge takes w and
    // its top edge y.
    const glm::vec2 uvBottomLeft(s.uv.x, s.uv.w);
    const glm::vec2 uvTopRight(s.uv.z, s.uv.y);
    if (type == ImageType::Simple || (s.border == glm::vec4(0.0f)))
        return {{lo, hi, uvBottomLeft, uvTopRight}};
    // Border widths on the screen, shrunk together when the rectangle is smaller than both borders.
    const glm::vec2 size = hi - lo;
    glm::vec4 b = s.border * s.borderScale;  // left, bottom, right, top
    // Left and right shrink by one factor, bottom and top by another. Borders of 20 and 20 in a
    // width of 30 give kx = 0.75, so both become 15 and the middle column vanishes.
    const float kx = b.x + b.z > size.x ? size.x / (b.x + b.z) : 1.0f;
    const float ky = b.y + b.w > size.y ? size.y / (b.y + b.w) : 1.0f;
    b = glm::vec4(b.x * kx, b.y * ky, b.z * kx, b.w * ky);
    // Signed: where v falls going up the screen, y is negative, and adding the bottom border below
    // still steps inwards. The texture cuts use the unscaled border, so a shrunk border still
    // shows its whole part of the picture.
    const glm::vec2 uvPerPx = (uvTopRight - uvBottomLeft) / s.sizePx;
    const float xs[4] = {lo.x, lo.x + b.x, hi.x - b.z, hi.x};
    const float ys[4] = {lo.y, lo.y + b.y, hi.y - b.w, hi.y};
    const float us[4] = {uvBottomLeft.x, uvBottomLeft.x + s.border.x * uvPerPx.x,
                         uvTopRight.x - s.border.z * uvPerPx.x, uvTopRight.x};
    const float vs[4] = {uvBottomLeft.y, uvBottomLeft.y + s.border.y * uvPerPx.y,
                         uvTopRight.y - s.border.w * uvPerPx.y, uvTopRight.y};
    std::vector<MappedQuad> out;
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            // Skips cells without area, such as the column of a zero border or a middle squeezed
            // out by the borders.
            if (xs[col + 1] <= xs[col] || ys[row + 1] <= ys[row]) continue;
            out.push_back({{xs[col], ys[row]},
                           {xs[col + 1], ys[row + 1]},
                           {us[col], vs[row]},
                           {us[col + 1], vs[row + 1]}});
        }
    }
    return out;
}

// Pushes the whole block in one colour, moved by `offset`, so shadow, outline and fill reuse a
// single layout.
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

// Covers the filled part of the rectangle with triangles, positions only. The amount is clamped to
// 0..1, and an empty fill or rectangle gives no triangles. For the straight fills, origin 1 grows
// from the right or top edge and any other value from the left or bottom.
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
            // The outline runs from the start angle through the passed corners to the end angle. A
            // quarter fill from the top has start 90 and end 0, so only the corner at 45 is added:
            // (0, 1), (1, 1), (1, 0), which makes two triangles over the top right quarter.
            std::vector<glm::vec2> border{squareBorder(start)};
            // Corners of the square lie at 45 + 90k degrees; take those strictly inside the sweep.
            for (float corner = std::floor((start - 45.0f) / 90.0f) * 90.0f + 45.0f; corner > end;
                 corner -= 90.0f) {
                border.push_back(squareBorder(corner));
            }
            border.push_back(squareBorder(end));
            const glm::vec2 centre = (lo + hi) * 0.5f;
            const glm::vec2 half(r.w * 0.5f, r.h * 0.5f);
            // A fan around the centre. Scaling by `half` stretches the square to the rectangle, so
            // the angles are those of the square, not of the shape on screen.
            for (std::size_t i = 0; i + 1 < border.size(); ++i) {
                out.insert(out.end(), {centre, centre + border[i] * half, centre + border[i + 1] * half});
            }
            break;
        }
    }
    return out;
}

// The textured counterpart of imageFillTriangles(): the same filled area, with a sheet coordinate
// at each corner. An image without a sprite gives nothing.
std::vector<ImageCorner> spriteTriangles(const UiImage& image) {
    std::vector<ImageCorner> out;
    if (!image.sprite) return out;
    const float fill = std::clamp(image.fillAmount, 0.0f, 1.0f);
    const UiRect& r = image.rect;
    if (fill <= 0.0f || r.w <= 0.0f || r.h <= 0.0f) return out;
    glm::vec2 lo(r.x, r.y), hi(r.x + r.w, r.y + r.h);
    const bool sliced = image.type == ImageType::Sliced;
    // A radial fill ignores slicing: the picture is stretched over the full rectangle and sampled
    // at the fan's corners.
    if (image.fillMethod == FillMethod::Radial360) {
        const MappedQuad whole = pictureQuads(lo, hi, *image.sprite, ImageType::Simple).front();
        for (const glm::vec2& p : imageFillTriangles(image)) out.push_back({p, whole.uvAt(p)});
        return out;
    }
    // The part of the rectangle that is filled.
    glm::vec2 fillLo = lo, fillHi = hi;
    const bool horizontal = image.fillMethod == FillMethod::Horizontal;
    const float extent = horizontal ? r.w * fill : r.h * fill;
    const int axis = horizontal ? 0 : 1;
    // Moves one edge along the fill axis: a bar from x = 10 to 110 at 0.25 keeps 10 to 35, or 85
    // to 110 with origin 1.
    if (image.fillOrigin == 1) {
        fillLo[axis] = hi[axis] - extent;
    } else {
        fillHi[axis] = lo[axis] + extent;
    }
    if (sliced) {
        // A sliced bar keeps its rounded ends: the picture is laid out over the filled part only.
        lo = fillLo;
        hi = fillHi;
    }
    // A simple picture is laid over the full rectangle and cropped here, so a growing bar uncovers
    // it.
    for (const MappedQuad& q : pictureQuads(lo, hi, *image.sprite, image.type))
        pushQuad(out, q, fillLo, fillHi);
    return out;
}

void UiBatcher::build(const std::vector<UiCommand>& commands, FontAtlas& atlas, std::vector<UiVertex>& out) {
    textComplete_ = buildOnce(commands, atlas, out);
    // After a reset the coordinates from the first pass no longer hold, so everything is rebuilt,
    // not just the missing glyphs. There is one retry: labels that overfill even an emptied atlas
    // leave textComplete_ false.
    if (!textComplete_ && atlas.full()) {
        atlas.reset();
        textComplete_ = buildOnce(commands, atlas, out);
    }
}

// One full pass over the commands. Returns false when some label lacked a glyph; the rest is still
// built.
bool UiBatcher::buildOnce(const std::vector<UiCommand>& commands, FontAtlas& atlas,
                          std::vector<UiVertex>& out) {
    out.clear();
    bool complete = true;
    for (const UiCommand& command : commands) {
        if (const auto* image = std::get_if<UiImage>(&command)) {
            const std::uint8_t color[4] = {unorm8(image->color.x), unorm8(image->color.y),
                                           unorm8(image->color.z), unorm8(image->color.w)};
            if (image->sprite) {
                for (const ImageCorner& c : spriteTriangles(*image))
                    pushVertex(out, c.position, c.uv, color, UiPage::Sprites);
            } else {
                // A plain image samples the atlas's white pixel on the glyph page, so its
                // coordinate is scaled with the glyphs' at the end.
                for (const glm::vec2& p : imageFillTriangles(*image))
                    pushVertex(out, p, atlas.whitePixel(), color);
            }
        } else if (const auto* text = std::get_if<UiText>(&command)) {
            if (text->utf8.empty() || !atlas.isOpen()) continue;
            const TextBlock block = layoutText(*text, atlas);
            complete = complete && block.complete;
            if (text->shadowColor.w > 0.0f) {
                // A sixteenth of the text size, at least one pixel: 48 px text gets 3. Whole
                // pixels keep the glyphs aligned, and with y up, (d, -d) falls to the lower right.
                const float d = std::max(1.0f, std::round(text->pixelSize / 16.0f));
                pushGlyphs(out, block, {d, -d}, text->shadowColor);
            }
            if (text->outlineColor.w > 0.0f && text->outlineWidth > 0.0f) {
                // Eight copies around the label: a ring that reads as a stroke at UI sizes.
                const float w = std::max(1.0f, std::round(text->outlineWidth));
                // Brings the diagonal copies to about the same distance as the straight ones: for
                // w = 3 it is 2, not 3.
                const float diag = std::round(w * 0.7071f);
                const glm::vec2 ring[8] = {{w, 0},       {-w, 0},       {0, w},        {0, -w},
                                           {diag, diag}, {-diag, diag}, {diag, -diag}, {-diag, -diag}};
                for (const glm::vec2& o : ring) pushGlyphs(out, block, o, text->outlineColor);
            }
            // Pushed last, so the fill follows its own shadow and outline in the list.
            pushGlyphs(out, block, {0.0f, 0.0f}, text->color);
        }
    }
    // Atlas pixels to 0..1 now that the atlas size is final for this frame.
    const glm::vec2 scale(1.0f / static_cast<float>(atlas.width()),
                          1.0f / static_cast<float>(atlas.height()));
    for (UiVertex& v : out) {
        // Sprite corners keep the coordinates they got from the sprite's uv; the atlas size has no
        // bearing on them.
        if (v.page == UiPage::Glyphs) v.uv *= scale;
    }
    return complete;
}

}  // namespace rb
