// Plane cuts of icospheres from 1,280 to 1,310,720 triangles and of the swordsman's body (enemy_sword,
// 3,240 triangles): our slicer (prepared target, warm buffers, the pieces' arrays from the pool the last
// pieces went back to, as the game's worker cuts; into truly fresh pages; into the last result in place;
// the same without the helper threads that the default uses for large meshes; and cold from a bare mesh),
// CGAL's closed clip of both sides, and a memcpy of as many bytes as the cut writes, on as many threads as
// the cut uses, as the floor. The game's blade meets a target at any angle and height: every family cuts
// the same 64 varied planes in turn (`ours_one_plane` and `cgal_one_plane` keep the single plane of the
// earlier figures). Each repetition times one cut; the summary gives median and p95 per cut, and the
// ratios. `bench_slicer --verify` compares the side volumes with CGAL's instead of timing.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <malloc.h>
#include <sys/resource.h>

#include "CgalClipper.h"
#include "platform/mesh/MeshMeasure.h"
#include "platform/mesh/MeshPrimitives.h"
#include "platform/render/MeshLibrary.h"
#include "platform/slicer/MeshPool.h"
#include "platform/slicer/MeshSlicer.h"
#include "platform/slicer/PassPool.h"

namespace {

using rb::MeshData;
using rb::SlicePlane;

constexpr int kMinLevel = 3;
constexpr int kMaxLevel = 8;
constexpr int kSword = 0;  // the argument that stands for enemy_sword's body among the sphere levels
constexpr std::size_t kPlaneCount = 64;

const MeshData& subject(int level) {
    static std::map<int, MeshData> cache;
    auto it = cache.find(level);
    if (it != cache.end()) return it->second;
    if (level == kSword) {
        rb::MeshLibrary library{RAILBLADE_ASSET_DIR};
        const rb::MeshLibrary::Result loaded = library.get("enemy_sword");
        if (!loaded.mesh) {
            std::fprintf(stderr, "enemy_sword: %s\n", loaded.error.c_str());
            std::exit(1);
        }
        return cache.emplace(level, *loaded.mesh).first->second;
    }
    return cache.emplace(level, rb::mesh::icosphere(level, 1.0f)).first->second;
}

const rb::SliceTarget& target(int level) {
    static std::map<int, std::unique_ptr<rb::SliceTarget>> cache;
    auto& slot = cache[level];
    if (!slot) slot = std::make_unique<rb::SliceTarget>(rb::SliceTarget::borrow(subject(level)));
    return *slot;
}

// As the game cuts: its slicer component puts every part of a side into one piece (no object of the game
// splits parts), so a model of many closed parts (enemy_sword) falls as two pieces.
rb::SliceOptions gameOptions() {
    rb::SliceOptions options;
    options.parts = rb::PartSplit::WholeSide;
    return options;
}

// The single plane of the earlier figures.
const SlicePlane kPlane{{0.013f, 0.021f, -0.017f}, glm::normalize(glm::vec3{0.3f, 1.0f, 0.2f})};

// 64 planes at any angle, through points spread over the middle half of the mesh's extent along their
// normal, each one that cuts the mesh in two or more pieces (seeded: every run and family cuts the same).
const std::vector<SlicePlane>& planes(int level) {
    static std::map<int, std::vector<SlicePlane>> cache;
    auto& out = cache[level];
    if (!out.empty()) return out;
    const MeshData& m = subject(level);
    glm::vec3 lo(1e30f), hi(-1e30f);
    for (const glm::vec3& p : m.positions) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    const glm::vec3 centre = 0.5f * (lo + hi), half = 0.5f * (hi - lo);
    std::mt19937 rng(25);
    std::normal_distribution<float> gauss;
    std::uniform_real_distribution<float> along(-0.5f, 0.5f);
    rb::MeshSlicer slicer;
    while (out.size() < kPlaneCount) {
        const glm::vec3 n = glm::normalize(glm::vec3(gauss(rng), gauss(rng), gauss(rng)));
        const float reach = glm::dot(glm::abs(n), half);
        const SlicePlane plane{centre + n * (along(rng) * reach), n};
        const rb::SliceResult r = slicer.cut(target(level), plane, {});
        if (r.status == rb::SliceStatus::Cut && r.pieces.size() >= 2) out.push_back(plane);
    }
    return out;
}

// Each family and size walks the planes from the first: a repetition count that is a multiple of 64 (or
// the same count) gives every family the same planes.
struct PlaneWalk {
    const std::vector<SlicePlane>& all;
    std::size_t next = 0;
    const SlicePlane& operator()() { return all[next++ % all.size()]; }
};
PlaneWalk& walk(const std::string& family, int level) {
    static std::map<std::pair<std::string, int>, std::unique_ptr<PlaneWalk>> cache;
    auto& slot = cache[{family, level}];
    if (!slot) slot = std::make_unique<PlaneWalk>(PlaneWalk{planes(level)});
    return *slot;
}

std::size_t meshBytes(const MeshData& m) {
    return m.positions.size() * sizeof(glm::vec3) + m.normals.size() * sizeof(glm::vec3) +
           m.colors.size() * sizeof(glm::vec4) + m.uvs.size() * sizeof(glm::vec2) +
           m.indices.size() * sizeof(std::uint32_t);
}

long minorFaults() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_minflt;
}

