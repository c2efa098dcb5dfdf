// Plane cuts of icospheres from 1,280 to 1,310,720 triangles: our slicer (prepared target, warm buffers,
// the pieces' arrays from the pool the last pieces went back to, as the game's worker cuts; into fresh
// memory; into the last result in place; the same without the helper threads that the default uses for
// large meshes; and cold from a bare mesh), CGAL's closed clip of both sides, and a memcpy of as many
// bytes as the cut writes as the floor. Each repetition times one cut; the summary gives median and p95
// per cut, and the ratios. `bench_slicer --verify` compares the side volumes with CGAL's instead of timing.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "CgalClipper.h"
#include "platform/mesh/MeshMeasure.h"
#include "platform/mesh/MeshPrimitives.h"
#include "platform/slicer/MeshPool.h"
#include "platform/slicer/MeshSlicer.h"

namespace {

using rb::MeshData;
using rb::SlicePlane;

constexpr int kMinLevel = 3;
constexpr int kMaxLevel = 8;

const MeshData& sphere(int level) {
    static std::map<int, MeshData> cache;
    auto it = cache.find(level);
    if (it == cache.end()) it = cache.emplace(level, rb::mesh::icosphere(level, 1.0f)).first;
    return it->second;
}

const rb::SliceTarget& target(int level) {
    static std::map<int, std::unique_ptr<rb::SliceTarget>> cache;
    auto& slot = cache[level];
    if (!slot) slot = std::make_unique<rb::SliceTarget>(rb::SliceTarget::borrow(sphere(level)));
    return *slot;
}

const SlicePlane kPlane{{0.013f, 0.021f, -0.017f}, glm::normalize(glm::vec3{0.3f, 1.0f, 0.2f})};

std::size_t meshBytes(const MeshData& m) {
    return m.positions.size() * sizeof(glm::vec3) + m.normals.size() * sizeof(glm::vec3) +
           m.colors.size() * sizeof(glm::vec4) + m.uvs.size() * sizeof(glm::vec2) +
           m.indices.size() * sizeof(std::uint32_t);
}

void setCounters(benchmark::State& state, const MeshData& m) {
    state.counters["tris/s"] = benchmark::Counter(static_cast<double>(m.triangleCount()),
                                                  benchmark::Counter::kIsIterationInvariantRate);
    state.counters["tris"] = static_cast<double>(m.triangleCount());
}

// As the game's worker cuts: prepared target, warm buffers, the pieces' arrays taken from the pool that
// the previous cut's pieces went back to when their last owner let go.
void oursPrepared(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    const rb::SliceTarget& t = target(level);
    rb::MeshSlicer slicer;
    rb::MeshPool pool;
    const rb::SliceOptions options;
    auto cutOnce = [&] {
        rb::SliceResult result;
        result.pieces.resize(2);
        for (rb::SlicePiece& piece : result.pieces) pool.take(piece.mesh);
        slicer.cut(t, kPlane, options, result);
        std::vector<std::shared_ptr<const MeshData>> shared;
        for (rb::SlicePiece& piece : result.pieces) shared.push_back(pool.share(std::move(piece.mesh)));
        return shared;
    };
    cutOnce();  // warm buffers and pool, untimed
    for (auto _ : state) {
        const std::vector<std::shared_ptr<const MeshData>> pieces = cutOnce();
        benchmark::DoNotOptimize(pieces.data());
        if (pieces.size() != 2) state.SkipWithError("expected two pieces");
    }
    setCounters(state, sphere(level));
}

// Each cut into a fresh result (memory from the allocator, every array sized from nothing).
void oursFresh(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    const rb::SliceTarget& t = target(level);
    rb::MeshSlicer slicer;
    const rb::SliceOptions options;
    benchmark::DoNotOptimize(slicer.cut(t, kPlane, options));  // warm buffers, untimed
    for (auto _ : state) {
        rb::SliceResult result = slicer.cut(t, kPlane, options);
        benchmark::DoNotOptimize(result.pieces.data());
    }
    setCounters(state, sphere(level));
}

// The output storage of the last cut reused in place.
void oursReused(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    const rb::SliceTarget& t = target(level);
    rb::MeshSlicer slicer;
    const rb::SliceOptions options;
    rb::SliceResult result;
    slicer.cut(t, kPlane, options, result);  // warm buffers, untimed
    for (auto _ : state) {
        slicer.cut(t, kPlane, options, result);
        benchmark::DoNotOptimize(result.pieces.data());
    }
    setCounters(state, sphere(level));
}

// Without helper threads (the default takes them from the hardware for large meshes): what the chunks
// gain (or lose, on a machine whose cores are busy) in this run.
void oursAlone(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    const rb::SliceTarget& t = target(level);
    rb::MeshSlicer slicer(0);
    const rb::SliceOptions options;
    rb::SliceResult result;
    slicer.cut(t, kPlane, options, result);
    for (auto _ : state) {
        slicer.cut(t, kPlane, options, result);
        benchmark::DoNotOptimize(result.pieces.data());
    }
    setCounters(state, sphere(level));
}

void oursCold(benchmark::State& state) {
    const MeshData& m = sphere(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        rb::SliceResult result = rb::cut(m, kPlane);
        benchmark::DoNotOptimize(result.pieces.data());
    }
    setCounters(state, m);
}

// The floor: a memcpy of as many bytes as the cut writes (its pieces' arrays), into reused memory.
void memcpyMesh(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    const rb::SliceResult result = rb::MeshSlicer{}.cut(target(level), kPlane, {});
    std::size_t bytes = 0;
    for (const rb::SlicePiece& piece : result.pieces) bytes += meshBytes(piece.mesh);
    std::vector<char> from(bytes, 1), out(bytes);
    for (auto _ : state) {
        std::memcpy(out.data(), from.data(), bytes);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.counters["MB"] = static_cast<double>(bytes) / 1e6;
    setCounters(state, sphere(level));
}

void cgalClip(benchmark::State& state) {
    const MeshData& m = sphere(static_cast<int>(state.range(0)));
    rb::bench::CgalClipper clipper(m);
    for (auto _ : state) {
        state.PauseTiming();
        clipper.resetCopies();
        state.ResumeTiming();
        clipper.clipCopies(kPlane);
    }
    setCounters(state, m);
}

double percentile95(const std::vector<double>& v) {
    std::vector<double> s = v;
    std::sort(s.begin(), s.end());
    if (s.empty()) return 0.0;
    const std::size_t k = static_cast<std::size_t>(std::ceil(0.95 * static_cast<double>(s.size()))) - 1;
    return s[std::min(k, s.size() - 1)];
}

int repetitions(const std::string& family, int level) {
    if (family == "cgal") return level <= 4 ? 10 : (level <= 6 ? 3 : 1);
    return level <= 5 ? 200 : (level <= 7 ? 40 : 20);
}

void registerAll() {
    const std::vector<std::pair<std::string, void (*)(benchmark::State&)>> families = {
        {"ours_prepared", oursPrepared},
        {"ours_fresh", oursFresh},
        {"ours_reused", oursReused},
        {"ours_alone", oursAlone},
        {"ours_cold", oursCold},
        {"memcpy", memcpyMesh},
        {"cgal", cgalClip}};
    for (const auto& [name, fn] : families) {
        for (int level = kMinLevel; level <= kMaxLevel; ++level) {
            benchmark::RegisterBenchmark(name.c_str(), fn)
                ->Arg(level)
                ->Iterations(1)
                ->Repetitions(repetitions(name, level))
                ->ComputeStatistics("p95", percentile95)
                ->ReportAggregatesOnly(true)
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime();
        }
    }
}

// Collects median and p95 per family and level for the summary.
class SummaryReporter : public benchmark::ConsoleReporter {
  public:
    struct Figures {
        double median = 0.0;
        double p95 = 0.0;
    };
    std::map<std::string, std::map<int, Figures>> figures;

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Aggregate) {
                // One repetition gives no aggregates: its only time is both the median and the p95.
                if (run.repetitions > 1) continue;
                auto& f = figures[run.run_name.function_name][std::stoi(run.run_name.args)];
                f.median = f.p95 = run.GetAdjustedRealTime();
                continue;
            }
            const std::string family = run.run_name.function_name;
            const int level = std::stoi(run.run_name.args);
            const double ms = run.GetAdjustedRealTime();
            if (run.aggregate_name == "median") figures[family][level].median = ms;
            if (run.aggregate_name == "p95") figures[family][level].p95 = ms;
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

// Ratios: CGAL over ours (with the default helpers and without), ours over the memcpy floor, and the
// first cut into fresh memory over the game's cut into the pool's.
void printSummary(const SummaryReporter& r) {
    std::printf("\n%9s %9s %9s %9s %9s %9s %9s %9s %9s %8s %8s %8s %8s %8s\n", "triangles", "ours ms",
                "p95 ms", "fresh ms", "reused ms", "alone ms", "cold ms", "cgal ms", "memcpy ms", "cgal/us",
                "cgal/al", "us/cpy", "al/cpy", "fresh/us");
    for (int level = kMinLevel; level <= kMaxLevel; ++level) {
        auto get = [&](const char* family) {
            const auto f = r.figures.find(family);
            if (f == r.figures.end() || !f->second.contains(level)) return SummaryReporter::Figures{};
            return f->second.at(level);
        };
        const auto ours = get("ours_prepared"), fresh = get("ours_fresh"), reused = get("ours_reused");
        const auto alone = get("ours_alone"), cold = get("ours_cold");
        const auto cgal = get("cgal"), copy = get("memcpy");
        const double tris = static_cast<double>(sphere(level).triangleCount());
        std::printf(
            "%9.0f %9.4f %9.4f %9.4f %9.4f %9.4f %9.4f %9.2f %9.4f %7.0fx %7.0fx %7.2fx %7.2fx %7.2fx\n",
            tris, ours.median, ours.p95, fresh.median, reused.median, alone.median, cold.median, cgal.median,
            copy.median, cgal.median / ours.median, cgal.median / alone.median, ours.median / copy.median,
            alone.median / copy.median, fresh.median / ours.median);
    }
}

int verify() {
    int failures = 0;
    std::printf("%10s %14s %14s %14s %14s %10s %10s\n", "triangles", "ours below", "cgal below", "ours above",
                "cgal above", "rel diff", "shift");
    for (int level = kMinLevel; level <= kMaxLevel; ++level) {
        const MeshData& m = sphere(level);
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

// Cuts one size over and over into reused storage, for a profiler: `--profile LEVEL CUTS [HELPERS]`.
int profile(int level, int cuts, int helpers) {
    const rb::SliceTarget& t = target(level);
    rb::MeshSlicer slicer(helpers < 0 ? rb::MeshSlicer::defaultHelpers() : helpers);
    rb::SliceResult result;
    std::size_t pieces = 0;
    for (int i = 0; i < cuts; ++i) {
        slicer.cut(t, kPlane, {}, result);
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
