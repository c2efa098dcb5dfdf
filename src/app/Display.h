#pragma once

#include <memory>
#include <string>

#include "platform/render/RenderFrame.h"
#include "platform/render/Renderer.h"
#include "platform/render/sdl/GlContext.h"

namespace rb {

class Engine;

// The game's picture: a GL context (a window, or an offscreen surface) and the renderer that draws the
// running scene into it. Attached to the engine, it draws each frame in the frame's render phase; the
// engine's screen size follows the drawable size.
class Display {
  public:
    // Null with `error` when no context can be made.
    // `noDisplay` as GlContext::create sets it.
    static std::unique_ptr<Display> open(const GlContextOptions& options, Engine& engine, std::string& error,
                                         bool* noDisplay = nullptr);
    // Screenshot surfaces up to this many pixels are drawn with 4x multisampling, larger ones without.
    static constexpr long long kMsaaPixels = 4096LL * 2160LL;
    // A screenshot's pixels are read back this many rows at a time, as the PNG is written.
    static constexpr int kScreenshotBandRows = 64;
    // An offscreen surface of the engine's screen size (so that the UI keeps its layout), for screenshots.
    static std::unique_ptr<Display> openOffscreen(Engine& engine, std::string& error);
    ~Display();  // detaches first

    // From now on every frame of `engine` is drawn here, until detach().
    void attach(Engine& engine);
    void detach();
    // Before a frame: the context current, and the engine's screen size the drawable's (unless kept).
    void beginFrame(Engine& engine);
    // Whether the engine's screen size follows the drawable's (the default) or stays as the engine has it
    // (a replay: the UI keeps the layout the play had, whatever size the window got; the frame is drawn at
    // that size and shown scaled to fit the window, letterboxed).
    enum class ScreenSize { FollowDrawable, Kept };
    void setScreenSize(ScreenSize mode) { screenSize_ = mode; }
    // After a frame: shows what the frame drew.
    void present();
    // Writes the picture the last frame drew as PNG (call before present()).
    bool saveLastFrame(const std::string& file, std::string& error);

    // Draws the scene as it stands between frames and writes the picture as PNG (the driver's screenshot).
    bool screenshot(Engine& engine, const std::string& file, std::string& error);
    // Draws the scene as it stands and waits until the GPU has finished it (benchmarks).
    void drawAndWait(Engine& engine);
    GlContext& context() { return *context_; }
    FrameStats stats() const { return renderer_->lastFrameStats(); }

  private:
    Display() = default;
    void render(Engine& engine);

    std::unique_ptr<GlContext> context_;
    std::unique_ptr<Renderer> renderer_;
    Engine* attached_ = nullptr;
    ScreenSize screenSize_ = ScreenSize::FollowDrawable;
    RenderFrame frame_;
};

}  // namespace rb
