// Peak memory of a screenshot, as the driver takes one: the program is started with `--driver`, asked
// for a screen of W x H, one frame and a screenshot, and its peak resident set is read from the kernel
// (wait4). Each iteration runs the default screen (1080 x 1920) and the large one side by side, so that
// the difference is the large picture's own cost; it is set against the bound docs/driver.md gives:
// the offscreen surface (colour and depth, 4 bytes a pixel each, no multisampling past
// Display::kMsaaPixels) and a band of rows read back as the PNG takes them. Counters: peak MiB of each
// run, the large one's extra bytes a pixel, and that against the bound's 8.
// RAILBLADE_BENCH_PROGRAM names another build of the program, to set two builds side by side; the
// stores go into a fresh folder under TMPDIR.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

extern char** environ;

namespace rb {
namespace {

namespace fs = std::filesystem;

// Peak resident bytes of one driver run that takes a `width` x `height` screenshot; -1 on failure.
double screenshotPeak(const fs::path& dir, int width, int height) {
    const fs::path commands = dir / "commands.jsonl";
    const fs::path picture = dir / "shot.png";
    std::ofstream(commands) << "{\"cmd\":\"screen\",\"width\":" << width << ",\"height\":" << height
                            << "}\n{\"cmd\":\"step\"}\n{\"cmd\":\"screenshot\",\"file\":\""
                            << picture.string() << "\"}\n";
    const char* other = std::getenv("RAILBLADE_BENCH_PROGRAM");
    std::string bin = other != nullptr && *other != '\0' ? other : RAILBLADE_BENCH_BINARY;
    std::string a1 = "--driver", a2 = "--store", a3 = (dir / "shot.db").string();
    char* argv[] = {bin.data(), a1.data(), a2.data(), a3.data(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, commands.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, bin.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    rusage usage{};
    if (spawned == 0) wait4(pid, &status, 0, &usage);
    std::error_code ec;
    const auto written = fs::file_size(picture, ec);
    fs::remove(picture, ec);
    for (const char* suffix : {"", "-wal", "-shm", "-journal"})
        fs::remove(dir / (std::string("shot.db") + suffix), ec);
    if (spawned != 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0 || written == 0) return -1.0;
    return static_cast<double>(usage.ru_maxrss) * 1024.0;  // kilobytes on Linux
}

void BM_ScreenshotPeakMemory(benchmark::State& state) {
    const int side = static_cast<int>(state.range(0));
    std::string pattern = (fs::temp_directory_path() / "rb-shot-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        state.SkipWithError("no temporary folder");
        return;
    }
    const fs::path dir = pattern;
    double small = 0.0, large = 0.0;
    for (auto _ : state) {
        small = screenshotPeak(dir, 1080, 1920);
        large = screenshotPeak(dir, side, side);
        if (small < 0.0 || large < 0.0) {
            state.SkipWithError("the driver run failed");
            break;
        }
    }
    std::error_code ec;
    fs::remove_all(dir, ec);
    const double pixels = static_cast<double>(side) * side - 1080.0 * 1920.0;
    const double perPixel = (large - small) / pixels;
    state.counters["defaultMiB"] = small / (1 << 20);
    state.counters["largeMiB"] = large / (1 << 20);
    state.counters["extraBytesPerPixel"] = perPixel;
    state.counters["ofBound"] = perPixel / 8.0;
}
BENCHMARK(BM_ScreenshotPeakMemory)
    ->ArgName("side")
    ->Arg(4096)
    ->Arg(8192)
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

}  // namespace
}  // namespace rb
