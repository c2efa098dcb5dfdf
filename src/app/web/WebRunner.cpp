#include "app/web/WebRunner.h"

#include <SDL.h>  // the frame clock
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <iostream>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "app/AutoplayBot.h"
#include "app/Display.h"
#include "app/Options.h"
#include "app/Session.h"
#include "app/web/WebStoreFlush.h"
#include "core/SaveKeys.h"
#include "platform/input/sdl/SdlInput.h"

namespace rb {

namespace {

constexpr const char* kCanvas = "#canvas";
// The canvas is drawn at most at this many pixels (a phone's 3x screen costs more per frame than it shows).
constexpr double kMaxPixels = 1280.0 * 2400.0;
// With --autoplay the bot takes the pointer after the player's taps on the consent and the start.
constexpr int kTapsBeforeBot = 2;

// The canvas's drawing size: its CSS size times the device pixel ratio, scaled down to kMaxPixels.
glm::ivec2 canvasPixels() {
    double cssW = 0.0;
    double cssH = 0.0;
    emscripten_get_element_css_size(kCanvas, &cssW, &cssH);
    double ratio = std::max(1.0, emscripten_get_device_pixel_ratio());
    const double css = std::max(1.0, cssW * cssH);
    ratio = std::min(ratio, std::sqrt(kMaxPixels / css));
    return {std::max(1, static_cast<int>(std::lround(cssW * ratio))),
            std::max(1, static_cast<int>(std::lround(cssH * ratio)))};
}

// Asks the page to write the in-memory store folder to IndexedDB (page.js defines it).
void flushStoreToPage() {
    EM_ASM({
        if (Module.railbladeFlushStore) Module.railbladeFlushStore();
    });
}

struct WebGame {
    explicit WebGame(const Options& options) : session(options) {}

    Session session;
    std::unique_ptr<Display> display;
    std::optional<AutoplayBot> bot;
    std::optional<WebStoreFlush> flush;
    bool autoplay = false;
    int taps = 0;
    bool wasDown = false;
    Uint64 last = 0;
    double freq = 1.0;
    long frames = 0;

    void frame() {
        ++frames;
        const glm::ivec2 pixels = canvasPixels();
        int w = 0;
        int h = 0;
        emscripten_get_canvas_element_size(kCanvas, &w, &h);
        if (w != pixels.x || h != pixels.y) emscripten_set_canvas_element_size(kCanvas, pixels.x, pixels.y);

        Engine& engine = session.engine();
        const PointerFeed feed = bot ? PointerFeed::Ignored : PointerFeed::FromWindow;
        pumpWindowEvents(display->context().window(), engine.pointer(), engine.screenSize(), feed);
        if (autoplay && !bot) countTap();

        const Uint64 now = SDL_GetPerformanceCounter();
        const float dt = static_cast<float>(static_cast<double>(now - last) / freq);
        last = now;
        if (bot) bot->beforeFrame();
        display->beginFrame(engine);
        session.frame(dt);
        display->present();
        if (flush) flush->afterFrame();
    }

    void countTap() {
        const bool down = session.engine().pointer().rawDown();
        if (wasDown && !down) ++taps;
        wasDown = down;
        if (taps >= kTapsBeforeBot) {
            bot.emplace(session.engine());
            session.engine().log().write("web: the bot plays from here");
        }
    }

    // The tab came back: the time it was hidden is not game time.
    void resumed() { last = SDL_GetPerformanceCounter(); }
};

WebGame* game = nullptr;

void frameCallback() {
    game->frame();
}

EM_BOOL visibilityChanged(int, const EmscriptenVisibilityChangeEvent* event, void*) {
    if (event->hidden) {
        emscripten_pause_main_loop();
        SDL_PauseAudio(1);
        game->session.engine().log().write("web: paused while the page is hidden");
    } else {
        game->resumed();
        SDL_PauseAudio(0);
        emscripten_resume_main_loop();
        game->session.engine().log().write("web: resumed");
    }
    return EM_TRUE;
}

}  // namespace

int runWeb(const Options& options) {
    auto owned = std::make_unique<WebGame>(options);
    if (auto fault = owned->session.storeFault()) {
        std::cerr << "railblade: " << *fault << "\n";
        return 1;
    }
    GlContextOptions go;
    go.surface = SurfaceKind::Window;
    go.title = "railblade";
    go.api = ApiChoice::EsOnly;
    const glm::ivec2 pixels = canvasPixels();
    go.width = pixels.x;
    go.height = pixels.y;
    std::string error;
    owned->display = Display::open(go, owned->session.engine(), error);
    if (!owned->display) {
        std::cerr << "railblade: cannot draw in the page: " << error << "\n";
        return 1;
    }
    if (auto fault = owned->session.start()) {
        std::cerr << "railblade: " << *fault << "\n";
        return 1;
    }
    owned->autoplay = options.autoplay;
    if (!options.store.empty()) owned->flush.emplace(options.store, flushStoreToPage);
    owned->display->attach(owned->session.engine());
    owned->last = SDL_GetPerformanceCounter();
    owned->freq = static_cast<double>(SDL_GetPerformanceFrequency());
    game = owned.release();  // lives as long as the page
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, visibilityChanged);
    EM_ASM({
        if (Module.railbladeStarted) Module.railbladeStarted();
    });
    emscripten_set_main_loop(frameCallback, 0, 0);
    return 0;
}

}  // namespace rb

extern "C" EMSCRIPTEN_KEEPALIVE const char* rb_web_state() {
    static std::string text;
    nlohmann::json state = nlohmann::json::object();
    if (rb::game != nullptr) {
        rb::Engine& engine = rb::game->session.engine();
        state = {{"scene", engine.activeSceneName()},
                 {"frames", rb::game->frames},
                 {"level", engine.store().getInt(rb::keys::kLevel)}};
    }
    text = state.dump();
    return text.c_str();
}
