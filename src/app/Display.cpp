#include "app/Display.h"

#include <algorithm>
#include <vector>

#include "platform/render/PngWriter.h"
#include "platform/render/SpriteLibrary.h"
#include "platform/render/gl/GlRenderer.h"
#include "platform/runtime/SceneView.h"
#include "platform/scene/Engine.h"
#include "platform/scene/ProjectSettings.h"

namespace rb {

std::unique_ptr<Display> Display::open(const GlContextOptions& options, Engine& engine, std::string& error,
                                       bool* noDisplay) {
    auto context = GlContext::create(options, error, noDisplay);
    if (!context) return nullptr;
    GlRendererSettings settings;
    settings.font.path = engine.settings().fontPath;
    settings.log = &engine.log();
    std::string spriteError;
    settings.sprites = engine.sprites().sheet(spriteError);
    // Without a sprite sheet the reason is logged and init() still goes ahead with a null one.
    if (!settings.sprites) engine.log().write(spriteError);
    auto renderer = std::make_unique<GlRenderer>(settings);
    if (!renderer->init(*context, error)) return nullptr;
    std::unique_ptr<Display> d(new Display());
    d->context_ = std::move(context);
    d->renderer_ = std::move(renderer);
    // Comes last, so a failed open leaves the engine's screen size as it was.
    engine.setScreenSize(d->context_->drawableSize());
    return d;
}

std::unique_ptr<Display> Display::openOffscreen(Engine& engine, std::string& error) {
    GlContextOptions o;
    o.surface = SurfaceKind::Offscreen;
    // Screenshots are for people: smooth edges, as the window draws them. Past kMsaaPixels the samples
    // alone would take 32 bytes a pixel (2 GiB at 8192 x 8192), and pixels that small hide the steps.
    const auto pixels = static_cast<long long>(engine.screenSize().x) * engine.screenSize().y;
    o.msaaSamples = pixels <= kMsaaPixels ? 4 : 0;
    o.width = engine.screenSize().x;
    o.height = engine.screenSize().y;
    o.vsync = VSync::Off;
    o.resizable = false;
    return open(o, engine, error);
}

Display::~Display() {
    detach();
    renderer_.reset();  // GL objects go while the context lives
    context_.reset();
}

void Display::attach(Engine& engine) {
    detach();
    attached_ = &engine;
    engine.setRenderer(renderer_.get());
}

void Display::detach() {
    // If another renderer has since been set on the engine, it stays in place.
    if (attached_ && attached_->renderer() == renderer_.get()) attached_->setRenderer(nullptr);
    attached_ = nullptr;
}

void Display::beginFrame(Engine& engine) {
    context_->makeCurrent();
    const glm::ivec2 size = context_->drawableSize();
    if (screenSize_ == ScreenSize::Kept) {
        // The frame keeps its size, and the picture is scaled to the window's.
        renderer_->setSurfaceSize(size);
        return;
    }
    // Undoes the surface size that an earlier Kept frame may have set.
    renderer_->setSurfaceSize({0, 0});
    if (size != engine.screenSize()) engine.setScreenSize(size);
}

void Display::present() {
    context_->swap();
}

bool Display::saveLastFrame(const std::string& file, std::string& error) {
    // Read a band of rows at a time as the PNG takes them: a large picture never has a copy of its own.
    const glm::ivec2 size = renderer_->pictureSize();
    const std::size_t stride = static_cast<std::size_t>(std::max(size.x, 0)) * 4u;
    std::vector<std::uint8_t> band;
    int bandTop = 0, bandRows = 0;
    const PngRows rows = [&](int y) -> const std::uint8_t* {
        if (y >= bandTop + bandRows) {
            bandTop = y;
            bandRows = std::min(kScreenshotBandRows, size.y - y);
            band.resize(static_cast<std::size_t>(bandRows) * stride);
            if (!renderer_->readRows(bandTop, bandRows, band.data())) return nullptr;
        }
        return band.data() + static_cast<std::size_t>(y - bandTop) * stride;
    };
    return writePng(size.x, size.y, rows, file, error);
}

void Display::render(Engine& engine) {
    beginFrame(engine);
    SceneView::build(engine, frame_);
    renderer_->draw(frame_, engine.screenSize().x, engine.screenSize().y);
}

void Display::drawAndWait(Engine& engine) {
    render(engine);
    renderer_->finish();
}

bool Display::screenshot(Engine& engine, const std::string& file, std::string& error) {
    render(engine);
    const bool written = saveLastFrame(file, error);
    context_->swap();
    return written;
}

}  // namespace rb
