#include "app/web/WebRunner.h"

#include <SDL.h>  // the frame clock
#include <emscripten.h>
#include <emscripten/html5.h>
#include <malloc.h>

#include <algorithm>
#include <cmath>
#include <iostream>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "app/AutoplayBot.h"
#include "app/Display.h"
#include "app/FrameTimes.h"
#include "app/Options.h"
#include "app/Session.h"
#include "app/web/WebStoreFlush.h"
#include "core/SaveKeys.h"
#include "platform/input/sdl/SdlInput.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/GameObject.h"
#include "screens/EndLevelUI.h"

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
    std::optional<FrameTimes> timed;
    bool autoplay = false;
    int taps = 0;
    bool wasDown = false;
    Uint64 last = 0;
    double freq = 1.0;
    long frames = 0;
    double firstFrameMs = 0.0;  // the first frame's start, in ms since the page's navigation

    void frame() {
        ++frames;
        if (frames == 1) firstFrameMs = emscripten_get_now();
        const Uint64 start = SDL_GetPerformanceCounter();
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
        if (bot && !botWaits()) bot->beforeFrame();
        display->beginFrame(engine);
        session.frame(dt);
        display->present();
        if (flush) flush->afterFrame();
        if (timed && bot && bot->steering() && !timed->complete()) {
            timed->add(static_cast<double>(start) / freq,
                       static_cast<double>(SDL_GetPerformanceCounter()) / freq);
            if (timed->complete()) engine.log().write(timed->report(engine.screenSize()));
        }
    }

    // While a test waits to see the level-end panel, the bot leaves it up (defined below).
    bool botWaits();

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

// What a test asked the loop to stop at (rb_web_hold), and whether it stopped.
enum class HoldAt { Nothing, Pieces, EndPanel };
HoldAt holdAt = HoldAt::Nothing;
bool held = false;
double seenSince = -1.0;  // when what the hold waits for was first seen (ms), below 0: not yet
// How long it is shown before the loop stops: the pieces have come apart, the panel has eased in.
constexpr double kShownMs = 300.0;

int piecesInScene(const Engine& engine) {
    int pieces = 0;
    for (const auto& root : engine.roots()) {
        const MeshRenderer* mesh = root->getComponent<MeshRenderer>();
        if (mesh && mesh->role() == MeshRole::Piece && root->activeInHierarchy()) ++pieces;
    }
    return pieces;
}

// The level-end panel is up and no host overlay (an ad) covers it.
bool endPanelShown(const Engine& engine) {
    const EndLevelUI* end = engine.findFirst<EndLevelUI>();
    const GameObject* overlay = engine.find("HostOverlay");
    return end && end->panelShown() && !(overlay && overlay->activeSelf());
}

bool holdSeen(const Engine& engine) {
    return (holdAt == HoldAt::Pieces && piecesInScene(engine) > 0) ||
           (holdAt == HoldAt::EndPanel && endPanelShown(engine));
}

// After a frame: stops the loop once it has shown what a test waits for for kShownMs.
void holdIfAsked() {
    if (!holdSeen(game->session.engine())) {
        seenSince = -1.0;
        return;
    }
    const double now = emscripten_get_now();
    if (seenSince < 0.0) seenSince = now;
    if (now - seenSince < kShownMs) return;
    holdAt = HoldAt::Nothing;
    seenSince = -1.0;
    held = true;
    emscripten_pause_main_loop();
}

bool WebGame::botWaits() {
    return holdAt == HoldAt::EndPanel && endPanelShown(session.engine());
}

void frameCallback() {
    game->frame();
    if (holdAt != HoldAt::Nothing) holdIfAsked();
}

EM_BOOL visibilityChanged(int, const EmscriptenVisibilityChangeEvent* event, void*) {
    if (event->hidden) {
        emscripten_pause_main_loop();
        SDL_PauseAudio(1);
        game->session.engine().log().write("web: paused while the page is hidden");
    } else if (!held) {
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
    // A timed run is the bot's from the first frame, as in the window.
    if (options.frameTimes) {
        owned->timed.emplace(*options.frameTimes);
        owned->bot.emplace(owned->session.engine());
    }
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
                 {"level", engine.store().getInt(rb::keys::kLevel)},
                 {"pieces", rb::piecesInScene(engine)},
                 {"endPanel", rb::endPanelShown(engine)},
                 {"held", rb::held},
                 {"firstFrameMs", rb::game->firstFrameMs},
                 {"heapInUse", mallinfo().uordblks}};
    }
    text = state.dump();
    return text.c_str();
}

extern "C" EMSCRIPTEN_KEEPALIVE void rb_web_hold(int when) {
    rb::holdAt = when == 1 ? rb::HoldAt::Pieces : when == 2 ? rb::HoldAt::EndPanel : rb::HoldAt::Nothing;
}

extern "C" EMSCRIPTEN_KEEPALIVE void rb_web_release() {
    if (!rb::held || rb::game == nullptr) return;
    rb::held = false;
    rb::game->resumed();
    emscripten_resume_main_loop();
}
