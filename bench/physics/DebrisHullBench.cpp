// The collision hull of one sliced piece, as the slicer's worker makes it after a cut: the hull of the
// piece's extreme points, shrunk by the margin (DebrisHull), next to Bullet's exact hull of the same
// points alone (ExactHull), the floor of that work. Argument: how many points (a piece keeps at most 42).
//   bench_physics --benchmark_filter=Hull
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include <LinearMath/btConvexHullComputer.h>
#include <glm/glm.hpp>

#include "platform/physics/ConvexHull.h"

namespace rb {
namespace {

// `count` points spread over the upper half of an ellipsoid, the shape of half a cut body.
std::vector<glm::vec3> halfEllipsoid(int count) {
    std::vector<glm::vec3> out;
    const float golden = 2.399963f;
    for (int i = 0; i < count; ++i) {
        const float y = static_cast<float>(i) / static_cast<float>(count - 1);
        const float r = std::sqrt(1.0f - y * y);
        const float a = golden * static_cast<float>(i);
        out.push_back({0.4f * r * std::cos(a), 0.25f * y, 0.6f * r * std::sin(a)});
    }
    return out;
}

void BM_DebrisHull(benchmark::State& state) {
    const std::vector<glm::vec3> points = halfEllipsoid(static_cast<int>(state.range(0)));
    std::size_t corners = 0;
    for (auto _ : state) {
        const PreparedHull hull = prepareConvexHull(points, glm::vec3(1.0f));
        corners = hull.corners.size();
        benchmark::DoNotOptimize(hull.corners.data());
    }
    state.counters["corners"] = static_cast<double>(corners);
}
BENCHMARK(BM_DebrisHull)->Arg(12)->Arg(24)->Arg(42)->Unit(benchmark::kMicrosecond);

void BM_ExactHull(benchmark::State& state) {
    const std::vector<glm::vec3> points = halfEllipsoid(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        btConvexHullComputer hull;
        hull.compute(&points[0].x, static_cast<int>(sizeof(glm::vec3)), static_cast<int>(points.size()), 0,
                     0);
        benchmark::DoNotOptimize(hull.vertices.size());
    }
}
BENCHMARK(BM_ExactHull)->Arg(12)->Arg(24)->Arg(42)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace rb
