#include <vector>

#include <gtest/gtest.h>

#include "app/GameTypes.h"
#include "run/ComboSystem.h"
#include "support/EngineFixture.h"
#include "support/SceneText.h"

namespace rb::test {
namespace {

// Records the game time of every combo start and end.
struct ComboLog {
    Engine* engine = nullptr;
    std::vector<double> starts;
    std::vector<double> ends;
    void OnStart() { starts.push_back(engine->time().time); }
    void OnEnd() { ends.push_back(engine->time().time); }
};

// A combo counter with a 1.5 s window, driven in frames of 0.25 s (exact in binary, so the window closes
// on a frame boundary).
class ComboTest : public ::testing::Test {
  protected:
    static constexpr float kFrame = 0.25f;

    void SetUp() override {
        engine = makeEngine(gameTypes());
        ASSERT_TRUE(addSceneText(*engine, R"({"name": "t", "objects": [{"name": "Combo", "components": [
            {"type": "ComboSystem", "_maxSecondsBetweenKills": 1.5}]}]})"));
        combo = engine->find("Combo")->getComponent<ComboSystem>();
        log.engine = engine.get();
        ComboSystem::onStartCombo.add<&ComboLog::OnStart>(&log);
        ComboSystem::onEndCombo.add<&ComboLog::OnEnd>(&log);
        engine->step(kFrame);  // first frame: the game clock reads 0.25 from here on
    }
    // Kills at the given game times (seconds after the first frame), then runs until `until`.
    void killsAt(std::vector<double> times, double until) {
        std::size_t next = 0;
        while (now() <= until + 1e-9) {
            while (next < times.size() && times[next] <= now() + 1e-9) {
                combo->OnKillEnemy();
                ++next;
            }
            engine->step(kFrame);
        }
    }
    double now() const { return engine->time().time - kFrame; }

    std::unique_ptr<Engine> engine;
    ComboSystem* combo = nullptr;
    ComboLog log;
};

TEST_F(ComboTest, ThreeKillsWithinTheWindowStartACombo) {
    killsAt({0, 1, 2}, 5);
    ASSERT_EQ(log.starts.size(), 1u);
    EXPECT_DOUBLE_EQ(log.starts[0] - kFrame, 2.0);
    ASSERT_EQ(log.ends.size(), 1u);
    EXPECT_DOUBLE_EQ(log.ends[0] - kFrame, 3.5);  // the window's 1.5 s after the third kill
    EXPECT_FALSE(combo->comboIsStarted());
    EXPECT_EQ(combo->currentComboCount(), 0);
}

TEST_F(ComboTest, KillAfterTheWindowClosedOpensANewOne) {
    killsAt({0, 2}, 1.75);
    ASSERT_EQ(log.ends.size(), 1u);
    EXPECT_DOUBLE_EQ(log.ends[0] - kFrame, 1.5);
    killsAt({2}, 5);
    EXPECT_TRUE(log.starts.empty());
    ASSERT_EQ(log.ends.size(), 2u);
    EXPECT_DOUBLE_EQ(log.ends[1] - kFrame, 3.5);
}

TEST_F(ComboTest, FourthKillNeitherCountsNorExtendsTheWindow) {
    killsAt({0, 1, 2, 3}, 5);
    EXPECT_EQ(log.starts.size(), 1u);
    ASSERT_EQ(log.ends.size(), 1u);
    EXPECT_DOUBLE_EQ(log.ends[0] - kFrame, 3.5);
}

TEST_F(ComboTest, WindowRunsInGameTime) {
    engine->setTimeScale(0.5f);  // each frame is 0.125 s of game time: the window takes 12 frames
    combo->OnKillEnemy();
    for (int f = 0; f < 11; ++f) engine->step(kFrame);
    EXPECT_TRUE(log.ends.empty());
    engine->step(kFrame);
    EXPECT_EQ(log.ends.size(), 1u);
}

}  // namespace
}  // namespace rb::test
