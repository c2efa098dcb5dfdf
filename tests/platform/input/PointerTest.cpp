/*
 * Checks how the pointer turns raw events into per-frame state. Scripted frames go through a whole
 * engine, whose step samples the events that came before it, and two direct tests call sample()
 * themselves. In both, events only queue up until the next sample, which then shows presses,
 * releases and the last position together.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/input/Pointer.h"
#include "support/EngineFixture.h"

namespace rb::test {
namespace {

using Kind = Pointer::Transition::Kind;

// down is the state after the event, not a press: true while the pointer is already down is only a
// move.
struct Event {
    float x = 0.0f;
    float y = 0.0f;
    bool down = false;
};

// One frame: the events that arrive before it, and what the pointer reads during it.
struct Frame {
    std::vector<Event> events;
    bool downThisFrame = false;
    bool held = false;
    bool upThisFrame = false;
    glm::vec2 position{0.0f};
    std::vector<Kind> transitions;
};

struct Script {
    const char* name;
    std::vector<Frame> frames;
};

// The script's name becomes part of the test name, so it must hold only letters and digits.
class PointerFrames : public ::testing::TestWithParam<Script> {};

TEST_P(PointerFrames, EngineSamplesEventsAtTheStartOfEachFrame) {
    TypeRegistry types;
    auto engine = makeEngine(types);
    int n = 0;
    for (const Frame& f : GetParam().frames) {
        // All events go in before the step, since the step is what samples them.
        for (const Event& e : f.events) engine->pointer().pointerEvent(e.x, e.y, e.down);
        engine->step(1.0f / 60.0f);
        const Pointer& p = engine->pointer();
        const std::string at = "frame " + std::to_string(n++);
        EXPECT_EQ(p.downThisFrame(), f.downThisFrame) << at;
        EXPECT_EQ(p.held(), f.held) << at;
        EXPECT_EQ(p.upThisFrame(), f.upThisFrame) << at;
        EXPECT_EQ(p.position(), f.position) << at;
        std::vector<Kind> kinds;
        for (const auto& t : p.transitions()) kinds.push_back(t.kind);
        EXPECT_EQ(kinds, f.transitions) << at;
    }
}

// In TapBetweenTwoFrames both events precede one step, so that frame reads down and up together
// while held is already false, and the position is the last one, (6, 6). The next frame has no
// events: the edges and transitions clear and the position stays.
INSTANTIATE_TEST_SUITE_P(
    Scripts, PointerFrames,
    ::testing::Values(
        Script{"PressHoldRelease",
               {{{{10, 20, true}}, true, true, false, {10, 20}, {Kind::Press}},
                {{}, false, true, false, {10, 20}, {}},
                {{{30, 40, true}}, false, true, false, {30, 40}, {}},  // a move while held is no press
                {{{35, 45, false}}, false, false, true, {35, 45}, {Kind::Release}},
                {{}, false, false, false, {35, 45}, {}}}},
        Script{"TapBetweenTwoFrames",
               {{{{5, 5, true}, {6, 6, false}}, true, false, true, {6, 6}, {Kind::Press, Kind::Release}},
                {{}, false, false, false, {6, 6}, {}}}},
        Script{"ReleaseAndPressAgainBetweenTwoFrames",
               {{{{1, 1, true}}, true, true, false, {1, 1}, {Kind::Press}},
                {{{2, 2, false}, {3, 3, true}}, true, true, true, {3, 3}, {Kind::Release, Kind::Press}}}},
        Script{"UpWhileUpOnlyMoves", {{{{7, 8, false}}, false, false, false, {7, 8}, {}}}}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(Pointer, PressPositionStaysAfterTheRelease) {
    Pointer p;
    p.pointerEvent(100, 200, true);
    // Still down, so this is a move: it must not replace the press position (100, 200).
    p.pointerEvent(150, 260, true);
    p.pointerEvent(180, 300, false);
    p.sample();
    EXPECT_EQ(p.pressPosition(), glm::vec2(100, 200));
    EXPECT_EQ(p.position(), glm::vec2(180, 300));
    ASSERT_EQ(p.transitions().size(), 2u);
    EXPECT_EQ(p.transitions()[1].position, glm::vec2(180, 300));
}

TEST(Pointer, EventsDuringAFrameWaitForTheNextSample) {
    Pointer p;
    p.sample();
    // Queued only: the three checks below still see the state of the first, empty sample.
    p.pointerEvent(1, 2, true);
    EXPECT_FALSE(p.downThisFrame());
    EXPECT_FALSE(p.held());
    EXPECT_EQ(p.position(), glm::vec2(0, 0));
    p.sample();
    EXPECT_TRUE(p.downThisFrame());
}

}  // namespace
}  // namespace rb::test
