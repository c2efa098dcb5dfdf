// Logic and physics per frame over whole autoplay runs, headless (nothing drawn): every frame of a level
// from its first frame to the finish (or the rider's death) and half a second of the finish screens. The
// game's frame is timed without the bot's own look at the scene (median_us, p99_us, max_us) and with it
// (with_bot_median_us, with_bot_p99_us), and the bot alone (bot_median_us, bot_share: its part of the
// whole headless run's time).
// One benchmark per level (levels still empty report an error and are skipped); each iteration is one run
// with its own seed. Counters: median, 99th percentile and worst frame in microseconds, over all frames of
// all runs of that level; won (share of runs that reached the finish) and unfinished (runs still going at
// the frame limit).
//   bench_game --benchmark_filter=AutoplayRun    RB_BENCH_LEVELS=1-12 limits the levels, RB_BENCH_RUNS=N
//   plays each level N times (3; more for a profile), RB_BENCH_BACK_TO_BACK=1 leaves out the rest of the
//   frame after a cut (the next frame then waits for the worker)
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "app/AutoplayBot.h"
#include "app/Options.h"
#include "app/Session.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Engine.h"
#include "platform/slicer/Sliceable.h"
#include "run/CameraMovement.h"

namespace rb {
namespace {

// 90 s at 60 fps, as the level tests allow: the longest route rides for about a minute. A run that is
// still going at the limit is counted in `unfinished` (the bot or the level is at fault, not the limit).
constexpr int kMaxFrames = 90 * 60;
constexpr int kFramesAfterEnd = 30;  // the finish screens' first half second is part of the run
constexpr int kLevelCount = 40;

using Clock = std::chrono::steady_clock;

struct Run {
    std::vector<double> frameUs;
    std::vector<double> botUs;
    bool hasRider = false;
    bool finished = false;
    bool died = false;
    bool ended() const { return finished || died; }
};

void removeStore(const std::filesystem::path& store) {
    for (const char* suffix : {"", "-wal", "-shm", "-journal"})
        std::filesystem::remove(store.string() + suffix);
}

// Frames here run back to back, but in play a frame lasts a sixtieth of a second: drawing it and waiting
// for the display leave the slicer's worker that long to finish a cut before the next frame applies it.
// After a frame that cut, the rest of that sixtieth passes outside the timing, as in play.
void giveTheWorkerTheRestOfTheFrame(Engine& e, Clock::time_point frameStart) {
    const std::vector<Behaviour*> live = e.liveBehaviours();
    const bool cutPending = std::any_of(live.begin(), live.end(), [](Behaviour* b) {
        const auto* s = dynamic_cast<const Sliceable*>(b);
        return s && s->cutPending();
    });
    if (cutPending) std::this_thread::sleep_until(frameStart + std::chrono::microseconds(16667));
}

Run playOnce(const Options& o, int level) {
    Session session(o);
    Engine& e = session.engine();
    e.log().setEcho(Log::Echo::Silent);
    e.setEventCapture(true);  // how the run's end is seen
    Run run;
    if (session.start()) return run;
    session.frame();  // the start scene's frame: it routes to the level sequence's level, replaced here
    if (e.loadSceneNow(level)) return run;
    // Levels still being made are empty scenes: nothing to play.
    run.hasRider = e.findFirst<CameraMovement>() != nullptr;
    if (!run.hasRider) return run;
    AutoplayBot bot(e);
    const bool paced = std::getenv("RB_BENCH_BACK_TO_BACK") == nullptr;
    int endedAt = -1;
    for (int f = 0; f < kMaxFrames; ++f) {
        const auto b0 = Clock::now();
        bot.beforeFrame();
        const auto t0 = Clock::now();
        run.botUs.push_back(std::chrono::duration<double, std::micro>(t0 - b0).count());
        session.frame();
        run.frameUs.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
        if (paced) giveTheWorkerTheRestOfTheFrame(e, t0);
        for (const auto& ev : e.takeEvents()) {
            if (ev.name == "CameraMovement.onReachedFinish") run.finished = true;
            if (ev.name == "CameraMovement.onDeath") run.died = true;
        }
        if ((run.finished || run.died) && endedAt < 0) endedAt = f;
        if (endedAt >= 0 && f - endedAt >= kFramesAfterEnd) break;
    }
    return run;
}

Run playOnce(int level, std::uint64_t seed) {
    Options o;
    o.assets = RAILBLADE_ASSET_DIR;  // the program finds them beside itself; a benchmark is elsewhere
    o.headless = o.autoplay = true;
    o.seed = seed;
    o.store =
        std::filesystem::temp_directory_path() /
        ("railblade-bench-autoplay-" + std::to_string(::getpid()) + "-" + std::to_string(level) + ".db");
    removeStore(o.store);
    Run run = playOnce(o, level);
    removeStore(o.store);
    return run;
}

double percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    const auto i = static_cast<std::size_t>(p * static_cast<double>(v.size() - 1) + 0.5);
    return v[std::min(i, v.size() - 1)];
}

void BM_AutoplayRun(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    std::vector<double> all, bot, withBot;
    int finished = 0;
    int unfinished = 0;
    int runs = 0;
    for (auto _ : state) {
        const Run run = playOnce(level, static_cast<std::uint64_t>(11 + runs));
        if (!run.hasRider) {
            state.SkipWithError("no rider in this level");
            return;
        }
        all.insert(all.end(), run.frameUs.begin(), run.frameUs.end());
        bot.insert(bot.end(), run.botUs.begin(), run.botUs.end());
        for (std::size_t f = 0; f < run.frameUs.size(); ++f) withBot.push_back(run.frameUs[f] + run.botUs[f]);
        finished += run.finished && !run.died ? 1 : 0;
        unfinished += run.ended() ? 0 : 1;
        ++runs;
    }
    state.counters["frames"] = static_cast<double>(all.size());
    state.counters["median_us"] = percentile(all, 0.5);
    state.counters["p99_us"] = percentile(all, 0.99);
    state.counters["with_bot_median_us"] = percentile(withBot, 0.5);
    state.counters["with_bot_p99_us"] = percentile(withBot, 0.99);
    state.counters["bot_median_us"] = percentile(bot, 0.5);
    double botSum = 0.0, frameSum = 0.0;
    for (std::size_t f = 0; f < all.size(); ++f) {
        botSum += bot[f];
        frameSum += all[f];
    }
    state.counters["bot_share"] = botSum / std::max(1e-9, botSum + frameSum);
    state.counters["max_us"] = all.empty() ? 0.0 : *std::max_element(all.begin(), all.end());
    state.counters["won"] = static_cast<double>(finished) / static_cast<double>(std::max(1, runs));
    state.counters["unfinished"] = static_cast<double>(unfinished);
}

int registerLevels() {
    int first = 1, last = kLevelCount;
    if (const char* range = std::getenv("RB_BENCH_LEVELS")) {
        const std::string r = range;
        const auto dash = r.find('-');
        first = std::atoi(r.substr(0, dash).c_str());
        last = dash == std::string::npos ? first : std::atoi(r.substr(dash + 1).c_str());
    }
    const char* runs = std::getenv("RB_BENCH_RUNS");
    const int iterations = runs ? std::max(1, std::atoi(runs)) : 3;
    for (int level = std::max(1, first); level <= std::min(kLevelCount, last); ++level) {
        benchmark::RegisterBenchmark(("BM_AutoplayRun/Level" + std::to_string(level)).c_str(), BM_AutoplayRun)
            ->Arg(level)
            ->Iterations(iterations)
            ->Unit(benchmark::kMillisecond);
    }
    return 0;
}
const int kRegistered = registerLevels();

}  // namespace
}  // namespace rb
