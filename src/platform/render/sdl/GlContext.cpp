/*
 * Creates an SDL window with an OpenGL context, falling back step by step until a combination
 * works. create() picks the surface kinds to try and starts SDL video for each; open() then walks
 * through API and multisampling combinations and returns the first that gives both a window and a
 * context. SDL counts starts of its video subsystem, so each successful startVideo() is paired
 * with one quit: in create() when no context comes of it, otherwise in the destructor. Failed
 * steps add their reason to a text that ends up in the caller's error.
 */
#include "platform/render/sdl/GlContext.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <SDL2/SDL.h>
#include <dlfcn.h>
#if !defined(__EMSCRIPTEN__)
#include <link.h>
#endif

namespace rb {
namespace {

constexpr unsigned kGlVendor = 0x1F00;
constexpr unsigned kGlRenderer = 0x1F01;
constexpr unsigned kGlVersion = 0x1F02;

// Looks only at the environment and connects to nothing, so a variable naming a dead display still
// counts as present; create() checks the driver SDL ended up with afterwards.
bool displayPresent() {
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 != nullptr && *x11 != '\0') || (wayland != nullptr && *wayland != '\0');
}

// Starts SDL video on the driver the surface kind needs. Returns false with a message on failure.
bool startVideo(SurfaceKind surface, std::string& error) {
    const bool wantOffscreen = surface == SurfaceKind::Offscreen;
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0) {
        const char* current = SDL_GetCurrentVideoDriver();
        const bool isOffscreen = current != nullptr && std::strcmp(current, "offscreen") == 0;
        // The running driver may be serving another context, so a mismatch is refused rather than
        // restarted.
        if (wantOffscreen != isOffscreen) {
            error = std::string("SDL video already runs on the \"") + (current ? current : "?") +
                    "\" driver; one process uses one video driver";
            return false;
        }
        // Video already runs, so this only raises SDL's count; without it, destroying one context
        // would shut video down under another.
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            error = std::string("SDL video failed to start: ") + SDL_GetError();
            return false;
        }
        return true;
    }
    // Override priority makes the hint win over an SDL_VIDEODRIVER set in the environment. It is
    // reset right after the start, whether that worked or not, so that a later start for a window
    // is not forced offscreen.
    if (wantOffscreen) SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    const int rc = SDL_InitSubSystem(SDL_INIT_VIDEO);
    if (wantOffscreen) SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    if (rc != 0) {
        error = std::string("SDL video (") + (wantOffscreen ? "offscreen" : "default") +
                " driver) failed to start: " + SDL_GetError();
        return false;
    }
    return true;
}

// Keeps the GL driver libraries that SDL loaded (libEGL/libGL dispatch, Mesa's EGL and DRI drivers) in
// memory for the rest of the process. Mesa keeps process-wide tables it never frees; unloading the
// driver with the last context would strand them (LeakSanitizer reports them), and loading it again for
// the next context costs time. Only libraries already loaded are touched.
void pinGlDriverLibraries() {
#if defined(__EMSCRIPTEN__)
    // The browser's WebGL: no driver libraries in the process.
#else
    std::vector<std::string> paths;
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void* out) {
            const char* path = info->dlpi_name;
            // The main program is listed with an empty name. Returning 0 continues the iteration;
            // any other value would end it.
            if (path == nullptr || *path == '\0') return 0;
            const char* slash = std::strrchr(path, '/');
            const char* name = slash != nullptr ? slash + 1 : path;
            // Most libraries are matched by the start of their file name, so "libGL" also takes in
            // libGLX and libGLESv2. DRI drivers are matched by their directory instead, since
            // their names differ from driver to driver.
            const bool glStack =
                std::strncmp(name, "libEGL", 6) == 0 || std::strncmp(name, "libGL", 5) == 0 ||
                std::strncmp(name, "libOpenGL", 9) == 0 || std::strncmp(name, "libglapi", 8) == 0 ||
                std::strstr(path, "/dri/") != nullptr;
            if (glStack) static_cast<std::vector<std::string>*>(out)->push_back(path);
            return 0;
        },
        &paths);
    // Outside the iteration, which holds the loader's lock. The handles are kept on purpose.
    for (const std::string& path : paths) dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
#endif
}

