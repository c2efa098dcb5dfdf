// One physics tick of a busy level: trigger volumes moving through each other (sword, rider, zones,
// projectiles) and sliced debris falling and piling on the ground. Reports the median and 95th
// percentile per tick as counters beside the mean.

#include <algorithm>
#include <chrono>
#include <cmath>
#include <random>
#include <vector>

#include <benchmark/benchmark.h>
#include <glm/gtc/quaternion.hpp>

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

// A cut piece: a dozen points of a lumpy half-ball.
ShapeDesc debrisShape(std::mt19937& rng) {
    std::uniform_real_distribution<float> u(-1.0f, 1.0f);
    ShapeDesc d;
    d.kind = ShapeKind::ConvexHull;
    for (int k = 0; k < 12; ++k) {
        glm::vec3 p(u(rng), std::abs(u(rng)), u(rng));
        d.hullPoints.push_back(0.3f * p + glm::vec3(0.5f, 1.0f, 0));
    }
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
    for (int i = 0; i < bodyCount; ++i) {
        bodies.push_back(world.addBody(nullptr, debrisShape(rng), spawnPose(i), 0.5f));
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
    state.counters["enters_per_tick"] = static_cast<double>(enters) / static_cast<double>(std::max(1, tick));
}

// {trigger volumes, rigid bodies}: the level load the game is sized for, then each half alone.
BENCHMARK(BM_PhysicsTick)
    ->Args({50, 200})
    ->Args({50, 0})
    ->Args({0, 200})
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(2.0);

}  // namespace
}  // namespace rb

BENCHMARK_MAIN();