// Page faults over all repetitions of a family and size, and the cuts they came from, for the summary's
// mean per cut.
std::map<std::pair<std::string, int>, std::pair<double, double>>& faultTotals() {
    static std::map<std::pair<std::string, int>, std::pair<double, double>> totals;
    return totals;
}
void countFaults(const std::string& family, int level, long faults, benchmark::IterationCount cuts) {
    auto& [sum, n] = faultTotals()[{family, level}];
    sum += static_cast<double>(faults);
    n += static_cast<double>(cuts);
}
double faultsPerCut(const std::string& family, int level) {
    const auto it = faultTotals().find({family, level});
    return it == faultTotals().end() || it->second.second == 0 ? 0.0 : it->second.first / it->second.second;
}

void setCounters(benchmark::State& state, const MeshData& m) {
    state.counters["tris/s"] = benchmark::Counter(static_cast<double>(m.triangleCount()),
                                                  benchmark::Counter::kIsIterationInvariantRate);
    state.counters["tris"] = static_cast<double>(m.triangleCount());
}

// As the game's worker cuts: prepared target, warm buffers, the pieces' arrays taken from the pool that
// the previous cut's pieces went back to when their last owner let go. `next` gives the plane.
template <typename NextPlane>
void cutPooled(benchmark::State& state, NextPlane&& next, const rb::SliceOptions& options = gameOptions()) {
    const int level = static_cast<int>(state.range(0));
    const rb::SliceTarget& t = target(level);
    static std::map<std::pair<int, bool>,
                    std::pair<std::unique_ptr<rb::MeshSlicer>, std::unique_ptr<rb::MeshPool>>>
        kept;
    auto& [slicer, pool] = kept[{level, options.parts == rb::PartSplit::Connected}];
    auto cutOnce = [&](const SlicePlane& plane) {
        rb::SliceResult result;
        rb::MeshSlicer::takeStorage(t, *pool, result);
        slicer->cut(t, plane, options, result);
        std::vector<std::shared_ptr<const MeshData>> shared;
        for (rb::SlicePiece& piece : result.pieces) shared.push_back(pool->share(std::move(piece.mesh)));
        return shared;
    };
    if (!slicer) {
        // Warm buffers and pool on the first repetition, untimed; the later ones keep them, as the worker.
        slicer = std::make_unique<rb::MeshSlicer>();
        pool = std::make_unique<rb::MeshPool>();
        for (const SlicePlane& p : planes(level)) cutOnce(p);
    }
    for (auto _ : state) {
        const std::vector<std::shared_ptr<const MeshData>> pieces = cutOnce(next());
        benchmark::DoNotOptimize(pieces.data());
        if (pieces.size() < 2) state.SkipWithError("expected two pieces or more");
    }
    setCounters(state, subject(level));
}

