/*
 * Wins small generated levels and follows the progress bar towards the next sword skin. The scene
 * is rebuilt for each level inside one engine, so the store carries the target skin and its
 * progress from level to level. Finishing a level adds the scene's percentage; a full bar raises
 * onOpenSkin, which the fixture records in offers. Ownership is the stored key "OpenSkin " plus
 * the skin id, and tests write it directly to imitate purchases.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "screens/EndLevelUI.h"
#include "skins/SkinProgress.h"
#include "support/RewardScenes.h"
#include "support/SceneText.h"

namespace rb::test {
namespace {

// A progress display with target pictures for skins 1 to 5 (the search runs over skin ids 0 to 4).
std::string progressScene(float perLevel) {
    std::string icons, refs;
    for (int k = 0; k < 5; ++k) {
        icons += std::string(k ? ", " : "") + R"({"name": "I)" + std::to_string(k) + "\"}";
        refs += std::string(k ? ", " : "") + "\"Progress/I" + std::to_string(k) + "\"";
    }
    // The half-full bar and the "?" label are marker values: if they survive, the component has
    // not written to the display.
    return R"({"name": "t", "objects": [)" + riderObjects() + R"(,
      {"name": "Progress", "children": [{"name": "Bar", "components": [{"type": "Image", "fillAmount": 0.5}]},
                                       {"name": "Label", "components": [{"type": "Text", "text": "?"}]}, )" +
           icons + R"(]},
      {"name": "Skin", "components": [{"type": "SkinProgress", "_progressPointsForCompletedLevel": )" +
           std::to_string(perLevel) + R"(, "_progressMenu": "Progress", "_progressBar": "Progress/Bar",
          "_progressText": "Progress/Label", "_skinIcons": [)" +
           refs + "]}]}]}";
}

class SkinProgressTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine.reset();  // one engine at a time
        // Skin 0 is owned from the start, so the search for a target, which begins at id 0,
        // settles on skin 1.
        engine = levelEngine([](ValueStore& s) { s.setInt("OpenSkin 0", 1); });
        SkinProgress::onOpenSkin.add<&SkinProgressTest::OnOpenSkin>(this);
    }
    // The level scene (again), as each won level leads to the next.
    void openScene(float perLevel) {
        // Nothing is found on the first call. Later the old objects must go first, because the new
        // scene reuses their names and lookups go by name.
        for (const char* name : {"Route", "Rider", "Progress", "Skin"}) {
            if (GameObject* go = engine->find(name)) engine->destroy(*go);
        }
        // Lets the destroyed objects disappear before their namesakes are added; the step after
        // the addition lets the new components start.
        engine->step(1.0f / 60);
        ASSERT_TRUE(addSceneText(*engine, progressScene(perLevel)));
        engine->step(1.0f / 60);
    }
    void winLevel(float perLevel) {
        openScene(perLevel);
        finish(*engine);
    }
    std::string label() { return engine->find("Progress/Label")->getComponent<Text>()->text(); }
    float fill() { return engine->find("Progress/Bar")->getComponent<Image>()->fillAmount(); }
    std::vector<int> icons() {
        std::vector<int> shown;
        for (int k = 0; k < 5; ++k) {
            if (engine->find("Progress/I" + std::to_string(k))->activeSelf()) shown.push_back(k);
        }
        // These are picture positions, one below the skin id: {0} means the picture of skin 1.
        return shown;
    }
    void OnOpenSkin(int id) { offers.push_back(id); }
    std::unique_ptr<Engine> engine;
    std::vector<int> offers;
};

TEST_F(SkinProgressTest, FreshInstallTargetsSkinOneAndLeavesTheBarAsTheSceneHasIt) {
    openScene(25);
    EXPECT_EQ(engine->store().getInt("openedSkin"), 1);
    // With a fallback of -1, reading 0 proves that the progress was really written.
    EXPECT_EQ(engine->store().getFloat("skinProgress", -1), 0.0f);
    EXPECT_EQ(icons(), std::vector<int>{0});
    EXPECT_EQ(label(), "?");
    EXPECT_EQ(fill(), 0.5f);
}

TEST_F(SkinProgressTest, FourLevelsAtAQuarterFillTheBarAndOfferTheTarget) {
    const std::vector<std::string> labels = {"25%", "50%", "75%", "100%"};
    // Switched on beforehand so that the check after the loop can show that the full bar turns it
    // off.
    EndLevelUI::isShowKeepSkinPanel = true;
    for (int level = 0; level < 4; ++level) {
        winLevel(25);
        EXPECT_EQ(label(), labels[static_cast<std::size_t>(level)]);
        EXPECT_FLOAT_EQ(fill(), 0.25f * static_cast<float>(level + 1));
        EXPECT_EQ(offers.size(), level == 3 ? 1u : 0u);
    }
    EXPECT_EQ(offers, std::vector<int>{1});
    // The stored progress is already back at 0 while the label still reads 100%, so the display
    // must not be taken as the saved state.
    EXPECT_EQ(engine->store().getFloat("skinProgress", -1), 0.0f);
    EXPECT_FALSE(EndLevelUI::isShowKeepSkinPanel);  // the new-skin offer takes the keep offer's place
    // Not claimed: the same target again, from 0.
    winLevel(25);
    EXPECT_EQ(label(), "25%");
    EXPECT_EQ(engine->store().getInt("openedSkin"), 1);
}

TEST_F(SkinProgressTest, ThirtyPercentClampsAtTheFourthLevel) {
    // The steps are 30, 60 and 90, and the fourth would be 120 but is held at 100. Just one offer
    // is made.
    for (int level = 0; level < 4; ++level) winLevel(30);
    EXPECT_EQ(label(), "100%");
    EXPECT_EQ(offers, std::vector<int>{1});
}

TEST_F(SkinProgressTest, AnOwnedTargetIsReplacedByTheLowestUnownedAtZero) {
    winLevel(25);
    winLevel(25);
    engine->store().setInt("OpenSkin 1", 1);  // bought in the shop meanwhile
    engine->store().setInt("OpenSkin 2", 1);
    openScene(25);
    // Skins 0, 1 and 2 are owned, so the target becomes 3, shown by picture 2. The 50% gathered
    // for skin 1 is dropped rather than carried over.
    EXPECT_EQ(engine->store().getInt("openedSkin"), 3);
    EXPECT_EQ(engine->store().getFloat("skinProgress", -1), 0.0f);
    EXPECT_EQ(icons(), std::vector<int>{2});
}

TEST_F(SkinProgressTest, AKeptTrialThatWasTheTargetMovesTheBarOnAtOnce) {
    openScene(25);
    finish(*engine);
    engine->store().setInt("OpenSkin 1", 1);
    // Called without rebuilding the scene: the display itself must change at once, from 25% for
    // skin 1 to 0% for skin 2.
    engine->find("Skin")->getComponent<SkinProgress>()->OnUpdateNewSkin();
    EXPECT_EQ(engine->store().getInt("openedSkin"), 2);
    EXPECT_EQ(label(), "0%");
    EXPECT_EQ(fill(), 0.0f);
    EXPECT_EQ(icons(), std::vector<int>{1});
}

TEST_F(SkinProgressTest, WithEverySearchedSkinOwnedTheDisplayIsHidden) {
    // Ids 0 to 4 cover the whole search, so no target is left, although the scene does hold a
    // picture for skin 5.
    for (int k = 0; k < 5; ++k) engine->store().setInt("OpenSkin " + std::to_string(k), 1);
    openScene(25);
    EXPECT_FALSE(active(*engine, "Progress"));
}

}  // namespace
}  // namespace rb::test
