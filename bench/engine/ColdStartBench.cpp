// Cold start of the headless runner, first launch against later launches: the whole program (process
// start, store, start scene, first level frame, exit) with a store file that does not exist yet, and with
// the store that launch left behind. Each iteration runs both, one after the other, so the ratio compares
// runs made under the same machine load. Counters: median milliseconds of each and their ratio.
// RAILBLADE_BENCH_PROGRAM names another build of the program to launch, to set two builds side by side.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace rb {
namespace {

using Clock = std::chrono::steady_clock;

// Runs the program for two frames on `store`; the wall time in milliseconds, or a negative value when it
// could not start or failed.
double launch(const std::string& store) {
    const char* other = std::getenv("RAILBLADE_BENCH_PROGRAM");
    const std::string bin = other != nullptr && *other != '\0' ? other : RAILBLADE_BENCH_BINARY;
    std::string a0 = bin, a1 = "--headless", a2 = "--frames", a3 = "2", a4 = "--store", a5 = store;
    char* argv[] = {a0.data(), a1.data(), a2.data(), a3.data(), a4.data(), a5.data(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const auto t0 = Clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, bin.c_str(), &actions, nullptr, argv, environ);
    int status = 0;
    if (spawned == 0) waitpid(pid, &status, 0);
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1.0;
    return ms;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}

void removeStore(const std::filesystem::path& store) {
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
        std::filesystem::remove(store.string() + suffix);
    }
}

void BM_ColdStartFreshVsExistingStore(benchmark::State& state) {
    const auto store = std::filesystem::temp_directory_path() /
                       ("railblade-bench-coldstart-" + std::to_string(::getpid()) + ".db");
    std::vector<double> fresh, existing;
    for (auto _ : state) {
        removeStore(store);
        const double first = launch(store.string());
        const double later = launch(store.string());
        if (first < 0 || later < 0) {
            state.SkipWithError("the program failed");
            break;
        }
        fresh.push_back(first);
        existing.push_back(later);
    }
    removeStore(store);
    const double f = median(fresh), x = median(existing);
    state.counters["fresh_ms"] = f;
    state.counters["existing_ms"] = x;
    state.counters["fresh_over_existing"] = x > 0 ? f / x : 0.0;
}
BENCHMARK(BM_ColdStartFreshVsExistingStore)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
}  // namespace rb