// One combination of API and sample count for open() to try.
struct Attempt {
    GlApi api = GlApi::DesktopCore33;
    int samples = 0;
};

// SDL keeps these attributes globally and reads them when a window and its context are created, so
// this has to run before both. The reset first keeps values from an earlier attempt out of this
// one.
void setAttributes(const Attempt& attempt) {
    SDL_GL_ResetAttributes();
    if (attempt.api == GlApi::Es30) {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    } else {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    }
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, attempt.samples > 0 ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, attempt.samples);
}

const char* apiName(GlApi api) {
    return api == GlApi::Es30 ? "OpenGL ES 3.0" : "OpenGL 3.3 core";
}

bool isInvisibleDriver(const char* driver) {
    return driver != nullptr && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
}

}  // namespace

glm::ivec2 fitWindowSize(glm::ivec2 wanted, glm::ivec2 usable) {
    constexpr int kTitleBar = 40;  // what window decorations take above the drawable area, at most
    const glm::ivec2 room{usable.x, usable.y - kTitleBar};
    if (wanted.x <= 0 || wanted.y <= 0 || room.x <= 0 || room.y <= 0) return wanted;
    const double scale =
        std::min({1.0, static_cast<double>(room.x) / wanted.x, static_cast<double>(room.y) / wanted.y});
    // The cast rounds down, so a very flat or narrow shape could reach 0 on one side without the
    // lower bound of 1.
    return {std::max(1, static_cast<int>(wanted.x * scale)), std::max(1, static_cast<int>(wanted.y * scale))};
}

