// Frame time of the GL renderer at 540 x 960 on whatever GL the machine has (Mesa's llvmpipe here),
// offscreen. Each iteration draws the frame and waits for the GPU to finish it.
//   bench_render [--dump=DIR] [benchmark flags]    --dump writes each scene's frame as DIR/<name>.png
//   RB_BENCH_MSAA=<samples> sets the multisampling (default 4, as a window has it).
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "BenchScenes.h"
#include "platform/render/MeshBatcher.h"
#include "platform/render/PngWriter.h"
#include "platform/render/UiBatcher.h"
#include "platform/render/gl/GlRenderer.h"
#include "platform/render/sdl/GlContext.h"

namespace rb::bench {
namespace {

constexpr int kWidth = 540;
constexpr int kHeight = 960;

struct Gl {
    std::unique_ptr<GlContext> context;
    std::unique_ptr<GlRenderer> renderer;
};

Gl& gl() {
    static Gl instance;
    return instance;
}

void drawFrames(benchmark::State& state, const RenderFrame& frame) {
    GlRenderer& renderer = *gl().renderer;
    renderer.draw(frame, kWidth, kHeight);  // warm the caches and the glyph atlas
    renderer.finish();
    for (auto _ : state) {
        renderer.draw(frame, kWidth, kHeight);
        renderer.finish();
    }
    const FrameStats stats = renderer.lastFrameStats();
    state.counters["draw_calls"] = stats.drawCalls;
    state.counters["triangles"] = stats.triangles;
}

void BM_MidRunFrame(benchmark::State& state) {
    drawFrames(state, midRunFrame(kWidth, kHeight));
}
void BM_HundredPiecesFrame(benchmark::State& state) {
    drawFrames(state, hundredPiecesFrame(kWidth, kHeight));
}

// A new set of pieces every frame (as right after a cut): preparing and streaming them is included.
void BM_HundredFreshPiecesFrame(benchmark::State& state) {
    GlRenderer& renderer = *gl().renderer;
    for (auto _ : state) {
        state.PauseTiming();
        const RenderFrame frame = hundredPiecesFrame(kWidth, kHeight);
        state.ResumeTiming();
        renderer.draw(frame, kWidth, kHeight);
        renderer.finish();
    }
    state.counters["draw_calls"] = renderer.lastFrameStats().drawCalls;
}

// The CPU side alone: sorting the hundred pieces into draw calls (their meshes prepared once, as in the
// game), laying out the UI.
void BM_BatchHundredPieces(benchmark::State& state) {
    const RenderFrame frame = hundredPiecesFrame(kWidth, kHeight);
    MeshCache cache;
    MeshBatcher batcher;
    MeshBatch batch;
    for (auto _ : state) {
        batcher.build(frame.meshes, cache, frame.camera.position, batch);
        benchmark::DoNotOptimize(batch.instances.data());
    }
    state.counters["draw_calls"] = static_cast<double>(batch.groups.size());
}

void BM_LayOutInGameUi(benchmark::State& state) {
    const RenderFrame frame = hundredPiecesFrame(kWidth, kHeight);
    FontAtlas atlas;
    std::string error;
    if (!atlas.open(FontSettings{}, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    UiBatcher batcher;
    std::vector<UiVertex> vertices;
    for (auto _ : state) {
        batcher.build(frame.ui, atlas, vertices);
        benchmark::DoNotOptimize(vertices.data());
    }
    state.counters["ui_vertices"] = static_cast<double>(vertices.size());
}

BENCHMARK(BM_BatchHundredPieces)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LayOutInGameUi)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MidRunFrame)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_HundredPiecesFrame)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_HundredFreshPiecesFrame)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

bool dump(const std::string& dir) {
    struct Scene {
        const char* name;
        RenderFrame frame;
    };
    const Scene scenes[] = {{"mid_run", midRunFrame(kWidth, kHeight)},
                            {"hundred_pieces", hundredPiecesFrame(kWidth, kHeight)},
                            {"lineup", lineupFrame(kWidth, kHeight)}};
    for (const Scene& scene : scenes) {
        gl().renderer->draw(scene.frame, kWidth, kHeight);
        std::string error;
        if (!writePng(gl().renderer->readPixels(), dir + "/" + scene.name + ".png", error)) {
            std::fprintf(stderr, "bench_render: %s\n", error.c_str());
            return false;
        }
    }
    return true;
}

}  // namespace
}  // namespace rb::bench

int main(int argc, char** argv) {
    using namespace rb;
    std::string dumpDir;
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--dump=", 7) == 0) {
            dumpDir = argv[i] + 7;
        } else {
            argv[kept++] = argv[i];
        }
    }
    argc = kept;

    GlContextOptions options;
    options.width = bench::kWidth;
    options.height = bench::kHeight;
    options.surface = SurfaceKind::Offscreen;
    options.msaaSamples = 4;  // as a window has it; RB_BENCH_MSAA=0 measures without
    if (const char* samples = std::getenv("RB_BENCH_MSAA")) options.msaaSamples = std::atoi(samples);
    std::string error;
    bench::gl().context = GlContext::create(options, error);
    if (!bench::gl().context) {
        std::fprintf(stderr, "bench_render: %s\n", error.c_str());
        return 1;
    }
    bench::gl().renderer = std::make_unique<GlRenderer>();
    if (!bench::gl().renderer->init(*bench::gl().context, error)) {
        std::fprintf(stderr, "bench_render: %s\n", error.c_str());
        return 1;
    }
    std::fprintf(stderr, "bench_render: %s, %dx MSAA\n", bench::gl().context->description().c_str(),
                 bench::gl().context->msaaSamples());
    int rc = 0;
    if (!dumpDir.empty()) {
        rc = bench::dump(dumpDir) ? 0 : 1;
    } else {
        benchmark::Initialize(&argc, argv);
        if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
    }
    bench::gl().renderer.reset();
    bench::gl().context.reset();
    return rc;
}
