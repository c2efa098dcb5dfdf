/*
 * Draws a frame by running the passes in a fixed order: opaque meshes and backdrop, then blended
 * ribbons and particles, then the UI on top. init() must succeed before drawing or reading pixels.
 * draw() targets the surface, or the scaler's target when the sizes differ, while prepare() sends
 * the same drawFrame() to the warm-up target so that its work is done ahead. Depth, blend and
 * culling state is shared by the passes, so each step relies on what was set before it. Problems
 * gather in a list until takeProblems() collects them.
 */
#include "platform/render/gl/GlRenderer.h"

#include <algorithm>
#include <cassert>

#include "platform/log/Log.h"
#include "platform/render/CameraMatrices.h"
#include "platform/render/sdl/GlContext.h"

namespace rb {

// The cache reads the stored settings, because the parameter has been moved from by then.
GlRenderer::GlRenderer(GlRendererSettings settings)
    : settings_(std::move(settings)), cache_(settings_.piecePool) {}

GlRenderer::~GlRenderer() {
    if (ready_) release();
}

// Also runs when init() fails part way, so each pass's destroy() has to cope with a pass that was
// not initialised.
void GlRenderer::release() {
    warmUp_.destroy(gl_);
    scaler_.destroy(gl_);
    ui_.destroy(gl_);
    particles_.destroy(gl_);
    ribbons_.destroy(gl_);
    meshes_.destroy(gl_, cache_);
    environment_.destroy(gl_);
}

bool GlRenderer::init(GlContext& context, std::string& error) {
    assert(!ready_ && "GlRenderer::init called twice");
    context.makeCurrent();
    if (!gl_.load(context, error)) return false;
    const GlApi api = context.api();
    pipelined_ = settings_.pacing == FramePacing::Pipelined ||
                 (settings_.pacing == FramePacing::Auto && softwareRasteriser(context.description()));
    if (!environment_.init(gl_, api, error) || !meshes_.init(gl_, api, cache_, error) ||
        !particles_.init(gl_, api, error) || !ribbons_.init(gl_, api, error) ||
        !ui_.init(gl_, api, settings_.font, settings_.sprites.get(), error) ||
        !scaler_.init(gl_, api, context.msaaSamples(), error)) {
        // `ready_` is still false here, so the destructor will not release the passes a second
        // time.
        release();
        return false;
    }
    warmUp_.init(gl_, context.msaaSamples());
    ready_ = true;
    return true;
}

void GlRenderer::draw(const RenderFrame& frame, int widthPx, int heightPx) {
    assert(ready_ && "GlRenderer::draw before a successful init");
    assert(widthPx > 0 && heightPx > 0 && "viewport size must be positive");
    stats_ = FrameStats{};
    width_ = widthPx;
    height_ = heightPx;
    // Scaling is used only with a known surface size that differs from the requested one. With a
    // surface of 1920x1080 and a request for 1280x720, the frame is drawn small and then presented
    // at full size. If the scaler cannot begin, drawing goes straight to the surface.
    const bool scaled = surface_.x > 0 && surface_.y > 0 && surface_ != glm::ivec2(widthPx, heightPx) &&
                        beginScaled(widthPx, heightPx);
    drawFrame(frame, widthPx, heightPx);
    if (scaled) {
        scaler_.present(gl_, surface_);
        // The read functions take their size from here, so it must match what was presented.
        width_ = surface_.x;
        height_ = surface_.y;
    }
    gl_.UseProgram(0);
}

void GlRenderer::prepare(const RenderFrame& frame, int widthPx, int heightPx) {
    assert(ready_ && "GlRenderer::prepare before a successful init");
    std::string error;
    if (!warmUp_.bind(gl_, error)) {
        if (!warmUpFailed_) report(error + "; a new scene's first frame readies what it draws");
        warmUpFailed_ = true;
        return;
    }
    // The warm-up draw counts into the same stats; putting the old ones back keeps it out of the
    // last frame's figures.
    const FrameStats kept = stats_;
    drawFrame(frame, widthPx, heightPx);
    gl_.BindFramebuffer(GL_FRAMEBUFFER, 0);
    gl_.UseProgram(0);
    stats_ = kept;
}

void GlRenderer::drawFrame(const RenderFrame& frame, int widthPx, int heightPx) {
    GlMeshPass::release(gl_, cache_.collectExpired());

    const CameraMatrices camera =
        CameraMatrices::from(frame.camera, static_cast<float>(widthPx) / static_cast<float>(heightPx));

    gl_.Viewport(0, 0, widthPx, heightPx);
    // glClear obeys the depth mask: with writes off, the old depth values would stay.
    gl_.DepthMask(GL_TRUE);
    gl_.ClearColor(frame.env.fogColor.x, frame.env.fogColor.y, frame.env.fogColor.z, 1.0f);
    gl_.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    // Opaque surfaces: nearest first on a GPU, so that what is hidden is rejected by the depth test
    // before it is shaded (the meshes, then the ground they stand on, then the sky where nothing was
    // drawn); pipelined on a software rasteriser (see FramePacing).
    gl_.Disable(GL_BLEND);
    gl_.Enable(GL_DEPTH_TEST);
    pacing_.beginFrame(pipelined_);
    if (pacing_.pipelined()) {
        drawBackdrop(frame, camera);
        pacing_.handOver(gl_, stats_);
        drawMeshes(frame, camera);
        pacing_.handOver(gl_, stats_);
    } else {
        drawMeshes(frame, camera);
        drawBackdrop(frame, camera);
    }

    gl_.Disable(GL_CULL_FACE);
    // Blended surfaces are still hidden by opaque ones, but do not hide each other through the
    // depth buffer.
    gl_.DepthMask(GL_FALSE);
    gl_.Enable(GL_BLEND);
    ribbons_.draw(gl_, frame, camera, stats_);
    // Alpha has its own factors so that coverage adds up: 0.5 drawn over 1 gives 0.5 + 1 * 0.5 =
    // 1, where the colour factors would give 0.75. The UI draws with this blend function too.
    gl_.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    particles_.draw(gl_, frame, camera, stats_);

    gl_.Disable(GL_DEPTH_TEST);
    ui_.draw(gl_, frame.ui, widthPx, heightPx, stats_);
    // Reported only when text goes from complete to incomplete, so an atlas that stays full does
    // not add a problem every frame.
    if (!ui_.textComplete() && textWasComplete_) {
        report("the glyph atlas is full: some text of this frame was left out");
    }
    textWasComplete_ = ui_.textComplete();

    gl_.Disable(GL_BLEND);
    gl_.DepthMask(GL_TRUE);
}

void GlRenderer::drawMeshes(const RenderFrame& frame, const CameraMatrices& camera) {
    // Our left-handed world reaches the screen mirrored (see CameraMatrices): outward faces are clockwise.
    gl_.DepthFunc(GL_LESS);
    gl_.DepthMask(GL_TRUE);
    gl_.Enable(GL_CULL_FACE);
    gl_.FrontFace(GL_CW);
    gl_.CullFace(GL_BACK);
    std::vector<std::string> meshErrors;
    meshes_.draw(gl_, frame, camera, cache_, pacing_, stats_, meshErrors);
    for (const std::string& e : meshErrors) report("mesh not drawn: " + e);
}

// Sets all the state it needs, as it may run before or after drawMeshes().
void GlRenderer::drawBackdrop(const RenderFrame& frame, const CameraMatrices& camera) {
    gl_.DepthFunc(GL_LESS);
    gl_.DepthMask(GL_TRUE);
    gl_.Enable(GL_CULL_FACE);
    gl_.FrontFace(GL_CW);
    gl_.CullFace(GL_BACK);
    const int before = stats_.triangles;
    environment_.drawGround(gl_, frame.camera, camera, frame.env, stats_);

    // The sky lies on the far plane: it shows only where the depth buffer still holds its clear value.
    gl_.Disable(GL_CULL_FACE);
    gl_.DepthMask(GL_FALSE);
    // The sky's depth equals the cleared value, so GL_LESS would reject it everywhere.
    gl_.DepthFunc(GL_LEQUAL);
    environment_.drawSky(gl_, camera, frame.env, stats_);
    gl_.DepthFunc(GL_LESS);
    // Pacing gets only the triangles added here: a count going from 5000 to 5012 reports 12.
    pacing_.sent(gl_, static_cast<std::size_t>(stats_.triangles - before), stats_);
}

// Tried again for each scaled frame, but a failure is reported only the first time.
bool GlRenderer::beginScaled(int widthPx, int heightPx) {
    std::string error;
    if (scaler_.begin(gl_, {widthPx, heightPx}, error)) return true;
    if (!scaledFailed_) report(error + "; the frame is drawn on the surface as it is");
    scaledFailed_ = true;
    return false;
}

RgbaImage GlRenderer::readPixels() const {
    assert(ready_ && "GlRenderer::readPixels before a successful init");
    RgbaImage image;
    if (width_ <= 0 || height_ <= 0) return image;
    image.width = width_;
    image.height = height_;
    image.pixels.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4u, 0);
    readRows(0, height_, image.pixels.data());
    return image;
}