void oursPrepared(benchmark::State& state) {
    cutPooled(state, walk("ours_prepared", static_cast<int>(state.range(0))));
}

void oursOnePlane(benchmark::State& state) {
    cutPooled(state, [] { return kPlane; });
}

// Every connected part of a side a piece of its own (the earlier figures' case): enemy_sword's closed parts
// that the plane misses each fall as a piece.
void oursConnected(benchmark::State& state) {
    cutPooled(state, walk("ours_connected", static_cast<int>(state.range(0))), rb::SliceOptions{});
}

// From the first call on, for the rest of the run (the families that call it run last): every allocation
// of a page or more gets pages fresh from the kernel, and the heap's top goes back on every free.
void freshPagesFromHere() {
    static const bool fresh = [] {
        mallopt(M_MMAP_THRESHOLD, 4096);
        mallopt(M_TRIM_THRESHOLD, 0);
        mallopt(M_TOP_PAD, 0);
        return malloc_trim(0) >= 0;
    }();
    benchmark::DoNotOptimize(fresh);
}

// The first cut into memory the process never touched: with the mmap threshold lowered, the heap's top
// trimmed on every free (no pad kept) and the free pages handed back before each cut (untimed), every
// array of the result lands on pages fresh from the kernel, so each cut pays the page faults of its output
// (as a first cut after a load would, had the load not readied the target: ours_first). The summary gives
// the page faults per cut.
void oursFresh(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    const rb::SliceTarget& t = target(level);
    PlaneWalk& next = walk("ours_fresh", level);
    static std::map<int, std::unique_ptr<rb::MeshSlicer>> kept;
    auto& slicer = kept[level];
    const rb::SliceOptions options = gameOptions();
    if (!slicer) {
        slicer = std::make_unique<rb::MeshSlicer>();
        for (const SlicePlane& p : planes(level)) benchmark::DoNotOptimize(slicer->cut(t, p, options));
    }
    freshPagesFromHere();
    const long faults = minorFaults();
    for (auto _ : state) {
        // Free pages the earlier families left in the heap's bins go back to the kernel too.
        state.PauseTiming();
        malloc_trim(0);
        state.ResumeTiming();
        rb::SliceResult result = slicer->cut(t, next(), options);
        benchmark::DoNotOptimize(result.pieces.data());
    }
    countFaults("ours_fresh", level, minorFaults() - faults, state.iterations());
    setCounters(state, subject(level));
}

// The game's first cut after a level load: the worker readied the target at the load (a new slicer and
// pool here, MeshSlicer::reserveFor, untimed), so the pieces go into storage already written through
// while everything else lands on fresh pages as in ours_fresh. The summary gives its page faults per cut.
void oursFirst(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    const rb::SliceTarget& t = target(level);
    PlaneWalk& next = walk("ours_first", level);
    const rb::SliceOptions options = gameOptions();
    freshPagesFromHere();
    long faults = 0;
    for (auto _ : state) {
        state.PauseTiming();
        malloc_trim(0);
        auto slicer = std::make_unique<rb::MeshSlicer>();
        auto pool = std::make_unique<rb::MeshPool>();
        slicer->reserveFor(t, *pool);
        rb::SliceResult result;
        rb::MeshSlicer::takeStorage(t, *pool, result);
        const long before = minorFaults();
        state.ResumeTiming();
        slicer->cut(t, next(), options, result);
        state.PauseTiming();
        faults += minorFaults() - before;
        benchmark::DoNotOptimize(result.pieces.data());
        result = {};
        slicer.reset();
        pool.reset();
        state.ResumeTiming();
    }
    countFaults("ours_first", level, faults, state.iterations());
    setCounters(state, subject(level));
}

