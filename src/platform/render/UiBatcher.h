#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/FontAtlas.h"
#include "platform/render/RenderFrame.h"

namespace rb {

// Which texture a UI corner samples: the glyph atlas (coverage in its one channel, times the colour) or
// the sprite sheet (RGBA, times the colour).
enum class UiPage : std::uint8_t { Glyphs = 0, Sprites = 1 };

// A UI corner: screen pixels (origin bottom-left), texture coordinates 0..1, colour bytes, page.
struct UiVertex {
    glm::vec2 position{0.0f};
    glm::vec2 uv{0.0f};
    std::uint8_t color[4] = {0, 0, 0, 0};
    UiPage page = UiPage::Glyphs;
    std::uint8_t padding[3] = {0, 0, 0};
};
static_assert(sizeof(UiVertex) == 24, "vertex layout is shared with the shaders");

// The filled part of an image as triangles (three corners each), in screen pixels. Radial fills sweep
// by angle from the centre, like a clock hand, so 0.25 and 0.5 cover exactly a quarter and a half.
std::vector<glm::vec2> imageFillTriangles(const UiImage& image);

// A corner of an image's triangles: where it lies and where it samples its picture.
struct ImageCorner {
    glm::vec2 position{0.0f};
    glm::vec2 uv{0.0f};
};
// An image with a picture as triangles, fill and nine-slicing applied (see UiImage).
std::vector<ImageCorner> spriteTriangles(const UiImage& image);

// Turns the UI commands into one triangle list in draw order: pictures sample the sprite sheet, plain
// rectangles the glyph atlas's white block, text the glyphs; the shader picks the texture per corner,
// so the whole UI is one draw call. When the glyphs of one frame overflow the atlas, the atlas is emptied
// and the frame laid out again once; what still does not fit is left out.
class UiBatcher {
  public:
    void build(const std::vector<UiCommand>& commands, FontAtlas& atlas, std::vector<UiVertex>& out);
    // False when the last build had to leave glyphs out.
    bool textComplete() const { return textComplete_; }

  private:
    bool buildOnce(const std::vector<UiCommand>& commands, FontAtlas& atlas, std::vector<UiVertex>& out);
    bool textComplete_ = true;
};

}  // namespace rb
