/*
 * Plays out the end of a level and checks the payment, the delayed panel, the skin offers and the
 * step to the next level. make() creates an engine with a prepared store and calls openScene(),
 * which swaps in fresh scene objects while the store and static state carry on, as between two
 * levels. winLevel() then raises the finish, closes the bonus panel and waits out the delay.
 * Choices that need a video take effect only when completeVideo() reports its end, so tests check
 * the state on both sides of that call.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/LevelProgress.h"
#include "economy/NineBoxPanel.h"
#include "economy/Wallet.h"
#include "platform/ui/Text.h"
#include "screens/EndLevelUI.h"
#include "skins/SwordSkins.h"
#include "support/RewardScenes.h"
#include "support/SceneText.h"

namespace rb::test {
namespace {

// Pictures start hidden, as the scenes lay them out.
std::string icons(const std::string& parent, const std::string& prefix, int n, bool refs) {
    // Builds either the picture objects or the list of references to them, so that names and order
    // cannot drift apart. With refs, parent "End/Keep", prefix "K" and n = 2 give "End/Keep/K1",
    // "End/Keep/K2"; without refs the parent is ignored. Names count from 1, so entry 0 of a list
    // belongs to skin 1.
    std::string s;
    for (int k = 0; k < n; ++k) {
        const std::string name = prefix + std::to_string(k + 1);
        s += std::string(k ? ", " : "") +
             (refs ? "\"" + parent + "/" + name + "\"" : R"({"name": ")" + name + R"(", "active": false})");
    }
    return s;
}

// A level end with pictures for skins 1 to 5, the skin progress bar and a one-box bonus panel.
std::string endScene(float perLevel) {
    // Only the progress points per level vary: 25 fills a quarter of the bar, 100 fills it in one
    // win. The bonus panel has no delay and the end panel waits half a second. A new top-level
    // object must also be added to the names in openScene(), or reopening would leave the old one
    // behind.
    return R"({"name": "t", "objects": [)" + walletObject() + ", " + riderObjects() + R"(,
      {"name": "Bonus", "children": [{"name": "Box", "components": [{"type": "BoxUI"}], "children": [
          {"name": "Closed"}, {"name": "Ad"}, {"name": "Opened", "children": [{"name": "Coin"},
          {"name": "Amount", "components": [{"type": "Text"}]}]}]}]},
      {"name": "BonusButtons", "children": [{"name": "Close"}, {"name": "Video"}]},
      {"name": "NineBox", "components": [{"type": "NineBoxPanel", "_nineBoxPanel": "Bonus", "_showDelay": 0,
          "_closeButton": "BonusButtons/Close", "_rewardButton": "BonusButtons/Video", "_boxs": ["Bonus/Box"]}]},
      {"name": "End", "children": [
          {"name": "NewSkin", "children": [)" +
           icons("", "N", 5, false) + R"(]},
          {"name": "Claimed", "active": false, "children": [)" +
           icons("", "C", 5, false) + R"(]},
          {"name": "Keep", "active": false, "children": [)" +
           icons("", "K", 5, false) + R"(]},
          {"name": "Progress", "children": [{"name": "Bar", "components": [{"type": "Image"}]},
              {"name": "Label", "components": [{"type": "Text"}]}, )" +
           icons("", "P", 5, false) + R"(]}]},
      {"name": "Skin", "components": [{"type": "SkinProgress", "_progressPointsForCompletedLevel": )" +
           std::to_string(perLevel) +
           R"(, "_progressMenu": "End/Progress", "_progressBar": "End/Progress/Bar",
          "_progressText": "End/Progress/Label", "_skinIcons": [)" +
           icons("End/Progress", "P", 5, true) + R"(]}]},
      {"name": "EndLevel", "components": [{"type": "EndLevelUI", "_panel": "End", "_showDelay": 0.5,
          "_newSkinPanel": "End/NewSkin", "_claimedSkinPanel": "End/Claimed", "_skinProgressPanel": "End/Progress",
          "_keepSkinPanel": "End/Keep", "_newSkinIcons": [)" +
           icons("End/NewSkin", "N", 5, true) + R"(], "_claimedSkins": [)" +
           icons("End/Claimed", "C", 5, true) + R"(], "_keepSkinIcons": [)" +
           icons("End/Keep", "K", 5, true) + "]}]}]}";
}

class EndLevelTest : public ::testing::Test {
  protected:
    void make(float perLevel, int keyCount = 0) {
        engine.reset();  // one engine at a time
        // Skin 0 is marked as owned, so the first skin to work toward is 1.
        engine = levelEngine([&](ValueStore& s) {
            s.setInt("KeyCount", keyCount);
            s.setInt("OpenSkin 0", 1);
        });
        openScene(perLevel);
    }
    // Replaces the scene objects without touching the store, so saved skins and progress reach the
    // next scene. Names that do not exist yet are skipped, which lets make() use the same path for
    // the first scene.
    void openScene(float perLevel) {
        for (const char* name :
             {"Wallet", "Route", "Rider", "Bonus", "BonusButtons", "NineBox", "End", "Skin", "EndLevel"}) {
            if (GameObject* go = engine->find(name)) engine->destroy(*go);
        }
        // Lets the destroyed objects go before others with the same names are added.
        engine->step(1.0f / 60);
        ASSERT_TRUE(addSceneText(*engine, endScene(perLevel)));
        engine->step(1.0f / 60);
        // The previous screen was destroyed with its object, so the pointer has to be fetched
        // again.
        screen = engine->find("EndLevel")->getComponent<EndLevelUI>();
    }
    // The finish, then the bonus panel closed; the screen shows after its delay.
    void winLevel() {
        finish(*engine);
        engine->step(1.0f / 60);
        NineBoxPanel::singleton->CloseNineBoxPanel();
        // 31 frames are about 0.52 s, just past the 0.5 s delay.
        stepFrames(*engine, 31);
    }
    // Lists the numbers of the pictures that are switched on. It reads each picture's own flag, so
    // a picture inside a hidden panel still counts, and tests check the panel separately.
    std::vector<int> shownIn(const std::string& panel, const std::string& prefix) {
        std::vector<int> on;
        for (int k = 1; k <= 5; ++k) {
            if (engine->find("End/" + panel + "/" + prefix + std::to_string(k))->activeSelf())
                on.push_back(k);
        }
        return on;
    }
    // Counts lines equal to the whole text, not lines that merely contain it.
    int logged(const std::string& line) {
        const auto& all = engine->log().all();
        return static_cast<int>(std::count(all.begin(), all.end(), line));
    }
    float money() { return Wallet::singleton->count(); }
    std::unique_ptr<Engine> engine;
    EndLevelUI* screen = nullptr;
};

TEST_F(EndLevelTest, AWonLevelPaysSeventyOnceAndShowsThePanelAfterTheDelay) {
    make(25);
    EXPECT_FALSE(active(*engine, "End"));
    finish(*engine);
    engine->step(1.0f / 60);
    NineBoxPanel::singleton->CloseNineBoxPanel();
    // The money arrives when the bonus panel closes, before the end panel is visible; the last
    // check shows that displaying it pays nothing more.
    EXPECT_EQ(money(), 70.0f);
    EXPECT_EQ(logged("ShowAD:ShowWinAndlose"), 1);
    // 25 frames are about 0.42 s, still inside the delay; six more bring it to 0.52 s.
    stepFrames(*engine, 25);
    EXPECT_FALSE(active(*engine, "End"));
    stepFrames(*engine, 6);
    EXPECT_TRUE(active(*engine, "End"));
    EXPECT_TRUE(active(*engine, "End/Progress"));
    EXPECT_FALSE(active(*engine, "End/NewSkin"));
    EXPECT_FALSE(active(*engine, "End/Keep"));
    EXPECT_EQ(money(), 70.0f);
}

TEST_F(EndLevelTest, NextLevelPlainOrDoubledAdvancesOnce) {
    struct Case {
        bool doubled;
        float paid;
    };
    for (const Case c : {Case{false, 70.0f}, Case{true, 140.0f}}) {
        make(25);
        winLevel();
        // These counters are static and keep their values from one case to the next, so the checks
        // compare with the values read here.
        const int slot = LevelProgress::currentLevelProgress;
        const int games = LevelProgress::gameCount;
        screen->GoToNextLevel(c.doubled);
        if (c.doubled) {
            EXPECT_EQ(LevelProgress::currentLevelProgress, slot);  // nothing before the video ends
            completeVideo(*engine);
            completeVideo(*engine);  // a repeated completion message
        }
        // The plain choice adds nothing to the 70 already paid. The doubled one adds another 70
        // once, even though completion was reported twice.
        EXPECT_EQ(money(), c.paid);
        EXPECT_EQ(LevelProgress::currentLevelProgress, slot + 1);
        EXPECT_EQ(LevelProgress::gameCount, games + 1);
        engine->step(1.0f / 60);
        EXPECT_EQ(engine->find("EndLevel"), nullptr);  // the next level scene is in
    }
}

TEST_F(EndLevelTest, AFullBarOffersTheNewSkinAndTheClaimOwnsItWithoutWearingIt) {
    // One win is worth the full 100 points here.
    make(100);
    winLevel();
    EXPECT_TRUE(active(*engine, "End/NewSkin"));
    EXPECT_FALSE(active(*engine, "End/Progress"));
    EXPECT_EQ(shownIn("NewSkin", "N"), std::vector<int>{1});
    screen->ClaimSkin();
    EXPECT_EQ(ADManager::CurrentAD(), ADName::ShowVideo_ClaimSkin);
    // Asking for the skin only requests the video; ownership is saved when it completes.
    EXPECT_FALSE(engine->store().hasKey("OpenSkin 1"));
    completeVideo(*engine);
    EXPECT_FALSE(active(*engine, "End/NewSkin"));
    EXPECT_TRUE(active(*engine, "End/Claimed"));
    EXPECT_EQ(shownIn("Claimed", "C"), std::vector<int>{1});
    EXPECT_TRUE(engine->store().hasKey("OpenSkin 1"));
    // This key holds the worn skin, and a claim leaves it unset.
    EXPECT_FALSE(engine->store().hasKey("ChoicedSkinID"));
    openScene(100);  // the next scene targets skin 2
    EXPECT_EQ(engine->store().getInt("openedSkin"), 2);
}

TEST_F(EndLevelTest, WithThreeKeysAFullBarMakesNoOfferAndTheScreenPaysNothing) {
    make(100, 3);
    finish(*engine);
    // A full second passes, twice the panel's delay, and the bonus panel is deliberately not
    // closed. With three keys the end screen must stay hidden all that time.
    stepFrames(*engine, 60);
    EXPECT_FALSE(active(*engine, "End/NewSkin"));
    EXPECT_FALSE(active(*engine, "End"));
    EXPECT_EQ(money(), 0.0f);
}

TEST_F(EndLevelTest, TheKeepOfferOutlivesALostRunAndADeclineEndsIt) {
    make(25);
    // Both values are static, so they survive the scene swap below just as they would a restart
    // after a loss.
    EndLevelUI::isShowKeepSkinPanel = true;  // a trial of skin 3 in an earlier, lost run
    SwordSkins::keepId = 3;
    openScene(25);
    winLevel();
    EXPECT_TRUE(active(*engine, "End/Keep"));
    EXPECT_FALSE(active(*engine, "End/Progress"));
    EXPECT_EQ(shownIn("Keep", "K"), std::vector<int>{3});
    // Declining needs no video: the offer closes at once and the progress panel takes its place.
    screen->KeepSkin(false);
    EXPECT_FALSE(EndLevelUI::isShowKeepSkinPanel);
    EXPECT_FALSE(active(*engine, "End/Keep"));
    EXPECT_TRUE(active(*engine, "End/Progress"));
    // The second win shows that the declined offer stays cleared across scenes.
    openScene(25);
    winLevel();
    EXPECT_FALSE(active(*engine, "End/Keep"));
}

TEST_F(EndLevelTest, KeepingTheTrialThatWasTheTargetMovesTheBarOn) {
    make(25);
    EndLevelUI::isShowKeepSkinPanel = true;
    SwordSkins::keepId = 1;  // skin 1 is also the progress target
    winLevel();
    ASSERT_TRUE(active(*engine, "End/Keep"));
    screen->KeepSkin(true);
    EXPECT_TRUE(active(*engine, "End/Keep"));  // until the video ends
    completeVideo(*engine);
    EXPECT_EQ(engine->store().getInt("OpenSkin 1"), 1);
    // Unlike a claimed skin, a kept one is worn as well as owned.
    EXPECT_EQ(engine->store().getInt("ChoicedSkinID"), 1);
    EXPECT_FALSE(active(*engine, "End/Keep"));
    EXPECT_TRUE(active(*engine, "End/Progress"));
    EXPECT_EQ(engine->store().getInt("openedSkin"), 2);
    // The win had earned 25 points toward skin 1. They are not carried over, so the bar for skin 2
    // starts from zero.
    EXPECT_EQ(engine->find("End/Progress/Label")->getComponent<Text>()->text(), "0%");
    EXPECT_EQ(shownIn("Progress", "P"), std::vector<int>{2});
}

TEST_F(EndLevelTest, AnOwnedTrialSkinIsNotOfferedForKeeping) {
    make(25);
    // Set after the scene is open, so ownership has to be looked up when the screen decides what
    // to offer. The trial flag alone is not enough to bring up the keep panel.
    engine->store().setInt("OpenSkin 4", 1);
    EndLevelUI::isShowKeepSkinPanel = true;
    SwordSkins::keepId = 4;
    winLevel();
    EXPECT_FALSE(active(*engine, "End/Keep"));
    EXPECT_TRUE(active(*engine, "End/Progress"));
}

}  // namespace
}  // namespace rb::test
