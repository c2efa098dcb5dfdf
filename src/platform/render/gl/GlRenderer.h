#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/render/CameraMatrices.h"
#include "platform/render/FontAtlas.h"
#include "platform/render/MeshCache.h"
#include "platform/render/Renderer.h"
#include "platform/render/gl/GlEnvironmentPass.h"
#include "platform/render/gl/GlFramePacing.h"
#include "platform/render/gl/GlFrameScaler.h"
#include "platform/render/gl/GlFunctions.h"
#include "platform/render/gl/GlMeshPass.h"
#include "platform/render/gl/GlParticlePass.h"
#include "platform/render/gl/GlRibbonPass.h"
#include "platform/render/gl/GlUiPass.h"
#include "platform/render/gl/GlWarmUpTarget.h"

namespace rb {

class Log;

struct GlRendererSettings {
    FontSettings font;
    std::shared_ptr<const SpriteSheet> sprites;  // the UI pictures; null draws them as nothing
    Log* log = nullptr;  // receives data problems (malformed meshes, text that did not fit the atlas)
    PiecePoolSettings piecePool;  // first sizes of the shared buffers of sliced pieces
    FramePacing pacing = FramePacing::Auto;
};

// The OpenGL 3.3 core / OpenGL ES 3.0 renderer. A frame is drawn as: opaque meshes (batched), ground,
// sky, ribbons, particles, UI — about a dozen draw calls for a level (on a software rasteriser the ground and
// sky come first: FramePacing). Destroy it while its GlContext lives.
class GlRenderer final : public Renderer {
  public:
    explicit GlRenderer(GlRendererSettings settings = {});
    ~GlRenderer() override;
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    bool init(GlContext& context, std::string& error) override;
    void draw(const RenderFrame& frame, int widthPx, int heightPx) override;
    // Draws the frame into a small target of its own (GlWarmUpTarget).
    void prepare(const RenderFrame& frame, int widthPx, int heightPx) override;
    void setSurfaceSize(glm::ivec2 surfacePx) override { surface_ = surfacePx; }
    FrameStats lastFrameStats() const override { return stats_; }
    RgbaImage readPixels() const override;
    glm::ivec2 pictureSize() const override { return {width_, height_}; }
    bool readRows(int top, int count, std::uint8_t* out) const override;

    // How many MeshData the renderer still holds derived data for.
    std::size_t cachedMeshCount() const { return cache_.size(); }
    // Messages about bad data since the last call (also sent to the log, if one was given).
    std::vector<std::string> takeProblems();
    // The GL error state, cleared: "" when no GL call failed since the last call.
    std::string takeGlError();
    void finish() override;
    // The entry points every pass calls, loaded by init(): a caller may wrap some to watch the calls.
    GlFunctions& functions() { return gl_; }

  private:
    void report(const std::string& problem);
    void release();
    // Points the frame at the scaler's picture; false (reported once) when the driver refuses it.
    bool beginScaled(int widthPx, int heightPx);
    // The frame into whatever framebuffer is bound.
    void drawFrame(const RenderFrame& frame, int widthPx, int heightPx);
    void drawMeshes(const RenderFrame& frame, const CameraMatrices& camera);
    // The ground and the sky.
    void drawBackdrop(const RenderFrame& frame, const CameraMatrices& camera);

    GlRendererSettings settings_;
    GlFunctions gl_;
    bool ready_ = false;
    GlEnvironmentPass environment_;
    GlMeshPass meshes_;
    GlParticlePass particles_;
    GlRibbonPass ribbons_;
    GlUiPass ui_;
    GlFrameScaler scaler_;
    GlFramePacing pacing_;
    GlWarmUpTarget warmUp_;
    bool warmUpFailed_ = false;
    bool pipelined_ = false;  // the pacing FramePacing::Auto resolved to
    glm::ivec2 surface_{0};   // the surface's size when frames are shown scaled; {0, 0}: they are not
    bool scaledFailed_ = false;
    MeshCache cache_;
    FrameStats stats_;
    int width_ = 0;
    int height_ = 0;
    bool textWasComplete_ = true;
    std::vector<std::string> problems_;
};

}  // namespace rb
