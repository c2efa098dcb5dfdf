#include "app/Display.h"

#include "platform/render/PngWriter.h"
#include "platform/render/SceneView.h"
#include "platform/scene/Engine.h"

namespace rb {

std::unique_ptr<Display> Display::open(const GlContextOptions& options, Engine& engine, std::string& error) {
    auto context = GlContext::create(options, error);
    if (!context) return nullptr;
    GlRendererSettings settings;
    settings.font.path = engine.settings().fontPath;
    settings.log = &engine.log();
    auto renderer = std::make_unique<GlRenderer>(settings);
    if (!renderer->init(*context, error)) return nullptr;
    std::unique_ptr<Display> d(new Display());
    d->context_ = std::move(context);
    d->renderer_ = std::move(renderer);
    engine.setScreenSize(d->context_->drawableSize());
    return d;
}

Display::~Display() {
    renderer_.reset();  // GL objects go while the context lives
    context_.reset();
}

void Display::render(Engine& engine) {
    context_->makeCurrent();
    const glm::ivec2 size = context_->drawableSize();
    if (size != engine.screenSize()) engine.setScreenSize(size);
    SceneView::build(engine, frame_);
    renderer_->draw(frame_, size.x, size.y);
}

void Display::draw(Engine& engine) {
    render(engine);
    context_->swap();
}

void Display::drawAndWait(Engine& engine) {
    render(engine);
    renderer_->finish();
}

bool Display::screenshot(Engine& engine, const std::string& file, std::string& error) {
    render(engine);
    const RgbaImage image = renderer_->readPixels();
    context_->swap();
    return writePng(image, file, error);
}

}  // namespace rb
