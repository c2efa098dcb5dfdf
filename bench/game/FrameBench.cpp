// Frame time of the real game at 540 x 960 on the offscreen GL surface (llvmpipe here): level 1 mid-run,
// and the same frame with a hundred sliced pieces on the ground, against the frame without them.
// Multisampling as an offscreen surface has it by default (none); RB_BENCH_MSAA=4 measures it as a window
// draws. The counter `msaa` says which; `handOvers` counts the flushes of a pipelined frame (FramePacing,
// what llvmpipe gets).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <vector>

#include "app/AutoplayBot.h"
#include "app/Display.h"
#include "app/Options.h"
#include "app/Session.h"
#include "platform/mesh/MeshPrimitives.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Renderer.h"
#include "platform/scene/Engine.h"
#include "platform/slicer/MeshSlicer.h"

namespace rb {
namespace {

struct Game {
    std::unique_ptr<Session> session;
    std::unique_ptr<Display> display;
    std::unique_ptr<AutoplayBot> bot;
};

Game midRun(benchmark::State& state, int frames = 150) {
    Game g;
    Options o;
    o.assets = RAILBLADE_ASSET_DIR;  // the program finds them beside itself; a benchmark is elsewhere
    o.headless = o.autoplay = true;
    o.seed = 1;
    o.store = "/tmp/railblade-bench-frame.db";
    std::remove(o.store.c_str());
    g.session = std::make_unique<Session>(o);
    g.session->engine().log().setEcho(Log::Echo::Silent);
    GlContextOptions go;
    go.surface = SurfaceKind::Offscreen;
    go.width = 540;
    go.height = 960;
    go.vsync = VSync::Off;
    if (const char* samples = std::getenv("RB_BENCH_MSAA")) go.msaaSamples = std::atoi(samples);
    std::string error;
    g.display = Display::open(go, g.session->engine(), error);
    if (!g.display) {
        state.SkipWithError(error.c_str());
        return g;
    }
    if (g.session->start()) state.SkipWithError("start failed");
    g.bot = std::make_unique<AutoplayBot>(g.session->engine());
    for (int i = 0; i < frames; ++i) {
        g.bot->beforeFrame();
        g.session->frame();
    }
    return g;
}

// Times each frame the engine draws in its render phase (the draw and the GPU's work on it), as the
// window draws; a load's readying (Renderer::prepare, in the frame that loads) is passed on untimed.
class TimedRenderer final : public Renderer {
  public:
    explicit TimedRenderer(Renderer& inner) : inner_(inner) {}
    double lastSeconds = 0.0;
    bool passPrepare = true;  // false: the load readies nothing (the first frame does it all, as before)
    bool init(GlContext& context, std::string& error) override { return inner_.init(context, error); }
    void draw(const RenderFrame& frame, int widthPx, int heightPx) override {
        const auto t0 = std::chrono::steady_clock::now();
        inner_.draw(frame, widthPx, heightPx);
        inner_.finish();
        lastSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    void prepare(const RenderFrame& frame, int widthPx, int heightPx) override {
        if (passPrepare) inner_.prepare(frame, widthPx, heightPx);
    }
    void setSurfaceSize(glm::ivec2 surfacePx) override { inner_.setSurfaceSize(surfacePx); }
    FrameStats lastFrameStats() const override { return inner_.lastFrameStats(); }
    RgbaImage readPixels() const override { return inner_.readPixels(); }
    glm::ivec2 pictureSize() const override { return inner_.pictureSize(); }
    bool readRows(int top, int count, std::uint8_t* out) const override {
        return inner_.readRows(top, count, out);
    }
    void finish() override { inner_.finish(); }

  private:
    Renderer& inner_;
};

// A level's first drawn frame against its steady frames, drawn as the window draws: the display attached,
// every frame drawn in the frame's render phase from the start scene on, so that what the start scene
// already made (shaders it used, the UI's pictures) is ready, and what the level's first frame adds (its
// meshes, shaders first used there) is timed with it unless the load readied it. Counters: the first
// frame drawn after the frame that loaded the level (firstMs), the median of the next 60 (steadyMs),
// their ratio, the meshes sent in the first frame (firstUploads), and the whole frame that loaded the
// level (loadFrameMs: the scene built, and the readying). `readied` 0 drops the load's
// readying, for the frame without it in the same run.
void BM_Level1FirstDrawnFrame(benchmark::State& state) {
    double first = 0.0, steady = 0.0, loadFrame = 0.0;
    int uploads = 0;
    for (auto _ : state) {
        Game g = midRun(state, 0);
        if (!g.display) return;
        Engine& e = g.session->engine();
        g.display->attach(e);
        TimedRenderer timed(*e.renderer());
        timed.passPrepare = state.range(0) == 1;
        e.setRenderer(&timed);
        bool level = false;
        std::vector<double> after;
        for (int f = 0; f < 600 && after.size() < 61; ++f) {
            g.bot->beforeFrame();
            const auto t0 = std::chrono::steady_clock::now();
            g.session->frame();
            const double frameSeconds =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
            if (level) after.push_back(timed.lastSeconds);
            if (level && after.size() == 1) uploads += timed.lastFrameStats().meshUploads;
            if (!level && e.find("Rider") != nullptr) {
                level = true;
                loadFrame += frameSeconds;
            }
        }
        e.setRenderer(nullptr);
        if (after.size() < 61) {
            state.SkipWithError("the level did not start");
            return;
        }
        first += after.front();
        std::vector<double> rest(after.begin() + 1, after.end());
        std::sort(rest.begin(), rest.end());
        steady += rest[rest.size() / 2];
    }
    const auto n = static_cast<double>(state.iterations());
    state.counters["firstMs"] = first / n * 1e3;
    state.counters["steadyMs"] = steady / n * 1e3;
    state.counters["ratio"] = first / steady;
    state.counters["firstUploads"] = static_cast<double>(uploads) / n;
    state.counters["loadFrameMs"] = loadFrame / n * 1e3;
}
BENCHMARK(BM_Level1FirstDrawnFrame)
    ->ArgName("readied")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

void report(benchmark::State& state, Display& d) {
    state.counters["drawCalls"] = d.stats().drawCalls;
    state.counters["triangles"] = d.stats().triangles;
    state.counters["msaa"] = d.context().msaaSamples();
}

void BM_Level1MidRun(benchmark::State& state) {
    Game g = midRun(state);
    if (!g.display) return;
    for (auto _ : state) g.display->drawAndWait(g.session->engine());
    report(state, *g.display);
}
BENCHMARK(BM_Level1MidRun)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

double seconds(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// What one frame cost: wall time, the main thread's CPU time and the whole process's (llvmpipe's
// raster threads included).
struct FrameCost {
    double wall = 0.0;
    double main = 0.0;
    double process = 0.0;

    void add(Display& d, Engine& e) {
        const double w = seconds(CLOCK_MONOTONIC);
        const double m = seconds(CLOCK_THREAD_CPUTIME_ID);
        const double p = seconds(CLOCK_PROCESS_CPUTIME_ID);
        d.drawAndWait(e);
        wall += seconds(CLOCK_MONOTONIC) - w;
        main += seconds(CLOCK_THREAD_CPUTIME_ID) - m;
        process += seconds(CLOCK_PROCESS_CPUTIME_ID) - p;
    }
};

// A hundred pieces from cutting spheres, each its own mesh, strewn ahead of the rider. `pooled` 1 draws
// them as the game does (sliced pieces, in the shared piece pool); 0 as models, one draw call each (the
// path they took before the pool). `inView` 1 lays them 0.55 m apart, all in view as a pile of debris in
// front of the rider is; 0 on the earlier 1 m grid, ten wide, whose outer pieces the view culls. Each
// iteration draws the frame with the pieces and the same frame with the pieces switched off, so that the
// ratio comes from frames drawn side by side; the time reported is the frame with the pieces.
// RB_BENCH_PIECES_ONLY=1 leaves the frame without them out (for a profile of the pieces' frame alone).
void BM_Level1HundredPieces(benchmark::State& state) {
    Game g = midRun(state);
    if (!g.display) return;
    Engine& e = g.session->engine();
    const MeshRole role = state.range(0) == 1 ? MeshRole::Piece : MeshRole::Model;
    // RB_BENCH_PIECE_DETAIL: the spheres' subdivision (3 by default: 1,280 triangles before the cut), to
    // see what fewer triangles a piece would buy.
    const char* detail = std::getenv("RB_BENCH_PIECE_DETAIL");
    const MeshData sphere = mesh::icosphere(detail != nullptr ? std::atoi(detail) : 3, 0.4f);
    const glm::vec3 ahead = e.find("Rider")->transform().position() + glm::vec3(0, -1.2f, 4);
    const float spacing = state.range(1) == 1 ? 0.55f : 1.0f;
    std::vector<GameObject*> pieces;
    for (int i = 0; i < 50; ++i) {
        const float a = static_cast<float>(i) * 0.7f;
        const SliceResult r =
            cut(sphere, SlicePlane{{0, 0, 0}, glm::normalize(glm::vec3(std::cos(a), 1, std::sin(a)))});
        for (const SlicePiece& p : r.pieces) {
            GameObject& go = e.createObject("Piece");
            go.transform().setPosition(ahead + glm::vec3(spacing * (static_cast<float>(i % 10) - 4.5f), 0.4f,
                                                         spacing * static_cast<float>(i / 10)));
            go.addComponent<MeshRenderer>(std::make_shared<const MeshData>(p.mesh),
                                          glm::vec4(0.9f, 0.3f, 0.3f, 1), role);
            pieces.push_back(&go);
        }
    }
    const auto show = [&](bool on) {
        for (GameObject* go : pieces) go->setActive(on);
    };
    g.display->drawAndWait(e);  // the pieces are sent to the GPU once, before the timing starts
    FrameStats withPieces;
    FrameCost on;
    FrameCost off;
    const bool piecesOnly = std::getenv("RB_BENCH_PIECES_ONLY") != nullptr;
    for (auto _ : state) {
        const double before = on.wall;
        on.add(*g.display, e);
        withPieces = g.display->stats();
        state.SetIterationTime(on.wall - before);
        if (piecesOnly) continue;
        show(false);
        off.add(*g.display, e);
        show(true);
    }
    const auto n = static_cast<double>(state.iterations());
    state.counters["mainMs"] = on.main / n * 1e3;
    state.counters["mainShare"] = on.main / on.process;
    if (!piecesOnly) {
        state.counters["noPiecesMs"] = off.wall / n * 1e3;
        state.counters["ratio"] = on.wall / off.wall;
        state.counters["noPiecesMainMs"] = off.main / n * 1e3;
    }
    state.counters["drawCalls"] = withPieces.drawCalls;
    state.counters["handOvers"] = withPieces.handOvers;
    state.counters["triangles"] = withPieces.triangles;
    state.counters["msaa"] = g.display->context().msaaSamples();
}
BENCHMARK(BM_Level1HundredPieces)
    ->ArgNames({"pooled", "inView"})
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({1, 1})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace
}  // namespace rb

BENCHMARK_MAIN();
