// One physics tick of a busy level: trigger volumes moving through each other (sword, rider, zones,
// projectiles) and sliced debris falling and piling on the ground. Reports the median and 95th
// percentile per tick as counters beside the mean. The debris hulls are the game's: points on a lumpy
// half-ball, prepared as the slicer's worker prepares them, 42 corners (the most a piece keeps), or 12
// (the earlier figures).

#include <algorithm>
#include <chrono>
#include <cmath>
#include <random>
#include <vector>

#include <benchmark/benchmark.h>
#include <glm/gtc/quaternion.hpp>

#include "platform/physics/ConvexHull.h"
#include "platform/physics/PhysicsWorld.h"

namespace rb {
namespace {

constexpr float kTick = 0.02f;
constexpr int kRespawnPeriod = 100;  // ticks a piece lives before it is thrown in again

struct Owner : PhysicsOwner {};

ShapeDesc triggerShape(int i) {
    ShapeDesc d;
    switch (i % 3) {
        case 0:
            d.kind = ShapeKind::Sphere;
            d.radius = 0.6f;
            break;
        case 1:
            d.kind = ShapeKind::Box;
            d.size = {0.2f, 1.8f, 0.2f};
            d.centre = {0, 0.9f, 0};
            break;
        default:
            d.kind = ShapeKind::Capsule;
            d.radius = 0.4f;
            d.height = 1.8f;
            break;
    }
    return d;
}

// A cut piece: `points` points on a lumpy half-ball (its flat face on the cut), every one a corner.
ShapeDesc debrisShape(std::mt19937& rng, int points) {
    std::uniform_real_distribution<float> lump(0.85f, 1.0f);
    const float golden = 2.399963f;
    ShapeDesc d;
    d.kind = ShapeKind::ConvexHull;
    for (int k = 0; k < points; ++k) {
        const float y = static_cast<float>(k) / static_cast<float>(points - 1);
        const float r = std::sqrt(1.0f - y * y);
        const float a = golden * static_cast<float>(k);
        const glm::vec3 p(r * std::cos(a), y, r * std::sin(a));
        d.hullPoints.push_back(0.3f * lump(rng) * p + glm::vec3(0.5f, 1.0f, 0));
    }
    d.prepared = std::make_shared<const PreparedHull>(prepareConvexHull(d.hullPoints, glm::vec3(1.0f)));
    return d;
}

Pose triggerPose(int i, int tick) {
    const float t = static_cast<float>(tick) * kTick;
    const float phase = static_cast<float>(i) * 0.7f;
    const glm::vec3 centre(static_cast<float>(i % 10) * 1.5f - 7.0f, 1.0f, static_cast<float>(i / 10) * 1.5f);
    const glm::vec3 p = centre + glm::vec3(std::sin(t * 2.0f + phase), 0.3f * std::cos(t * 3.0f + phase),
                                           std::cos(t * 2.0f + phase));
    const glm::quat r = glm::angleAxis(t * 4.0f + phase, glm::normalize(glm::vec3(0.3f, 1.0f, 0.2f)));
    return Pose{p, r, glm::vec3(1.0f)};
}

Pose spawnPose(int i) {
    const glm::vec3 p(static_cast<float>(i % 20) * 0.8f - 8.0f, 3.0f + static_cast<float>(i % 7),
                      static_cast<float>(i / 20) * 0.8f - 4.0f);
    return Pose{p, glm::angleAxis(static_cast<float>(i), glm::vec3(0, 1, 0)), glm::vec3(1.0f)};
}

void BM_PhysicsTick(benchmark::State& state) {
    const int triggerCount = static_cast<int>(state.range(0));
    const int bodyCount = static_cast<int>(state.range(1));
    const int hullPoints = static_cast<int>(state.range(2));
    std::mt19937 rng(7);
    PhysicsWorld world;
    world.addStaticGround(0.0f);
    std::vector<Owner> owners(static_cast<std::size_t>(triggerCount));
    std::vector<VolumeId> triggers;
    for (int i = 0; i < triggerCount; ++i) {
        triggers.push_back(
            world.addTrigger(owners[static_cast<std::size_t>(i)], triggerShape(i), triggerPose(i, 0)));
    }
    std::vector<BodyId> bodies;
    std::size_t corners = 0;
    for (int i = 0; i < bodyCount; ++i) {
        const ShapeDesc shape = debrisShape(rng, hullPoints);
        corners += shape.prepared->corners.size();
        bodies.push_back(world.addBody(nullptr, shape, spawnPose(i), 0.5f));
    }

    std::vector<double> ticks;
    std::size_t enters = 0;
    int tick = 0;
    for (auto _ : state) {
        ++tick;
        // Pieces are thrown in again a few at a time, so some fall while others rest.
        for (int i = 0; i < bodyCount; ++i) {
            if ((tick + i) % kRespawnPeriod == 0) {
                const BodyId id = bodies[static_cast<std::size_t>(i)];
                world.setBodyPose(id, spawnPose(i));
                world.setVelocity(id, {0, -1, 0});
            }
        }
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < triggerCount; ++i)
            world.setTriggerPose(triggers[static_cast<std::size_t>(i)], triggerPose(i, tick));
        world.step(kTick);
        enters += world.takeEnters().size();
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        state.SetIterationTime(took.count());
        ticks.push_back(took.count());
    }
    std::sort(ticks.begin(), ticks.end());
    if (!ticks.empty()) {
        state.counters["median_us"] = ticks[ticks.size() / 2] * 1e6;
        state.counters["p95_us"] = ticks[ticks.size() * 95 / 100] * 1e6;
    }
    state.counters["corners"] =
        bodyCount ? static_cast<double>(corners) / static_cast<double>(bodyCount) : 0.0;
    state.counters["enters_per_tick"] = static_cast<double>(enters) / static_cast<double>(std::max(1, tick));
}

// {trigger volumes, rigid bodies, hull points}: the level load the game is sized for, then each half
// alone; the earlier 12-point hulls beside the game's 42.
BENCHMARK(BM_PhysicsTick)
    ->Args({50, 200, 42})
    ->Args({50, 200, 12})
    ->Args({50, 0, 42})
    ->Args({0, 200, 42})
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(2.0);

}  // namespace
}  // namespace rb

BENCHMARK_MAIN();