std::unique_ptr<GlContext> GlContext::create(const GlContextOptions& options, std::string& error,
                                             bool* noDisplay) {
    error.clear();
    // Becomes true only when a window was refused for want of a visible display, which lets the
    // caller tell that case from other failures.
    if (noDisplay != nullptr) *noDisplay = false;
    if (options.width <= 0 || options.height <= 0) {
        error = "GL surface size must be positive, got " + std::to_string(options.width) + " x " +
                std::to_string(options.height);
        return nullptr;
    }
    std::vector<SurfaceKind> kinds{options.surface};
    // Auto goes straight to offscreen when the environment asks for it or names no display;
    // otherwise a window comes first. An explicit choice stays the only entry, with no fallback.
    if (options.surface == SurfaceKind::Auto) {
        const char* forced = std::getenv("SDL_VIDEODRIVER");
        const bool envOffscreen = forced != nullptr && std::strcmp(forced, "offscreen") == 0;
        if (envOffscreen || !displayPresent()) {
            kinds = {SurfaceKind::Offscreen};
        } else {
            kinds = {SurfaceKind::Window, SurfaceKind::Offscreen};  // a display that gives no GL: offscreen
        }
    }
    std::string failures;
    for (SurfaceKind kind : kinds) {
        std::string why;
        if (!startVideo(kind, why)) {
            failures += "\n  " + why;
            continue;
        }
        // SDL's own driver search may itself end on "offscreen" when no display answers.
        const char* driver = SDL_GetCurrentVideoDriver();
        if (kind == SurfaceKind::Window && isInvisibleDriver(driver)) {
            // A window nobody can see, drawn at full speed, that never ends: refuse it.
            error =
                std::string("no display to open a window on (SDL's video driver is \"") + driver +
                "\": DISPLAY and WAYLAND_DISPLAY name no display that answers, or SDL_VIDEODRIVER chose it)";
            // This ends the whole call: the remaining kinds are not tried.
            if (noDisplay != nullptr) *noDisplay = true;
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
            return nullptr;
        }
        if (driver != nullptr && std::strcmp(driver, "offscreen") == 0) kind = SurfaceKind::Offscreen;
        if (std::unique_ptr<GlContext> context = open(options, kind, why)) return context;
        failures += why;
        // Gives back this round's start, so that the next kind can bring video up on a different
        // driver, which startVideo() refuses while the old one runs.
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    error = "no OpenGL context could be created; tried:" + failures +
            "\n  (Mesa's llvmpipe needs libgl1-mesa-dri, libegl-mesa0, libegl1, libgl1 and libgles2: run "
            "scripts/setup)";
    return nullptr;
}

std::unique_ptr<GlContext> GlContext::open(const GlContextOptions& options, SurfaceKind surface,
                                           std::string& tried) {
    std::vector<Attempt> attempts;
    // Without an explicit count a window gets 4 samples and an offscreen surface none; negative
    // requests become 0.
    const int samples = std::max(0, options.msaaSamples.value_or(surface == SurfaceKind::Window ? 4 : 0));
    // Each API is tried with multisampling before it is tried without. DesktopThenEs with 4
    // samples gives desktop 4, desktop 0, ES 4, ES 0; with 0 samples just desktop and ES. Any
    // other choice tries ES alone.
    if (options.api == ApiChoice::DesktopThenEs) {
        attempts.push_back({GlApi::DesktopCore33, samples});
        if (samples > 0) attempts.push_back({GlApi::DesktopCore33, 0});
    }
    attempts.push_back({GlApi::Es30, samples});
    if (samples > 0) attempts.push_back({GlApi::Es30, 0});

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.resizable && surface == SurfaceKind::Window) flags |= SDL_WINDOW_RESIZABLE;
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "?";
    glm::ivec2 size{options.width, options.height};
    if (surface == SurfaceKind::Window && options.fit == WindowFit::FitDisplay) {
        SDL_Rect usable{};
        // If SDL cannot tell the usable bounds, the requested size stays.
        if (SDL_GetDisplayUsableBounds(0, &usable) == 0) size = fitWindowSize(size, {usable.w, usable.h});
    }

    for (const Attempt& attempt : attempts) {
        const std::string label = "\n  " + driver + " driver, " + apiName(attempt.api) + ", " +
                                  std::to_string(attempt.samples) + "x MSAA: ";
        setAttributes(attempt);
        // Every attempt gets a new window, because the pixel format, sample count included, is
        // settled when the window is created.
        SDL_Window* window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                              SDL_WINDOWPOS_CENTERED, size.x, size.y, flags);
        if (window == nullptr) {
            tried += label + "window: " + SDL_GetError();
            continue;
        }
        SDL_GLContext context = SDL_GL_CreateContext(window);
        if (context == nullptr) {
            tried += label + "context: " + SDL_GetError();
            SDL_DestroyWindow(window);
            continue;
        }
        // From here the result owns the window, the context and the video start made in create();
        // its destructor releases all three.
        std::unique_ptr<GlContext> result(new GlContext());
        result->window_ = window;
        result->context_ = context;
        result->api_ = attempt.api;
        result->surface_ = surface;
        result->samples_ = attempt.samples;
        using GetString = const unsigned char* (*)(unsigned);
        // SDL leaves a newly created context current, so its strings can be read at once.
        auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
        if (getString != nullptr) {
            auto text = [&](unsigned name) {
                const unsigned char* s = getString(name);
                return s ? std::string(reinterpret_cast<const char*>(s)) : std::string("?");
            };
            result->description_ = text(kGlVersion) + " (" + text(kGlRenderer) + ", " + text(kGlVendor) + ")";
        }
        // Has to follow context creation, since only libraries loaded by then are found.
        pinGlDriverLibraries();
        if (surface == SurfaceKind::Window) {
            // The swap interval applies to the current context, which is still the new one.
            SDL_GL_SetSwapInterval(options.vsync == VSync::On ? 1 : 0);
        }
        return result;
    }
    return nullptr;
}

GlContext::~GlContext() {
    // The context goes before its window, and both before the video subsystem they depend on.
    if (context_ != nullptr) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    if (window_ != nullptr) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void* GlContext::procAddress(const char* name) const {
    return SDL_GL_GetProcAddress(name);
}

// Measured in pixels, which can exceed the window's size on a high-DPI display, as the window is
// created with high DPI allowed.
glm::ivec2 GlContext::drawableSize() const {
    int w = 0;
    int h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return {w, h};
}

// GL calls go to the calling thread's current context, so this is needed before drawing whenever
// another one was made current.
void GlContext::makeCurrent() {
    SDL_GL_MakeCurrent(window_, static_cast<SDL_GLContext>(context_));
}

// Shows the back buffer; with vsync on, the call may wait for the display.
void GlContext::swap() {
    SDL_GL_SwapWindow(window_);
}

}  // namespace rb
