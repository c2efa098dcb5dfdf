// Main-thread cost of an enemy's death cut: the Cut call, the frames while the worker cuts, and the frame
// that turns the result into debris; and a level frame with its enemies, for scale.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <thread>

#include "app/GameTypes.h"
#include "platform/runtime/Runtime.h"
#include "platform/scene/EngineOptions.h"
#include "platform/scene/SceneLibrary.h"
#include "platform/slicer/Sliceable.h"

namespace rb {
namespace {

using Clock = std::chrono::steady_clock;

std::unique_ptr<Engine> makeEngine() {
    EngineOptions o;
    o.assetDir = RAILBLADE_ASSET_DIR;
    o.seed = 1;
    o.logEcho = Log::Echo::Silent;
    return std::make_unique<Runtime>(gameTypes(), std::move(o));
}

double since(Clock::time_point t0) {
    return std::chrono::duration<double>(Clock::now() - t0).count();
}

bool piecesIn(const Engine& e) {
    for (const auto& r : e.roots()) {
        if (r->name().ends_with(" piece")) return true;
    }
    return false;
}

// One swordsman (3,240-triangle body and its blade) cut through the chest per iteration. The iteration
// time is the main thread's share: Cut plus the frame that applies the pieces (the next one), with the
// rest of the cut's frame (its rendering, 1/60 s at most) spent between them as in play. Counters: the
// Cut call alone, and the wall time from Cut to pieces.
void BM_EnemyCutMainThread(benchmark::State& state) {
    auto engine = makeEngine();
    const std::string scene = R"({"name": "b", "objects": [
        {"name": "Blade", "transform": {"position": [0, 1.2, 0.3], "rotation": [0, 0, 30]}}]})";
    auto built = engine->scenes().buildSceneFromText("bench", scene);
    for (auto& r : built.roots) engine->adoptRoot(std::move(r));
    const auto& planeTransform = engine->find("Blade")->transform();
    const GameObject* prefab = engine->scenes().prefab("enemy_sword").root;
    if (!prefab) {
        state.SkipWithError("no enemy_sword prefab");
        return;
    }
    double cutSeconds = 0.0, pendingSeconds = 0.0, latencySeconds = 0.0;
    long pendingFrames = 0;
    for (auto _ : state) {
        GameObject& enemy = engine->instantiate(*prefab, {0, 0, 0}, glm::quat(1, 0, 0, 0));
        engine->step(1.0f / 60);
        auto* slicer = enemy.findChild("Enemy")->getComponent<Sliceable>();

        const auto t0 = Clock::now();
        slicer->Cut(planeTransform);
        double mainThread = since(t0);
        cutSeconds += mainThread;
        std::this_thread::sleep_until(t0 + std::chrono::microseconds(16667));
        while (true) {
            const auto f0 = Clock::now();
            engine->step(1.0f / 60);
            const double frame = since(f0);
            if (piecesIn(*engine)) {
                mainThread += frame;
                break;
            }
            pendingSeconds += frame;
            ++pendingFrames;
        }
        latencySeconds += since(t0);
        state.SetIterationTime(mainThread);

        engine->destroy(enemy);
        for (const auto& r : engine->roots()) {
            if (r->name().ends_with(" piece")) engine->destroy(*r);
        }
        engine->step(1.0f / 60);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["cut_call_us"] = 1e6 * cutSeconds / n;
    state.counters["pending_frame_us"] =
        pendingFrames ? 1e6 * pendingSeconds / static_cast<double>(pendingFrames) : 0;
    state.counters["cut_to_pieces_ms"] = 1e3 * latencySeconds / n;
}
// A fixed count: each iteration also waits out the rest of a frame, which the manual time leaves out.
BENCHMARK(BM_EnemyCutMainThread)->UseManualTime()->Iterations(120)->Unit(benchmark::kMicrosecond);

// A frame of a level with its enemies standing by (no rendering): the baseline the figures above add to.
void BM_LevelFrameWithEnemies(benchmark::State& state) {
    auto engine = makeEngine();
    if (auto fault = engine->loadSceneNow("Level7")) {
        state.SkipWithError(fault->c_str());
        return;
    }
    for (auto _ : state) engine->step(1.0f / 60);
}
BENCHMARK(BM_LevelFrameWithEnemies)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace rb

BENCHMARK_MAIN();
