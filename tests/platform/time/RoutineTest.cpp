/*
 * Checks how coroutine sequences wait, end and are freed, and how a frame's length becomes game
 * time and fixed ticks. The tests start sequences on a behaviour, step the engine by chosen
 * amounts and compare the marks the sequences left. A probe held in a coroutine's frame shows
 * whether that frame was really freed, which the marks alone can't tell.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/scene/Behaviour.h"
#include "platform/scene/Engine.h"
#include "support/EngineFixture.h"

namespace rb::test {
namespace {

// Counts how many of its instances are alive, to prove a stopped sequence freed its frame.
struct FrameProbe {
    // Shared by all tests of the process, so a frame leaked by one test would also upset the
    // counts of those that follow.
    static inline int alive = 0;
    FrameProbe() { ++alive; }
    ~FrameProbe() { --alive; }
};

class Sequencer : public Behaviour {
  public:
    std::vector<std::string> marks;

    Routine waitThenMark(float seconds) {
        // A local of a coroutine lives in its frame, so the probe dies when the sequence finishes
        // or when its suspended frame is destroyed.
        auto probe = std::make_unique<FrameProbe>();
        marks.push_back("begin");
        co_await WaitForSeconds(seconds);
        marks.push_back("after " + std::to_string(engine().time().frameCount));
    }
    Routine frames() {
        co_await WaitForFrame();
        marks.push_back("frame " + std::to_string(engine().time().frameCount));
        co_await WaitForEndOfFrame();
        marks.push_back("end " + std::to_string(engine().time().frameCount));
    }
    Routine stopsItself() {
        marks.push_back("self");
        // The sequence is running while it stops itself, so its frame can't vanish under it: it
        // goes on to the co_await and is never resumed from there.
        stopAllRoutines();
        co_await WaitForFrame();
        marks.push_back("never");
    }
};

class RoutineTest : public ::testing::Test {
  protected:
    RoutineTest() {
        types.add<Sequencer>("Sequencer");
        engine = makeEngine(types);
        seq = &engine->createObject("S").addComponent<Sequencer>();
    }
    // Declared before engine, so it is destroyed after it.
    TypeRegistry types;
    std::unique_ptr<Engine> engine;
    // Not owned: the object belongs to the engine, and the pointer dangles once the engine is
    // reset.
    Sequencer* seq = nullptr;
};

struct ScaleCase {
    float scale;
    // At scale 1 each frame adds 0.1 s, so 0.5 s takes 5 frames; at 0.5 it adds 0.05 s and takes
    // 10; at 0 no game time passes.
    int framesUntilDone;  // 0.1 s frames until a 0.5 s wait ends; -1: never
};

class RoutineScaleTest : public RoutineTest, public ::testing::WithParamInterface<ScaleCase> {};

TEST_P(RoutineScaleTest, WaitsFollowTheTimeScale) {
    const ScaleCase c = GetParam();
    engine->setTimeScale(c.scale);
    seq->startRoutine(seq->waitThenMark(0.5f));
    EXPECT_EQ(seq->marks, std::vector<std::string>{"begin"});  // runs at once up to its first wait
    // 30 frames are three times what the slowest finishing case needs, so a wait still open after
    // them counts as never ending.
    for (int f = 1; f <= 30; ++f) {
        engine->step(0.1f);
        if (seq->marks.size() > 1) {
            EXPECT_EQ(f, c.framesUntilDone);
            EXPECT_EQ(FrameProbe::alive, 0);
            return;
        }
    }
    // Reached only when the wait did not end; the sequence must then still be registered, not
    // dropped.
    EXPECT_EQ(c.framesUntilDone, -1);
    EXPECT_EQ(engine->routines().count(seq), 1u);
}

INSTANTIATE_TEST_SUITE_P(Scales, RoutineScaleTest,
                         ::testing::Values(ScaleCase{1.0f, 5}, ScaleCase{0.5f, 10}, ScaleCase{0.0f, -1}));

TEST_F(RoutineTest, FrameAndEndOfFrameWaits) {
    // This step comes before the start, so the first wait ends in frame 2.
    engine->step(0.02f);  // frame 1
    seq->startRoutine(seq->frames());
    engine->step(0.02f);  // frame 2: the frame wait ends, the end-of-frame wait ends in the same frame
    EXPECT_EQ(seq->marks, (std::vector<std::string>{"frame 2", "end 2"}));
}

TEST_F(RoutineTest, DisablingStopsAndFreesSequences) {
    seq->startRoutine(seq->waitThenMark(0.1f));
    seq->startRoutine(seq->waitThenMark(0.2f));
    EXPECT_EQ(FrameProbe::alive, 2);
    // The frames must be freed at once, without a step in between.
    seq->setEnabled(false);
    EXPECT_EQ(FrameProbe::alive, 0);
    EXPECT_EQ(engine->routines().count(seq), 0u);
    seq->setEnabled(true);
    // 3 s of game time, far beyond both waits: enabling again must not resume the stopped
    // sequences.
    stepFrames(*engine, 30, 0.1f);
    EXPECT_EQ(seq->marks, (std::vector<std::string>{"begin", "begin"}));
}

TEST_F(RoutineTest, StopAllFromInsideASequenceEndsItAtItsNextWait) {
    seq->startRoutine(seq->stopsItself());
    stepFrames(*engine, 3);
    EXPECT_EQ(seq->marks, std::vector<std::string>{"self"});
    EXPECT_EQ(engine->routines().count(), 0u);
}

// A refused start returns 0, leaves no frame behind and logs the reason.
TEST_F(RoutineTest, InactiveBehaviourStartsNoSequence) {
    seq->gameObject().setActive(false);
    EXPECT_EQ(seq->startRoutine(seq->waitThenMark(0.1f)), 0u);
    EXPECT_EQ(FrameProbe::alive, 0);
    EXPECT_TRUE(engine->log().contains("is not active"));
}

TEST_F(RoutineTest, DestroyingTheEngineFreesWaitingSequences) {
    seq->startRoutine(seq->waitThenMark(10.0f));
    engine.reset();
    EXPECT_EQ(FrameProbe::alive, 0);
}

class Ticker : public Behaviour {
  public:
    int fixed = 0;
    std::vector<float> fixedDeltas;
    std::vector<float> frameDeltas;

  protected:
    // Within a fixed tick deltaTime() is the tick length, 0.02 s; within update() it is the scaled
    // length of the frame.
    void fixedUpdate() override {
        ++fixed;
        fixedDeltas.push_back(engine().deltaTime());
    }
    void update() override { frameDeltas.push_back(engine().deltaTime()); }
};

TEST(FrameTime, DeltaIsCappedRealTimeTimesScaleAndPhysicsTicksCatchUp) {
    TypeRegistry types;
    types.add<Ticker>("Ticker");
    auto engine = makeEngine(types);
    auto& t = engine->createObject("T").addComponent<Ticker>();
    engine->step(0.1f);
    EXPECT_EQ(t.fixed, 5);
    EXPECT_FLOAT_EQ(t.frameDeltas.back(), 0.1f);
    // Uncapped, 2 s would bring 100 ticks of 0.02 s; the cap leaves 16.
    engine->step(2.0f);  // capped at 1/3 s
    EXPECT_FLOAT_EQ(t.frameDeltas.back(), 1.0f / 3.0f);
    EXPECT_EQ(t.fixed, 5 + 16);  // 0.4333 s of game time in total: 21 ticks
    engine->setTimeScale(0.5f);
    engine->step(0.1f);
    EXPECT_FLOAT_EQ(t.frameDeltas.back(), 0.05f);
    engine->setTimeScale(0.0f);
    // Taken after the half-speed step, whose own ticks must not count against the pause.
    const int before = t.fixed;
    stepFrames(*engine, 10, 0.1f);
    EXPECT_EQ(t.fixed, before);
    EXPECT_FLOAT_EQ(t.frameDeltas.back(), 0.0f);
    for (float d : t.fixedDeltas) EXPECT_FLOAT_EQ(d, 0.02f);
}

}  // namespace
}  // namespace rb::test
