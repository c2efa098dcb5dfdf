#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/render/FontAtlas.h"
#include "platform/render/Renderer.h"
#include "platform/render/SpriteSheet.h"
#include "platform/render/UiBatcher.h"
#include "platform/render/gl/GlFunctions.h"
#include "platform/render/gl/GlProgram.h"

namespace rb {

// The UI over the 3D view in one blended draw: text and plain rectangles sample the glyph atlas texture
// (re-uploaded whenever new glyphs were rasterised), pictures the sprite sheet texture (uploaded once).
class GlUiPass {
  public:
    // `sprites` may be null: pictures then sample an empty texture and show nothing.
    bool init(const GlFunctions& gl, GlApi api, const FontSettings& font, const SpriteSheet* sprites,
              std::string& error);
    void destroy(const GlFunctions& gl);
    void draw(const GlFunctions& gl, const std::vector<UiCommand>& commands, int widthPx, int heightPx,
              FrameStats& stats);

    bool textComplete() const { return batcher_.textComplete(); }
    const FontAtlas& atlas() const { return atlas_; }

  private:
    void syncTexture(const GlFunctions& gl);

    GlProgram program_;
    GLint screenSize_ = -1;
    GLint atlasSampler_ = -1;
    GLint spriteSampler_ = -1;
    GLuint vao_ = 0;
    GLuint buffer_ = 0;
    GLuint texture_ = 0;
    GLuint spriteTexture_ = 0;
    std::uint64_t uploadedVersion_ = ~std::uint64_t{0};
    FontAtlas atlas_;
    UiBatcher batcher_;
    std::vector<UiVertex> vertices_;
};

}  // namespace rb
