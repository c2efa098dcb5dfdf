// Level scene load time and cold start of the headless runner.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "app/GameTypes.h"
#include "app/Options.h"
#include "app/Session.h"
#include "platform/runtime/Runtime.h"
#include "platform/scene/EngineOptions.h"

extern char** environ;

namespace rb {
namespace {

std::filesystem::path scratch(const char* name) {
    auto dir = std::filesystem::temp_directory_path() / ("railblade-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    return dir / name;
}

// Loading a level scene between frames: parsing, building, prefabs (cached after the first load),
// checks, and the creation calls of every behaviour.
void BM_LoadLevelScene(benchmark::State& state) {
    EngineOptions o;
    o.assetDir = RAILBLADE_ASSET_DIR;
    o.seed = 1;
    o.logEcho = Log::Echo::Silent;
    Runtime engine(gameTypes(), std::move(o));
    for (auto _ : state) {
        auto fault = engine.loadSceneNow("Level1");
        if (fault) state.SkipWithError(fault->c_str());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_LoadLevelScene)->Unit(benchmark::kMillisecond);

// A fresh engine with a fresh store file, up to the first frame of the first level, in process.
void BM_StartToFirstLevelFrame(benchmark::State& state) {
    int run = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Options opt;
        opt.assets = RAILBLADE_ASSET_DIR;  // the program finds them beside itself; a benchmark is elsewhere
        opt.headless = true;
        opt.seed = 1;
        opt.store = scratch(("start-" + std::to_string(run++) + ".db").c_str());
        std::filesystem::remove(opt.store);
        state.ResumeTiming();
        Session session(opt);
        session.engine().log().setEcho(Log::Echo::Silent);
        if (session.start()) state.SkipWithError("start scene failed");
        session.frame();  // the start scene's frame; the level loads after it
        session.frame();  // the first level frame
        if (session.engine().activeSceneIndex() != 1) state.SkipWithError("level 1 not reached");
    }
}
BENCHMARK(BM_StartToFirstLevelFrame)->Unit(benchmark::kMillisecond);

// The whole program: process start, store, start scene, first level frame, exit.
void BM_ColdStartProcess(benchmark::State& state) {
    const std::string bin = std::string(RAILBLADE_BENCH_BINARY);
    int run = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const std::string store = scratch(("cold-" + std::to_string(run++) + ".db").c_str()).string();
        std::filesystem::remove(store);
        std::string a0 = bin, a1 = "--headless", a2 = "--frames", a3 = "2", a4 = "--store", a5 = store;
        char* argv[] = {a0.data(), a1.data(), a2.data(), a3.data(), a4.data(), a5.data(), nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        state.ResumeTiming();
        pid_t pid = 0;
        if (posix_spawn(&pid, bin.c_str(), &actions, nullptr, argv, environ) != 0) {
            state.SkipWithError("cannot start the program");
            break;
        }
        int status = 0;
        waitpid(pid, &status, 0);
        state.PauseTiming();
        posix_spawn_file_actions_destroy(&actions);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) state.SkipWithError("the program failed");
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ColdStartProcess)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
}  // namespace rb

BENCHMARK_MAIN();
