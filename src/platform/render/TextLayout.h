#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "platform/render/FontAtlas.h"
#include "platform/render/RenderFrame.h"

namespace rb {

// One glyph on screen: a rectangle in pixels (origin bottom-left, y up) and its atlas rectangle in atlas
// pixels, top row first (atlasMin is the glyph bitmap's top-left).
struct GlyphQuad {
    glm::vec2 screenMin{0.0f};
    glm::vec2 screenMax{0.0f};
    glm::vec2 atlasMin{0.0f};
    glm::vec2 atlasMax{0.0f};
};

struct TextBlock {
    std::vector<GlyphQuad> quads;
    glm::vec2 size{0.0f};  // width of the widest line, height of all lines
    bool complete = true;  // false when the atlas ran out of room for some glyph
};

// Lays a label out inside its rectangle: lines split at '\n', aligned as asked, pen positions on whole
// pixels so glyphs land 1:1 on the screen. With `wrap`, lines wider than the rectangle break between
// words or CJK characters (never before closing punctuation); with `clip`, glyphs are cut to the
// rectangle.
TextBlock layoutText(const UiText& text, FontAtlas& atlas);

}  // namespace rb
