/*
 * Checks that cutting a key raises the saved key count, up to three, and shows it on two panels
 * for one second. Each test builds a scene with a chosen number of keys on a chosen saved count,
 * cuts keys by name and steps frames so that the panels update. The count within the level and the
 * saved total are separate: the first starts again with each new scene, while the second stays in
 * the store.
 */
#include <gtest/gtest.h>

#include <vector>

#include "app/GameTypes.h"
#include "economy/KeyCounter.h"
#include "support/EngineFixture.h"
#include "support/RewardScenes.h"
#include "support/SceneText.h"

namespace rb::test {
namespace {

// Two key panels of three slots: the counter's own, and a KeyCountUI reading the counter. The UI panel
// comes first in the scene, so it hears each cut before the counter has counted it.
std::string keyScene(int keys) {
    auto panel = [](const std::string& name) {
        return R"({"name": ")" + name + R"(", "active": false, "children": [
            {"name": "F0"}, {"name": "F1"}, {"name": "F2"}, {"name": "E0"}, {"name": "E1"}, {"name": "E2"}]})";
    };
    // Lists the filled pictures first and the empty ones after them, so entry s and entry s + 3
    // belong to the same slot. shownKeys relies on the same pairing by name.
    auto icons = [](const std::string& name) {
        std::string s;
        for (const char* i : {"F0", "F1", "F2", "E0", "E1", "E2"})
            s += (s.empty() ? "\"" : ", \"") + name + "/" + i + "\"";
        return s;
    };
    std::string objects = panel("UiPanel") + ", " + panel("Panel") + R"(,
      {"name": "Ui", "components": [{"type": "KeyCountUI", "_duration": 1, "_menu": "UiPanel",
                                     "_keyCounter": "Counter", "_keyIcons": [)" +
                          icons("UiPanel") + R"(]}]},
      {"name": "Counter", "components": [{"type": "KeyCounter", "_duration": 1, "_menu": "Panel",
                                          "_keyIcons": [)" +
                          icons("Panel") + "]}]}";
    for (int k = 0; k < keys; ++k) objects += ", " + keyObject("Key" + std::to_string(k));
    return R"({"name": "t", "objects": [)" + objects + "]}";
}

class KeyCounterTest : public ::testing::Test {
  protected:
    // A negative stored value leaves the key unsaved, which is a different start from a saved 0.
    // The count must be in the store before the scene is added, since the counter logs it at its
    // start.
    void make(int stored, int keys) {
        engine.reset();  // one engine at a time
        engine = makeEngine(gameTypes(), RAILBLADE_ASSET_DIR);
        if (stored >= 0) engine->store().setInt("KeyCount", stored);
        ASSERT_TRUE(addSceneText(*engine, keyScene(keys)));
        engine->step(1.0f / 60);
    }
    // Filled slots shown on a panel, checking that every slot shows exactly one of its two icons.
    int shownKeys(const std::string& panel) {
        int filled = 0;
        for (int s = 0; s < 3; ++s) {
            const bool full = engine->find(panel + "/F" + std::to_string(s))->activeSelf();
            const bool empty = engine->find(panel + "/E" + std::to_string(s))->activeSelf();
            EXPECT_NE(full, empty) << panel << " slot " << s;
            if (full) {
                // filled equals s only if every earlier slot was filled. With F0 and F2 shown but
                // not F1, it is 1 when s is 2, and the check fails.
                EXPECT_EQ(filled, s) << panel << ": filled slots come first";
            }
            filled += full ? 1 : 0;
        }
        return filled;
    }
    std::unique_ptr<Engine> engine;
};

TEST_F(KeyCounterTest, OneCutShowsAndSavesTheKeysHeldCappedAtThree) {
    struct Case {
        int stored;  // -1: no key saved yet
        int held;
    };
    // An unsaved count behaves like 0, and a stored 3 stays at 3 after another cut. The count
    // within the level is still 1 in that case, as the cap applies to the total.
    for (const Case c : std::vector<Case>{{-1, 1}, {0, 1}, {2, 3}, {3, 3}}) {
        make(c.stored, 1);
        EXPECT_TRUE(engine->log().contains("key count: " + std::to_string(std::max(c.stored, 0))));
        cutKey(*engine, "Key0");
        engine->step(1.0f / 60);
        for (const char* panel : {"Panel", "UiPanel"}) {
            EXPECT_TRUE(active(*engine, panel)) << panel;
            EXPECT_EQ(shownKeys(panel), c.held) << "stored " << c.stored << ", " << panel;
        }
        EXPECT_EQ(engine->store().getInt("KeyCount"), c.held) << "stored " << c.stored;
        EXPECT_EQ(engine->find("Counter")->getComponent<KeyCounter>()->currentCount(), 1);
        stepFrames(*engine, 61);  // the panels stay up for one second
        EXPECT_FALSE(active(*engine, "Panel"));
        EXPECT_FALSE(active(*engine, "UiPanel"));
    }
}

TEST_F(KeyCounterTest, TwoKeysInALevelCountTwoOnTheSaveAndBothPanels) {
    make(0, 2);
    cutKey(*engine, "Key0");
    engine->step(1.0f / 60);
    cutKey(*engine, "Key1");
    engine->step(1.0f / 60);
    // The level's own count runs 1, then 2. Adding that running count to the save on each cut
    // would give 3, so each cut must add just one.
    EXPECT_EQ(engine->store().getInt("KeyCount"), 2);  // not 0 + 1 + 2
    EXPECT_EQ(shownKeys("Panel"), 2);
    EXPECT_EQ(shownKeys("UiPanel"), 2);
}

TEST_F(KeyCounterTest, ALevelWithoutKeysShowsNothingAndKeepsTheCount) {
    make(2, 0);
    stepFrames(*engine, 120);
    EXPECT_FALSE(active(*engine, "Panel"));
    EXPECT_FALSE(active(*engine, "UiPanel"));
    EXPECT_EQ(engine->store().getInt("KeyCount"), 2);
}

TEST_F(KeyCounterTest, AKeyCutInALostRunStaysCountedAndTheLevelCountStartsAgain) {
    make(1, 1);
    cutKey(*engine, "Key0");
    engine->step(1.0f / 60);
    // The level is played again: a fresh scene on the same store.
    for (const auto& root : engine->roots()) engine->destroy(*root);
    // The old objects get a frame to go before the new scene brings in the same names. Otherwise a
    // search for Counter or Panel could meet the old one.
    engine->step(1.0f / 60);
    ASSERT_TRUE(addSceneText(*engine, keyScene(1)));
    engine->step(1.0f / 60);
    EXPECT_EQ(engine->find("Counter")->getComponent<KeyCounter>()->currentCount(), 0);
    EXPECT_TRUE(engine->log().contains("key count: 2"));
    cutKey(*engine, "Key0");
    engine->step(1.0f / 60);
    EXPECT_EQ(engine->store().getInt("KeyCount"), 3);
}

// The second cut comes at frame 40, and its own second would last until frame 100. The panel is
// already hidden at frame 65, because the wait begun by the first cut ends at 60 and is not
// extended.
TEST_F(KeyCounterTest, ASecondCutWithinTheDurationIsHiddenByTheFirstWait) {
    make(0, 2);
    cutKey(*engine, "Key0");
    stepFrames(*engine, 40);
    cutKey(*engine, "Key1");
    stepFrames(*engine, 25);  // the first cut's second is up
    EXPECT_FALSE(active(*engine, "Panel"));
}

}  // namespace
}  // namespace rb::test
