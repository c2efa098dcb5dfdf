// The game's frames on a store file whose every sync takes 10 ms more than the disk's (a phone's slow
// flash), the bot playing levels (won and lost, the screens after them writing what they write), with the
// store writing its file on the game's own thread and from its writer thread, side by side. Arguments:
// writer thread (0/1), injected ms per sync. Counters: the frame's median, p99, p99.9 and worst in ms, and
// the frames over 16.7 ms (level frames only: from the first frame the rider exists; scene loads are among
// them in every case), syncs made on the game's thread and in all, and how long a write took to be in the
// file, measured at the end of each frame (p99 and worst, ms). The frames are not paced: headless, a frame
// takes well under a millisecond, so syncs fall in fewer than 1 % of them and the p99 alone hides them.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <deque>
#include <filesystem>
#include <vector>

#include "BenchDir.h"
#include "app/AutoplayBot.h"
#include "app/Session.h"
#include "platform/scene/Engine.h"
#include "platform/store/FaultVfs.h"
#include "platform/store/sqlite/SqliteStore.h"
#include "support/BotOnFile.h"

namespace rb {
namespace {

using Clock = std::chrono::steady_clock;
constexpr int kFrames = 5000;

double percentileOf(std::vector<double> v, double p) {
    if (v.empty()) return 0.0;
    const auto at = static_cast<std::ptrdiff_t>(p * static_cast<double>(v.size() - 1));
    std::nth_element(v.begin(), v.begin() + at, v.end());
    return v[static_cast<std::size_t>(at)];
}

double msSince(Clock::time_point t) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
}

void LevelFrameSlowSync(benchmark::State& state) {
    const bool writerThread = state.range(0) != 0;
    const auto delay = std::chrono::milliseconds(state.range(1));
    std::vector<double> frameMs;
    std::vector<double> writeMs;
    int gameThreadSyncs = 0;
    int syncs = 0;
    for (auto _ : state) {
        const std::filesystem::path dir = bench::benchDir();
        {
            test::FaultVfs vfs;  // before the game: its store closes first
            vfs.delaySyncs(delay);
            Session session(test::botOnFile(dir / "store.db", writerThread));
            Engine& e = session.engine();
            e.log().setEcho(Log::Echo::Silent);
            if (session.start()) {
                state.SkipWithError("start failed");
                return;
            }
            const auto* store = dynamic_cast<const SqliteStore*>(&e.store());
            if (store == nullptr || !store->isPersistent()) {
                state.SkipWithError("no store file");
                return;
            }
            AutoplayBot bot(e);
            bool level = false;
            std::deque<std::pair<std::uint64_t, Clock::time_point>> waiting;  // write number, made by
            for (int f = 0; f < kFrames; ++f) {
                const auto t0 = Clock::now();
                bot.beforeFrame();
                session.frame();
                const double ms = msSince(t0);
                level = level || e.find("Rider") != nullptr;
                if (level) frameMs.push_back(ms);
                if (const std::uint64_t made = store->writesMade();
                    waiting.empty() ? made > store->durableWrites() : made > waiting.back().first) {
                    waiting.emplace_back(made, t0);
                }
                while (!waiting.empty() && waiting.front().first <= store->durableWrites()) {
                    writeMs.push_back(msSince(waiting.front().second));
                    waiting.pop_front();
                }
            }
            gameThreadSyncs += vfs.syncsOnOwnThread();  // the closing's included once the session ends
            syncs += vfs.syncs();
        }
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    state.counters["p50_ms"] = percentileOf(frameMs, 0.5);
    state.counters["p99_ms"] = percentileOf(frameMs, 0.99);
    state.counters["p999_ms"] = percentileOf(frameMs, 0.999);
    state.counters["max_ms"] = frameMs.empty() ? 0.0 : *std::max_element(frameMs.begin(), frameMs.end());
    state.counters["over_16ms"] = static_cast<double>(
        std::count_if(frameMs.begin(), frameMs.end(), [](double ms) { return ms > 1000.0 / 60; }));
    state.counters["level_frames"] = static_cast<double>(frameMs.size());
    state.counters["game_thread_syncs"] = gameThreadSyncs;
    state.counters["syncs"] = syncs;
    state.counters["write_p99_ms"] = percentileOf(writeMs, 0.99);
    state.counters["write_max_ms"] =
        writeMs.empty() ? 0.0 : *std::max_element(writeMs.begin(), writeMs.end());
}
BENCHMARK(LevelFrameSlowSync)
    ->ArgNames({"writer", "sync_ms"})
    ->Args({0, 0})
    ->Args({0, 10})
    ->Args({1, 0})
    ->Args({1, 10})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace rb
