/*
 * Dresses a generated sword in skins and checks which model is visible after choices, trials and
 * scene rebuilds. A choice is made by clicking a shop tile and is saved under "ChoicedSkinID"; a
 * trial is started on SwordSkins directly and is not saved. Rebuilding the scene in the same
 * engine therefore returns to the saved choice, while the static keepId and isShowKeepSkinPanel
 * still hold the offer to keep the last trial.
 */
#include <gtest/gtest.h>

#include <string>

#include "screens/EndLevelUI.h"
#include "skins/SkinUI.h"
#include "skins/SwordSkins.h"
#include "support/RewardScenes.h"
#include "support/SceneText.h"

namespace rb::test {
namespace {

// A sword with ten skin models and, for choosing, shop tiles for skins 0 to 9, all owned.
std::string swordScene() {
    std::string models, tiles;
    for (int k = 0; k < 10; ++k) {
        models += std::string(k ? ", " : "") + R"({"name": "M)" + std::to_string(k) + "\"}";
        tiles +=
            std::string(k ? ", " : "") + R"({"name": "T)" + std::to_string(k) +
            R"(", "components": [{"type": "SkinUI", "id": )" + std::to_string(k) +
            R"(}], "children": [{"name": "Locked"}, {"name": "Owned", "children": [{"name": "Pic"}, {"name": "Frame"}]}]})";
    }
    // SwordSkins is given no list of models: it has just its children, where M followed by k
    // stands for skin k. All of them start active, so the component has to hide the others.
    return R"({"name": "t", "objects": [
      {"name": "Skins", "components": [{"type": "SwordSkins"}], "children": [)" +
           models + R"(]},
      {"name": "Tiles", "children": [)" +
           tiles + "]}]}";
}

class SwordSkinsTest : public ::testing::Test {
  protected:
    void make() {
        // An engine prepared by the test is kept, which lets it seed the store first and lets a
        // later make() act as the next scene.
        if (!engine) engine = levelEngine();
        for (const char* name : {"Skins", "Tiles"}) {
            if (GameObject* go = engine->find(name)) engine->destroy(*go);
        }
        // The old objects must be gone before others with the same names are added, or lookups
        // could find the wrong ones.
        engine->step(1.0f / 60);
        ASSERT_TRUE(addSceneText(*engine, swordScene()));
        engine->step(1.0f / 60);
        // No shop runs in this scene, so the fixture initialises the tiles itself and opens them;
        // a locked tile would ignore the click in choose().
        for (int k = 0; k < 10; ++k) {
            SkinUI& tile = *engine->find("Tiles/T" + std::to_string(k))->getComponent<SkinUI>();
            tile.Init();
            tile.Open();
        }
        sword = engine->find("Skins")->getComponent<SwordSkins>();
    }
    // The one model shown, or -1 when none or several are.
    int shown() {
        // Telling none or several apart from a single model catches a switch that forgets to hide
        // the previous one.
        int which = -1;
        for (int k = 0; k < 10; ++k) {
            if (!engine->find("Skins/M" + std::to_string(k))->activeSelf()) continue;
            if (which >= 0) return -1;
            which = k;
        }
        return which;
    }
    void choose(int id) { engine->find("Tiles/T" + std::to_string(id))->getComponent<SkinUI>()->OnClick(); }
    std::unique_ptr<Engine> engine;
    SwordSkins* sword = nullptr;
};

TEST_F(SwordSkinsTest, FirstLaunchWearsTheDefaultAndWritesNothing) {
    make();
    EXPECT_EQ(shown(), 0);
    // Wearing the default must not be saved as if the player had chosen it.
    EXPECT_FALSE(engine->store().hasKey("ChoicedSkinID"));
}

TEST_F(SwordSkinsTest, AChosenSkinIsWornAtOnceAndInEveryLaterScene) {
    make();
    choose(4);
    EXPECT_EQ(shown(), 4);
    EXPECT_EQ(engine->store().getInt("ChoicedSkinID"), 4);
    make();
    EXPECT_EQ(shown(), 4);
}

TEST_F(SwordSkinsTest, ATrialLastsTheSceneAndLeavesItsKeepOffer) {
    make();
    choose(2);
    sword->OnUseTrySkin(7);
    EXPECT_EQ(shown(), 7);
    EXPECT_EQ(SwordSkins::keepId, 7);
    EXPECT_TRUE(EndLevelUI::isShowKeepSkinPanel);
    EXPECT_EQ(engine->store().getInt("ChoicedSkinID"), 2);  // a trial is not saved

    sword->OnUseTrySkin(5);  // a second trial replaces the first
    EXPECT_EQ(shown(), 5);
    EXPECT_EQ(SwordSkins::keepId, 5);

    // Skin 2 comes back from the store, and the offer still names 5, the later of the two trials.
    make();  // a retry
    EXPECT_EQ(shown(), 2);
    EXPECT_EQ(SwordSkins::keepId, 5);
    EXPECT_TRUE(EndLevelUI::isShowKeepSkinPanel);
}

TEST_F(SwordSkinsTest, ChoosingDuringATrialPutsTheChoiceOnAndKeepsTheOffer) {
    make();
    sword->OnUseTrySkin(6);
    choose(3);
    EXPECT_EQ(shown(), 3);
    EXPECT_TRUE(EndLevelUI::isShowKeepSkinPanel);
    EXPECT_EQ(SwordSkins::keepId, 6);
    // Old and new model are the same object here, so hiding the old one after showing the new one
    // would leave no model and make shown() return -1.
    sword->OnUseTrySkin(3);  // trying the skin already worn shows that same model
    EXPECT_EQ(shown(), 3);
}

TEST_F(SwordSkinsTest, ASavedSkinWithoutAModelWearsTheDefault) {
    engine.reset();  // one engine at a time
    // The models run from 0 to 9, so 42 matches none and the sword falls back to 0. A later choice
    // must still work from that state.
    engine = levelEngine([](ValueStore& s) { s.setInt("ChoicedSkinID", 42); });
    make();
    EXPECT_EQ(shown(), 0);
    choose(1);
    EXPECT_EQ(shown(), 1);
}

}  // namespace
}  // namespace rb::test
