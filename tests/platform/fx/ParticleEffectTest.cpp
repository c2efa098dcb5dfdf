/*
 * Exercises particle effects from the burst to the list handed to the renderer. A test sets up an
 * effect on an engine object, calls play, steps the engine by a fixed time and reads the particles
 * back, checking position, velocity, size and colour against values worked out by hand. Several
 * tests also guard the game's random sequence, comparing its next draw with that of a twin
 * generator built from the same seed. The last test builds its objects from scene text and gathers
 * the particles of the whole engine.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/fx/FxTypes.h"
#include "platform/fx/ParticleEffect.h"
#include "platform/math/MathUtil.h"
#include "platform/random/Random.h"
#include "platform/scene/SceneLibrary.h"
#include "support/EngineFixture.h"

namespace rb::test {
namespace {

constexpr float kDt = 0.05f;

class ParticleEffectTest : public ::testing::Test {
  protected:
    ParticleEffectTest() {
        registerFxTypes(types);
        engine = makeEngine(types);
    }
    // Each call makes a new object with its own effect, a root unless a parent is given. With
    // gravity at zero particles move in straight lines at 2 units a second, so tests that don't
    // change it can predict distances exactly.
    ParticleEffect& effect(GameObject* parent = nullptr) {
        ParticleEffect& e = engine->createObject("Effect", parent).addComponent<ParticleEffect>();
        e.count = 50;
        e.lifetime = 1.0f;
        e.speed = 2.0f;
        e.gravity = 0.0f;
        return e;
    }
    // Declared before the engine so that it is destroyed after it.
    TypeRegistry types;
    std::unique_ptr<Engine> engine;
};

TEST_F(ParticleEffectTest, PlaySpawnsOneBurstPerCallAtTheObjectsWorldPosition) {
    GameObject& parent = engine->createObject("Parent");
    parent.transform().setPosition({1, 2, 3});
    ParticleEffect& e = effect(&parent);
    e.transform().setLocalPosition({0, 1, 0});
    EXPECT_TRUE(e.particles().empty());
    e.play();
    ASSERT_EQ(e.particles().size(), 50u);
    // The parent's (1, 2, 3) plus the local (0, 1, 0) gives (1, 3, 3). No step has run, so the
    // particles have not yet left the spawn point.
    for (const ParticleInstance& p : e.particles()) EXPECT_EQ(p.position, glm::vec3(1, 3, 3));
    // A second burst adds to the live particles and does not replace them.
    e.play();
    EXPECT_EQ(e.particles().size(), 100u);

    e.setEnabled(false);  // switching off clears, and a switched-off effect does not play
    EXPECT_TRUE(e.particles().empty());
    e.play();
    EXPECT_TRUE(e.particles().empty());
}

// With withChildren, playing also plays the effects of the object's children, each its own burst; the
// particles carry their motion and their look (glow, streak) for the renderer.
TEST_F(ParticleEffectTest, PlayingWithChildrenPlaysTheChildEffectsAndParticlesCarryTheirLook) {
    ParticleEffect& chunks = effect();
    ParticleEffect& sparks = effect(&chunks.gameObject());
    sparks.count = 10;
    sparks.additive = true;
    sparks.stretch = 0.05f;
    chunks.play();
    EXPECT_TRUE(sparks.particles().empty());
    chunks.withChildren = true;
    chunks.play();
    // Two bursts of 50 for the parent but only one of 10 for the child, whose effect was skipped
    // by the first play.
    EXPECT_EQ(chunks.particles().size(), 100u);
    ASSERT_EQ(sparks.particles().size(), 10u);
    engine->step(kDt);
    for (const ParticleInstance& p : sparks.particles()) {
        EXPECT_TRUE(p.additive);
        EXPECT_FLOAT_EQ(p.stretch, 0.05f);
        EXPECT_NEAR(glm::length(p.velocity), 2.0f, 1e-4f);
        EXPECT_NEAR(glm::length(p.position), 2.0f * kDt, 1e-4f);  // moving along that velocity
    }
    for (const ParticleInstance& p : chunks.particles()) EXPECT_FALSE(p.additive);
}

TEST_F(ParticleEffectTest, ParticlesDieAtTheirLifetimeAndShadeTowardTheEndValues) {
    ParticleEffect& e = effect();
    e.lifetime = 0.5f;
    e.startSize = 0.2f;
    e.endSize = 0.0f;
    e.color = {1, 0, 0, 1};
    e.endColor = {0, 0, 1, 0};
    e.play();
    stepFrames(*engine, 5, kDt);  // 0.25 s: half their life
    ASSERT_EQ(e.particles().size(), 50u);
    // Size and colour blend linearly with age: at half life 0.2 → 0 gives 0.1, and red, blue and
    // alpha each stand at 0.5.
    EXPECT_NEAR(e.particles()[0].size, 0.1f, 1e-4f);
    EXPECT_NEAR(e.particles()[0].color.r, 0.5f, 1e-4f);
    EXPECT_NEAR(e.particles()[0].color.b, 0.5f, 1e-4f);
    EXPECT_NEAR(e.particles()[0].color.a, 0.5f, 1e-4f);
    // The checks fall at 0.45 s and 0.55 s, on either side of the 0.5 s lifetime, because a sum of
    // float steps may land just before or just after it.
    stepFrames(*engine, 4, kDt);  // 0.45 s
    EXPECT_EQ(e.particles().size(), 50u);
    stepFrames(*engine, 2, kDt);  // 0.55 s
    EXPECT_TRUE(e.particles().empty());
}

TEST_F(ParticleEffectTest, GravityPullsDownInProportionToItsMultiplier) {
    std::vector<float> drop;
    for (float g : {0.0f, 1.0f, 2.0f}) {
        ParticleEffect& e = effect();
        e.speed = 0.0f;
        e.gravity = g;
        e.play();
        // Half a second is within the one-second lifetime, so the particle read next is still
        // alive.
        stepFrames(*engine, 10, kDt);
        drop.push_back(e.particles().at(0).position.y);
        engine->destroy(e.gameObject());
    }
    EXPECT_FLOAT_EQ(drop[0], 0.0f);
    // Half a second of free fall: about 9.81 / 2 × 0.5² = 1.23 units, stepped per frame.
    EXPECT_LT(drop[1], -1.1f);
    // With steps of 0.05 s the drop is about 1.10 units if position moves before velocity is
    // updated and about 1.35 if it moves after; the two bounds leave room for both.
    EXPECT_GT(drop[1], -1.4f);
    EXPECT_NEAR(drop[2], 2.0f * drop[1], 1e-4f);
}

TEST_F(ParticleEffectTest, TimeScaleZeroFreezesMotionAndAge) {
    ParticleEffect& e = effect();
    e.gravity = 1.0f;
    e.play();
    engine->step(kDt);
    // A copy, since the effect's own list is what the following steps would change.
    const std::vector<ParticleInstance> before = e.particles();
    engine->setTimeScale(0.0f);
    stepFrames(*engine, 60, kDt);  // three real seconds, past the lifetime
    ASSERT_EQ(e.particles().size(), before.size());
    for (std::size_t i = 0; i < before.size(); ++i) EXPECT_EQ(e.particles()[i].position, before[i].position);
}

TEST_F(ParticleEffectTest, AStillGlowStaysPutAndDrawsNoRandomNumber) {
    ParticleEffect& e = effect();
    e.count = 3;
    e.speed = 0.0f;
    e.transform().setPosition({0, 2, 0});
    // The twin starts from the seed, so it matches the engine's generator only if nothing has
    // drawn from that one so far.
    Random twin(engine->random().seed());
    e.play();
    stepFrames(*engine, 10, kDt);
    ASSERT_EQ(e.particles().size(), 3u);
    for (const ParticleInstance& p : e.particles()) EXPECT_EQ(p.position, glm::vec3(0, 2, 0));
    // The game's next draw is the one it would have made without the glow.
    EXPECT_EQ(engine->random().range(0, 1 << 30), twin.range(0, 1 << 30));
}

// An effect off the game's generator (a cut's sparks) leaves the game's next draw as it was, and still
// scatters its particles, the same way for the same seed.
TEST_F(ParticleEffectTest, AnEffectOffTheGameGeneratorLeavesTheGamesDrawsAndRepeatsForTheSeed) {
    auto directions = [](Engine& game) {
        ParticleEffect& e = game.createObject("Sparks").addComponent<ParticleEffect>();
        e.count = 8;
        e.speed = 2.0f;
        e.spread = 180.0f;
        e.gameRandom = false;
        e.play();
        std::vector<glm::vec3> out;
        // Velocities are read straight after the burst, before any step, so they show the scatter
        // itself.
        for (const ParticleInstance& p : e.particles()) out.push_back(p.velocity);
        return out;
    };
    Random twin(engine->random().seed());
    const std::vector<glm::vec3> first = directions(*engine);
    EXPECT_EQ(engine->random().range(0, 1 << 30), twin.range(0, 1 << 30));
    ASSERT_EQ(first.size(), 8u);
    EXPECT_NE(first[0], first[1]);
    // Read before the reset, as the old engine and its generator are gone afterwards.
    const std::uint64_t seed = engine->random().seed();
    engine.reset();  // one engine at a time
    engine = makeEngine(types, {}, seed);
    // Exact equality is meant: the same seed must repeat the directions bit for bit, not just
    // closely.
    EXPECT_EQ(directions(*engine), first);
}

// The parameter is the spread in degrees, measured from the axis to the edge of the cone.
class SpreadCone : public ParticleEffectTest, public ::testing::WithParamInterface<float> {};

TEST_P(SpreadCone, DirectionsFillTheConeAroundTheObjectsUpAxisAndStayInIt) {
    const float spread = GetParam();
    ParticleEffect& e = effect();
    // Enough particles that some can be expected in the outer tenth of the cone, which the last
    // check relies on.
    e.count = 400;
    e.spread = spread;
    e.transform().setPosition({4, 0, 0});
    e.transform().setRotation(math::fromEuler({0, 0, 90}));  // the object's up axis now points along -X
    const glm::vec3 up = e.transform().up();
    e.play();
    engine->step(kDt);
    float widest = 0.0f;
    for (const ParticleInstance& p : e.particles()) {
        // One step without gravity moves a particle along its starting direction, so the offset
        // from the spawn point gives that direction. Without the step the offset would be zero and
        // could not be normalized.
        const glm::vec3 dir = glm::normalize(p.position - glm::vec3(4, 0, 0));
        // Rounding can push the dot product of two unit vectors slightly past 1, where acos
        // returns NaN.
        const float angle = glm::degrees(std::acos(std::clamp(glm::dot(dir, up), -1.0f, 1.0f)));
        EXPECT_LE(angle, spread + 0.1f);
        widest = std::max(widest, angle);
    }
    // For a spread of 30 some particle must reach 27 degrees. For a spread of 0 this holds by
    // itself, and the upper bound above does the work.
    EXPECT_GE(widest, spread * 0.9f);  // the whole cone is used, not just its axis
}

INSTANTIATE_TEST_SUITE_P(Angles, SpreadCone, ::testing::Values(0.0f, 30.0f, 90.0f, 180.0f));

TEST_F(ParticleEffectTest, CollectGathersEveryLiveEffectFromSceneFiles) {
    SceneLibrary::Built built = engine->scenes().buildSceneFromText("fx.json", R"({"name": "F", "objects": [
      {"name": "A", "components": [{"type": "ParticleEffect", "count": 3, "playOnEnable": true,
                                     "color": [1, 0.5, 0, 1]}]},
      {"name": "B", "children": [{"name": "C", "components": [
        {"type": "ParticleEffect", "count": 4, "playOnEnable": true}]}]},
      {"name": "Quiet", "components": [{"type": "ParticleEffect", "count": 5}]},
      {"name": "Off", "active": false, "components": [{"type": "ParticleEffect", "count": 6, "playOnEnable": true}]}
    ]})");
    ASSERT_EQ(built.error, "");
    // Nothing calls play here: the effects marked playOnEnable have to start on their own.
    for (auto& root : built.roots) engine->adoptRoot(std::move(root));

    std::vector<ParticleInstance> out(1);  // collecting appends
    collectParticles(*engine, out);
    // The entry already in the vector, 3 from A and 4 from the nested C. Quiet was never played
    // and Off is inactive.
    ASSERT_EQ(out.size(), 1u + 3u + 4u);
    EXPECT_EQ(out[1].color, glm::vec4(1, 0.5f, 0, 1));

    // Switching off B must also silence C below it, which leaves A's 3.
    engine->find("B")->setActive(false);
    out.clear();
    collectParticles(*engine, out);
    EXPECT_EQ(out.size(), 3u);
}

}  // namespace
}  // namespace rb::test
