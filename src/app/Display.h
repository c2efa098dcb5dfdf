#pragma once

#include <memory>
#include <string>

#include "platform/render/RenderFrame.h"
#include "platform/render/gl/GlRenderer.h"
#include "platform/render/sdl/GlContext.h"

namespace rb {

class Engine;

// The game's picture: a GL context (a window, or an offscreen surface) and the renderer that draws the
// running scene into it. The engine's screen size follows the drawable size.
class Display {
  public:
    // Null with `error` when no context can be made.
    static std::unique_ptr<Display> open(const GlContextOptions& options, Engine& engine, std::string& error);
    ~Display();

    // Draws the scene as it is now and presents it.
    void draw(Engine& engine);
    // Draws the scene as it is now and writes the picture as PNG.
    bool screenshot(Engine& engine, const std::string& file, std::string& error);
    // Draws the scene as it is now and waits until the GPU has finished it (benchmarks).
    void drawAndWait(Engine& engine);
    GlContext& context() { return *context_; }
    FrameStats stats() const { return renderer_->lastFrameStats(); }

  private:
    Display() = default;
    void render(Engine& engine);

    std::unique_ptr<GlContext> context_;
    std::unique_ptr<GlRenderer> renderer_;
    RenderFrame frame_;
};

}  // namespace rb
