#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/render/FontAtlas.h"
#include "platform/render/Renderer.h"
#include "platform/render/UiBatcher.h"
#include "platform/render/gl/GlFunctions.h"
#include "platform/render/gl/GlProgram.h"

namespace rb {

// The UI over the 3D view in one blended draw: images and text share the glyph atlas texture, which is
// re-uploaded whenever new glyphs were rasterised.
class GlUiPass {
  public:
    bool init(const GlFunctions& gl, GlApi api, const FontSettings& font, std::string& error);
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
    GLuint vao_ = 0;
    GLuint buffer_ = 0;
    GLuint texture_ = 0;
    std::uint64_t uploadedVersion_ = ~std::uint64_t{0};
    FontAtlas atlas_;
    UiBatcher batcher_;
    std::vector<UiVertex> vertices_;
};

}  // namespace rb