// The output storage of the last cut reused in place.
void cutInPlace(benchmark::State& state, int helpers, const char* family) {
    const int level = static_cast<int>(state.range(0));
    const rb::SliceTarget& t = target(level);
    PlaneWalk& next = walk(family, level);
    static std::map<std::pair<int, int>, std::pair<std::unique_ptr<rb::MeshSlicer>, rb::SliceResult>> kept;
    auto& [slicer, result] = kept[{helpers, level}];
    const rb::SliceOptions options = gameOptions();
    if (!slicer) {
        slicer = std::make_unique<rb::MeshSlicer>(helpers);
        for (const SlicePlane& p : planes(level)) slicer->cut(t, p, options, result);  // warm, untimed
    }
    const long faults = minorFaults();
    for (auto _ : state) {
        slicer->cut(t, next(), options, result);
        benchmark::DoNotOptimize(result.pieces.data());
    }
    countFaults(family, level, minorFaults() - faults, state.iterations());
    setCounters(state, subject(level));
}

void oursReused(benchmark::State& state) {
    cutInPlace(state, rb::MeshSlicer::defaultHelpers(), "ours_reused");
}

// Without helper threads (the default takes them from the hardware for large meshes): what the chunks
// gain (or lose, on a machine whose cores are busy) in this run.
void oursAlone(benchmark::State& state) {
    cutInPlace(state, 0, "ours_alone");
}

void oursCold(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    const MeshData& m = subject(level);
    PlaneWalk& next = walk("ours_cold", level);
    for (auto _ : state) {
        rb::SliceResult result = rb::cut(m, next(), gameOptions());
        benchmark::DoNotOptimize(result.pieces.data());
    }
    setCounters(state, m);
}

