#pragma once

#include <memory>
#include <optional>
#include <string>

#include <glm/glm.hpp>

struct SDL_Window;

namespace rb {

// Which GL flavour the context speaks; shaders pick their version line from it.
enum class GlApi { DesktopCore33, Es30 };

// Window: a real window on the desktop's video driver. Offscreen: SDL's "offscreen" driver (EGL, Mesa's
// llvmpipe on a machine without a display), drawing into a surface of the requested size. Auto: a window
// when a display is there, offscreen otherwise.
enum class SurfaceKind { Auto, Window, Offscreen };

enum class ApiChoice { DesktopThenEs, EsOnly };
// AsGiven: the window has the requested size. FitDisplay: shrunk, keeping its aspect, to fit the usable
// area of the display it opens on (a 540 x 960 window on a 1366 x 768 screen), never grown.
enum class WindowFit { AsGiven, FitDisplay };
enum class VSync { On, Off };

struct GlContextOptions {
    std::string title = "railblade";
    int width = 540;
    int height = 960;
    SurfaceKind surface = SurfaceKind::Auto;
    bool resizable = true;
    VSync vsync = VSync::On;
    // Multisampling, tried first and dropped when the driver refuses. Unset: 4 for a window, none
    // offscreen (Mesa's llvmpipe keeps about 1 MB per multisampled offscreen surface, and the samples
    // cost it rasterising time); pictures for people (screenshots) ask for samples explicitly.
    std::optional<int> msaaSamples;
    ApiChoice api = ApiChoice::DesktopThenEs;
    WindowFit fit = WindowFit::AsGiven;
};

// The largest size of `wanted`'s aspect that fits `usable` with room for the window's title bar, and no
// larger than `wanted`.
glm::ivec2 fitWindowSize(glm::ivec2 wanted, glm::ivec2 usable);

// An SDL window (visible or offscreen) with a current OpenGL 3.3 core or OpenGL ES 3.0 context. Owns the
// SDL video subsystem reference it took; several contexts may exist one after another in a process.
// Once a context was made, the GL driver libraries stay loaded until the process ends.
class GlContext {
  public:
    // Returns null and a message saying what was tried and what to install when no context can be made.
    // A Window surface is never made on SDL's offscreen or dummy video driver (what SDL falls back to when
    // no display answers): `noDisplay` is then set, and the message says so.
    static std::unique_ptr<GlContext> create(const GlContextOptions& options, std::string& error,
                                             bool* noDisplay = nullptr);

    ~GlContext();
    GlContext(const GlContext&) = delete;
    GlContext& operator=(const GlContext&) = delete;

    GlApi api() const { return api_; }
    // Window or Offscreen, whatever Auto resolved to.
    SurfaceKind surface() const { return surface_; }
    // "OpenGL ES 3.2 Mesa 22.3.6 (llvmpipe ...)", for logs.
    const std::string& description() const { return description_; }
    int msaaSamples() const { return samples_; }

    // A GL entry point, or null.
    void* procAddress(const char* name) const;
    glm::ivec2 drawableSize() const;
    void makeCurrent();
    // Presents the frame (a no-op for the offscreen surface's content, but keeps the pacing).
    void swap();

    SDL_Window* window() const { return window_; }

  private:
    GlContext() = default;
    // One surface kind, video already started: tries each API and MSAA setting; appends the failures.
    static std::unique_ptr<GlContext> open(const GlContextOptions& options, SurfaceKind surface,
                                           std::string& tried);

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;  // SDL_GLContext
    GlApi api_ = GlApi::DesktopCore33;
    SurfaceKind surface_ = SurfaceKind::Window;
    std::string description_;
    int samples_ = 0;
};

}  // namespace rb
