/*
 * Turns a frame's UI commands into one vertex list and draws it with a single call. Glyph atlas
 * and sprite sheet stay bound on texture units 0 and 1, and a page number in the vertex picks
 * between them, so text and pictures can mix without splitting the draw. The atlas can change
 * while commands are batched, so batching comes before its upload. init must succeed before draw,
 * and destroy needs the same GL context current.
 */
#include "platform/render/gl/GlUiPass.h"

#include <cstddef>

#include "platform/render/gl/GlShaderSources.h"
#include "platform/render/gl/GlStream.h"

namespace rb {
namespace {
// A new texture, bound, sampled linearly and clamped at its edges.
GLuint makeTexture(const GlFunctions& gl) {
    GLuint id = 0;
    gl.GenTextures(1, &id);
    gl.BindTexture(GL_TEXTURE_2D, id);
    // The default minifying filter expects mipmaps; with only level 0 uploaded, the texture would
    // be incomplete and sample as black.
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return id;
}
}  // namespace

bool GlUiPass::init(const GlFunctions& gl, GlApi api, const FontSettings& font, const SpriteSheet* sprites,
                    std::string& error) {
    if (!atlas_.open(font, error)) return false;
    if (!program_.build(gl, api, "ui", shaders::uiVertex(), shaders::uiFragment(), error)) return false;
    screenSize_ = program_.uniform(gl, "uScreenSize");
    atlasSampler_ = program_.uniform(gl, "uAtlas");
    spriteSampler_ = program_.uniform(gl, "uSprites");
    gl.GenVertexArrays(1, &vao_);
    gl.GenBuffers(1, &buffer_);
    texture_ = makeTexture(gl);
    spriteTexture_ = makeTexture(gl);
    static const std::uint8_t kClear[4] = {0, 0, 0, 0};
    const bool haveSheet = sprites != nullptr && !sprites->image().empty();
    gl.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Lands in spriteTexture_, which makeTexture bound last. Without a sheet, one transparent
    // texel takes its place and multiplies picture colours to zero.
    gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, haveSheet ? sprites->image().width : 1,
                  haveSheet ? sprites->image().height : 1, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                  haveSheet ? sprites->image().pixels.data() : kClear);
    gl.PixelStorei(GL_UNPACK_ALIGNMENT, 4);
    gl.BindTexture(GL_TEXTURE_2D, 0);

    namespace a = shaders::attribute;
    gl.BindVertexArray(vao_);
    // VertexAttribPointer records the buffer bound at the time of the call, so this must precede
    // the pointers below.
    gl.BindBuffer(GL_ARRAY_BUFFER, buffer_);
    const GLsizei stride = sizeof(UiVertex);
    gl.EnableVertexAttribArray(a::kPosition);
    gl.VertexAttribPointer(a::kPosition, 2, GL_FLOAT, GL_FALSE, stride,
                           byteOffset(offsetof(UiVertex, position)));
    gl.EnableVertexAttribArray(a::kUv);
    gl.VertexAttribPointer(a::kUv, 2, GL_FLOAT, GL_FALSE, stride, byteOffset(offsetof(UiVertex, uv)));
    gl.EnableVertexAttribArray(a::kColor);
    // Normalised: a byte of 255 reaches the shader as 1.0.
    gl.VertexAttribPointer(a::kColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                           byteOffset(offsetof(UiVertex, color)));
    gl.EnableVertexAttribArray(a::kPage);
    // Not normalised: page 1 must arrive as 1.0 to pass the shader's 0.5 test; normalised it would
    // be 1/255 and select the atlas.
    gl.VertexAttribPointer(a::kPage, 1, GL_UNSIGNED_BYTE, GL_FALSE, stride,
                           byteOffset(offsetof(UiVertex, page)));
    gl.BindVertexArray(0);
    return true;
}

void GlUiPass::destroy(const GlFunctions& gl) {
    if (texture_ != 0) gl.DeleteTextures(1, &texture_);
    if (spriteTexture_ != 0) gl.DeleteTextures(1, &spriteTexture_);
    spriteTexture_ = 0;
    if (buffer_ != 0) gl.DeleteBuffers(1, &buffer_);
    if (vao_ != 0) gl.DeleteVertexArrays(1, &vao_);
    texture_ = buffer_ = vao_ = 0;
    program_.destroy(gl);
}

void GlUiPass::syncTexture(const GlFunctions& gl) {
    // Bound before the version check because the draw samples it even when nothing is uploaded.
    gl.BindTexture(GL_TEXTURE_2D, texture_);
    if (uploadedVersion_ == atlas_.version()) return;
    // Rows are tightly packed single bytes. With the default alignment of 4, a width of 10 would
    // be read as 12 bytes a row and skew the glyphs.
    gl.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    gl.TexImage2D(GL_TEXTURE_2D, 0, GL_R8, atlas_.width(), atlas_.height(), 0, GL_RED, GL_UNSIGNED_BYTE,
                  atlas_.pixels().data());
    gl.PixelStorei(GL_UNPACK_ALIGNMENT, 4);
    uploadedVersion_ = atlas_.version();
}

void GlUiPass::draw(const GlFunctions& gl, const std::vector<UiCommand>& commands, int widthPx, int heightPx,
                    FrameStats& stats) {
    batcher_.build(commands, atlas_, vertices_);
    if (vertices_.empty()) return;
    gl.UseProgram(program_.id());
    gl.Uniform2f(screenSize_, static_cast<float>(widthPx), static_cast<float>(heightPx));
    gl.Uniform1i(atlasSampler_, 0);
    gl.Uniform1i(spriteSampler_, 1);
    gl.ActiveTexture(GL_TEXTURE1);
    gl.BindTexture(GL_TEXTURE_2D, spriteTexture_);
    // Back to unit 0, since syncTexture binds the atlas on the active unit.
    gl.ActiveTexture(GL_TEXTURE0);
    syncTexture(gl);
    streamTriangles(gl, vao_, buffer_, vertices_, stats);
}

}  // namespace rb