// The floor: a memcpy of as many bytes as the cut writes (its pieces' arrays, over the planes on
// average), into reused memory, in as many chunks on as many threads as the cut passes use at this size.
void memcpyMesh(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    std::size_t bytes = 0;
    rb::MeshSlicer probe;
    for (const SlicePlane& p : planes(level)) {
        for (const rb::SlicePiece& piece : probe.cut(target(level), p, gameOptions()).pieces)
            bytes += meshBytes(piece.mesh);
    }
    bytes /= planes(level).size();
    const bool parallel = subject(level).triangleCount() >= rb::MeshSlicer::kParallelTriangles;
    const int helpers = parallel ? rb::MeshSlicer::defaultHelpers() : 0;
    rb::PassPool pool(helpers);
    const std::size_t chunks = helpers == 0 ? 1 : 4 * static_cast<std::size_t>(helpers + 1);
    const std::size_t chunk = (bytes + chunks - 1) / chunks;
    std::vector<char> from(bytes, 1), out(bytes);
    auto copy = [&](std::size_t c) {
        const std::size_t begin = std::min(bytes, c * chunk), end = std::min(bytes, begin + chunk);
        std::memcpy(out.data() + begin, from.data() + begin, end - begin);
    };
    pool.run(chunks, copy);  // starts the helpers, untimed
    for (auto _ : state) {
        pool.run(chunks, copy);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.counters["MB"] = static_cast<double>(bytes) / 1e6;
    state.counters["threads"] = helpers + 1;
    setCounters(state, subject(level));
}

void clipWithCgal(benchmark::State& state, PlaneWalk* next) {
    const MeshData& m = subject(static_cast<int>(state.range(0)));
    rb::bench::CgalClipper clipper(m);
    for (auto _ : state) {
        state.PauseTiming();
        clipper.resetCopies();
        const SlicePlane plane = next ? (*next)() : kPlane;
        state.ResumeTiming();
        clipper.clipCopies(plane);
    }
    setCounters(state, m);
}

void cgalClip(benchmark::State& state) {
    clipWithCgal(state, &walk("cgal", static_cast<int>(state.range(0))));
}

void cgalOnePlane(benchmark::State& state) {
    clipWithCgal(state, nullptr);
}

double percentile95(const std::vector<double>& v) {
    std::vector<double> s = v;
    std::sort(s.begin(), s.end());
    if (s.empty()) return 0.0;
    const std::size_t k = static_cast<std::size_t>(std::ceil(0.95 * static_cast<double>(s.size()))) - 1;
    return s[std::min(k, s.size() - 1)];
}

int repetitions(const std::string& family, int level) {
    if (family.starts_with("cgal")) return level <= 5 ? 64 : (level == 6 ? 16 : (level == 7 ? 4 : 2));
    if (family == "ours_cold" && level == kMaxLevel) return 16;
    return level <= 5 ? 192 : 64;
}

std::vector<int> subjects(const std::string& family) {
    std::vector<int> out;
    if (!family.starts_with("cgal")) out.push_back(kSword);  // its parts overlap: CGAL's clip refuses it
    for (int level = kMinLevel; level <= kMaxLevel; ++level) out.push_back(level);
    return out;
}

void registerAll() {
    // The fresh families run last: the ones before them run with glibc's thresholds at their defaults.
    const std::vector<std::pair<std::string, void (*)(benchmark::State&)>> families = {
        {"ours_prepared", oursPrepared},
        {"ours_one_plane", oursOnePlane},
        {"ours_reused", oursReused},
        {"ours_alone", oursAlone},
        {"ours_cold", oursCold},
        {"memcpy", memcpyMesh},
        {"cgal", cgalClip},
        {"cgal_one_plane", cgalOnePlane},
        // After CGAL: its pool keeps the many small pieces' storage, which left CGAL's clip 20 % slower.
        {"ours_connected", oursConnected},
        {"ours_fresh", oursFresh},
        {"ours_first", oursFirst}};
    for (const auto& [name, fn] : families) {
        for (int level : subjects(name)) {
            benchmark::RegisterBenchmark(name.c_str(), fn)
                ->Arg(level)
                ->Iterations(1)
                ->Repetitions(repetitions(name, level))
                ->ComputeStatistics("p95", percentile95)
                ->ReportAggregatesOnly(true)
                ->Unit(benchmark::kMillisecond)
                ->MeasureProcessCPUTime()
                ->UseRealTime();
        }
    }
}

// Collects median and p95 (wall) and the median CPU time per family and size for the summary.
class SummaryReporter : public benchmark::ConsoleReporter {
  public:
    struct Figures {
        double median = 0.0;
        double p95 = 0.0;
        double cpu = 0.0;
    };
    std::map<std::string, std::map<int, Figures>> figures;

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Aggregate) {
                // One repetition gives no aggregates: its only time is both the median and the p95.
                if (run.repetitions > 1) continue;
                auto& f = figures[run.run_name.function_name][std::stoi(run.run_name.args)];
                f.median = f.p95 = run.GetAdjustedRealTime();
                f.cpu = run.GetAdjustedCPUTime();
                continue;
            }
            const std::string family = run.run_name.function_name;
            const int level = std::stoi(run.run_name.args);
            const double ms = run.GetAdjustedRealTime();
            if (run.aggregate_name == "median") {
                figures[family][level].median = ms;
                figures[family][level].cpu = run.GetAdjustedCPUTime();
            }
            if (run.aggregate_name == "p95") figures[family][level].p95 = ms;
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

// Ratios, all on the 64 planes unless named: CGAL over ours (with the default helpers and without), ours
// over the memcpy floor, the CPU time of a cut into fresh pages over one into reused storage, and CGAL over
// ours on the single plane of the earlier figures.
void printSummary(const SummaryReporter& r) {
    std::printf(
        "\n%9s %9s %9s %9s %9s %9s %9s %9s %9s %9s %9s %8s %8s %8s %8s %8s %8s %7s %7s %9s %8s %7s %9s\n",
        "triangles", "ours ms", "p95 ms", "fresh ms", "reused ms", "alone ms", "cold ms", "cgal ms",
        "memcpy ms", "1pl ours", "1pl cgal", "cgal/us", "cgal/al", "us/cpy", "al/cpy", "frCPU/re", "1pl c/us",
        "fr flt", "re flt", "first ms", "1stCPU/re", "1st flt", "conn ms");
    for (int level : subjects("ours")) {
        auto get = [&](const char* family) {
            const auto f = r.figures.find(family);
            if (f == r.figures.end() || !f->second.contains(level)) return SummaryReporter::Figures{};
            return f->second.at(level);
        };
        const auto ours = get("ours_prepared"), fresh = get("ours_fresh"), reused = get("ours_reused");
        const auto alone = get("ours_alone"), cold = get("ours_cold"), first = get("ours_first");
        const auto cgal = get("cgal"), copy = get("memcpy");
        const auto ours1 = get("ours_one_plane"), cgal1 = get("cgal_one_plane");
        const double tris = static_cast<double>(subject(level).triangleCount());
        std::printf(
            "%9.0f %9.4f %9.4f %9.4f %9.4f %9.4f %9.4f %9.2f %9.4f %9.4f %9.2f %7.0fx %7.0fx %7.2fx %7.2fx "
            "%7.2fx %7.0fx %7.1f %7.1f %9.4f %7.2fx %7.1f %9.4f%s\n",
            tris, ours.median, ours.p95, fresh.median, reused.median, alone.median, cold.median, cgal.median,
            copy.median, ours1.median, cgal1.median, cgal.median / ours.median, cgal.median / alone.median,
            ours.median / copy.median, alone.median / copy.median, fresh.cpu / reused.cpu,
            cgal1.median / ours1.median, faultsPerCut("ours_fresh", level),
            faultsPerCut("ours_reused", level), first.median, first.cpu / reused.cpu,
            faultsPerCut("ours_first", level), get("ours_connected").median,
            level == kSword ? "  (enemy_sword)" : "");
    }
}

int verify() {
    int failures = 0;
    std::printf("%10s %14s %14s %14s %14s %10s %10s\n", "triangles", "ours below", "cgal below", "ours above",
                "cgal above", "rel diff", "shift");
    for (int level = kMinLevel; level <= kMaxLevel; ++level) {
        const MeshData& m = subject(level);
        const rb::SliceResult result = rb::cut(m, kPlane);
        double below = 0.0, above = 0.0;
        for (const rb::SlicePiece& p : result.pieces) {
            (p.side == rb::SliceSide::Above ? above : below) += rb::mesh::volumeMoments(p.mesh).volume;
        }
        // CGAL cuts along the plane our cut used (moved by less than its epsilon off any vertex on it).
        SlicePlane used = kPlane;
        used.point += glm::normalize(kPlane.normal) * result.planeShift;
        rb::bench::CgalClipper clipper(m);
        clipper.resetCopies();
        clipper.clipCopies(used);
        const double cb = clipper.volumeBelow(), ca = clipper.volumeAbove();
        const double diff = std::max(std::abs(below - cb), std::abs(above - ca)) / (cb + ca);
        const bool ok = diff <= 1e-5 && result.pieces.size() == 2;
        failures += ok ? 0 : 1;
        std::printf("%10zu %14.9f %14.9f %14.9f %14.9f %10.2e %10.1e %s\n", m.triangleCount(), below, cb,
                    above, ca, diff, result.planeShift, ok ? "ok" : "MISMATCH");
    }
    return failures == 0 ? 0 : 1;
}

// Cuts one size (0: enemy_sword) over and over into reused storage along the 64 planes in turn, for a
// profiler: `--profile LEVEL CUTS [HELPERS]`.
int profile(int level, int cuts, int helpers) {
    const rb::SliceTarget& t = target(level);
    rb::MeshSlicer slicer(helpers < 0 ? rb::MeshSlicer::defaultHelpers() : helpers);
    rb::SliceResult result;
    std::size_t pieces = 0;
    PlaneWalk& next = walk("profile", level);
    for (int i = 0; i < cuts; ++i) {
        slicer.cut(t, next(), gameOptions(), result);
        pieces += result.pieces.size();
    }
    std::printf("%zu pieces\n", pieces);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--verify") == 0) return verify();
        if (std::strcmp(argv[i], "--profile") == 0 && i + 2 < argc)
            return profile(std::atoi(argv[i + 1]), std::atoi(argv[i + 2]),
                           i + 3 < argc ? std::atoi(argv[i + 3]) : -1);
    }
    registerAll();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    printSummary(reporter);
    benchmark::Shutdown();
    return 0;
}