// `top` counts from the image's upper edge, and `out` must hold width * count * 4 bytes. Returns
// false, with `out` untouched, when the rows do not all lie inside the last frame.
bool GlRenderer::readRows(int top, int count, std::uint8_t* out) const {
    assert(ready_ && "GlRenderer::readRows before a successful init");
    if (width_ <= 0 || top < 0 || count <= 0 || count > height_ - top) return false;
    gl_.PixelStorei(GL_PACK_ALIGNMENT, 1);
    // GL counts rows from the bottom: for height 100, top 10 and count 20, reading starts at row
    // 70 and covers 70 to 89.
    gl_.ReadPixels(0, height_ - top - count, width_, count, GL_RGBA, GL_UNSIGNED_BYTE, out);
    // GL's rows come bottom first: turned over in place (a second copy would double a large frame's cost).
    const std::size_t row = static_cast<std::size_t>(width_) * 4u;
    const auto rows = static_cast<std::size_t>(count);
    // With an odd count the middle row stays put: of 5 rows, 0 swaps with 4 and 1 with 3.
    for (std::size_t y = 0; y < rows / 2; ++y) {
        std::swap_ranges(out + y * row, out + y * row + row, out + (rows - 1 - y) * row);
    }
    // The frame is opaque whatever the surface keeps in its alpha channel.
    for (std::size_t i = 3; i < rows * row; i += 4) out[i] = 255;
    return true;
}

std::vector<std::string> GlRenderer::takeProblems() {
    std::vector<std::string> out;
    // The swap empties the list, so each problem is handed over once.
    out.swap(problems_);
    return out;
}

std::string GlRenderer::takeGlError() {
    std::string out;
    int guard = 0;  // a lost context may report errors forever
    // GL can hold several error flags and returns one per call, so they are read until none is
    // left, 16 at most.
    for (GLenum e = gl_.GetError(); e != GL_NO_ERROR && guard < 16; e = gl_.GetError(), ++guard) {
        out += (out.empty() ? "GL error 0x" : ", 0x");
        static const char* kHex = "0123456789abcdef";
        // Four hex digits, highest first: 0x0502 is written as 0502.
        for (int shift = 12; shift >= 0; shift -= 4) out += kHex[(e >> shift) & 0xF];
    }
    return out;
}

void GlRenderer::finish() {
    gl_.Finish();
}

void GlRenderer::report(const std::string& problem) {
    problems_.push_back(problem);
    if (settings_.log != nullptr) settings_.log->write("render: " + problem);
}

}  // namespace rb
