/*
 * Tests the panel of nine boxes that appears after a finish with fewer than three keys. Two boxes
 * open free with a click, the other seven then need a video, and a different video opens three at
 * once. The cases click boxes directly, send the video's completion message and compare the wallet
 * with the amounts on the opened boxes. A handler on the closing event records whether the panel
 * was already hidden when the event came.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "economy/BoxUI.h"
#include "economy/NineBoxPanel.h"
#include "economy/Wallet.h"
#include "platform/ui/Text.h"
#include "support/RewardScenes.h"
#include "support/SceneText.h"

namespace rb::test {
namespace {

// The NineBox object sits beside Panel, not inside it, so hiding Panel does not stop it. Panel has
// no inactive flag here, unlike the chest room, so NineBoxPanel itself has to hide it by the first
// frame.
std::string nineBoxScene() {
    std::string boxes, refs;
    for (int b = 0; b < 9; ++b) {
        const std::string n = "Box" + std::to_string(b);
        boxes += std::string(b ? ", " : "") + R"({"name": ")" + n + R"(", "components": [{"type": "BoxUI"}],
            "children": [{"name": "Closed"}, {"name": "Ad"},
                         {"name": "Opened", "children": [{"name": "Coin"},
                                                         {"name": "Amount", "components": [{"type": "Text"}]}]}]})";
        refs += std::string(b ? ", " : "") + "\"Panel/" + n + "\"";
    }
    return R"({"name": "t", "objects": [)" + walletObject() + ", " + riderObjects() + R"(,
      {"name": "Panel", "children": [)" +
           boxes + R"(]},
      {"name": "Close"}, {"name": "Video"},
      {"name": "NineBox", "components": [{"type": "NineBoxPanel", "_closeButton": "Close", "_rewardButton": "Video",
                                          "_nineBoxPanel": "Panel", "_showDelay": 0.5, "_boxs": [)" +
           refs + "]}]}]}";
}

class NineBoxTest : public ::testing::Test {
  protected:
    void make(int keyCount) {
        engine.reset();  // one engine at a time
        engine = levelEngine([&](ValueStore& s) { s.setInt("KeyCount", keyCount); });
        ASSERT_TRUE(addSceneText(*engine, nineBoxScene()));
        engine->step(1.0f / 60);
        // This raw pointer leads into the current engine, so it is set again on each make() and
        // must not be used after a reset.
        panel = NineBoxPanel::singleton.get();
        NineBoxPanel::closeNineBoxPanel.add<&NineBoxTest::OnClosed>(this);
    }
    BoxUI& box(int b) { return *engine->find("Panel/Box" + std::to_string(b))->getComponent<BoxUI>(); }
    int amount(int b) {
        return std::stoi(
            engine->find("Panel/Box" + std::to_string(b) + "/Opened/Amount")->getComponent<Text>()->text());
    }
    void click(int b) { box(b).OnPointerClick(PointerEvent{}); }
    float money() { return Wallet::singleton->count(); }
    // Needs make() with fewer than three keys; with three the panel stays hidden and the assertion
    // fails.
    void showPanel() {
        finish(*engine);
        stepFrames(*engine, 31);
        ASSERT_TRUE(active(*engine, "Panel"));
    }
    // Counts the ad boxes and also checks that each box's ad picture agrees with its isADBox flag.
    int adBoxes() {
        int n = 0;
        for (int b = 0; b < 9; ++b) {
            EXPECT_EQ(box(b).isADBox, active(*engine, "Panel/Box" + std::to_string(b) + "/Ad")) << b;
            n += box(b).isADBox ? 1 : 0;
        }
        return n;
    }
    int openBoxes() {
        int n = 0;
        for (int b = 0; b < 9; ++b) n += box(b).isOpen ? 1 : 0;
        return n;
    }
    void OnClosed() {
        ++closes;
        panelShownOnClose = active(*engine, "Panel");
    }

    std::unique_ptr<Engine> engine;
    NineBoxPanel* panel = nullptr;
    int closes = 0;
    // Starts as true, so the check on it also fails if the handler is never called.
    bool panelShownOnClose = true;
};

TEST_F(NineBoxTest, ThreeKeysAtTheFinishNeverShowThePanel) {
    make(3);
    EXPECT_FALSE(active(*engine, "Panel"));  // hidden from the first frame
    finish(*engine);
    stepFrames(*engine, 120);
    EXPECT_FALSE(active(*engine, "Panel"));
    EXPECT_FALSE(engine->log().contains("显示九宫格"));
}

TEST_F(NineBoxTest, TwoFreeBoxesThenEveryOtherBoxNeedsAVideo) {
    make(2);
    finish(*engine);
    stepFrames(*engine, 25);
    EXPECT_FALSE(active(*engine, "Panel"));  // half a second of delay
    stepFrames(*engine, 6);
    EXPECT_TRUE(active(*engine, "Panel"));
    EXPECT_TRUE(engine->log().contains("2"));
    EXPECT_TRUE(engine->log().contains("显示九宫格"));

    click(4);  // first: opens and pays what it shows; nothing else yet
    EXPECT_TRUE(box(4).isOpen);
    EXPECT_TRUE(active(*engine, "Panel/Box4/Opened"));
    EXPECT_FALSE(active(*engine, "Panel/Box4/Closed"));
    EXPECT_EQ(money(), static_cast<float>(amount(4)));
    EXPECT_FALSE(active(*engine, "Close"));
    EXPECT_FALSE(active(*engine, "Video"));
    EXPECT_EQ(adBoxes(), 0);

    click(0);  // second: opens and pays; the buttons come and the rest turn into ad boxes
    EXPECT_EQ(money(), static_cast<float>(amount(4) + amount(0)));
    EXPECT_TRUE(active(*engine, "Close"));
    EXPECT_TRUE(active(*engine, "Video"));
    EXPECT_EQ(adBoxes(), 7);

    click(8);  // third, an ad box: asks for its video and stays closed
    EXPECT_TRUE(engine->log().contains("广告宝箱"));
    EXPECT_EQ(ADManager::CurrentAD(), ADName::ShowVideo_OpenSingleBox);
    EXPECT_FALSE(box(8).isOpen);
    // The click on an ad box counts at once, so this is 3 while only two boxes are open. The
    // completion below opens box 8 without another click.
    EXPECT_EQ(panel->boxOpenCount(), 3);
    EXPECT_EQ(money(), static_cast<float>(amount(4) + amount(0)));
    click(4);  // an open box: ignored
    EXPECT_EQ(panel->boxOpenCount(), 3);

    completeVideo(*engine);
    EXPECT_TRUE(box(8).isOpen);
    EXPECT_FALSE(box(8).isADBox);
    EXPECT_FALSE(active(*engine, "Panel/Box8/Ad"));
    EXPECT_EQ(money(), static_cast<float>(amount(4) + amount(0) + amount(8)));
    completeVideo(*engine);  // a repeated completion pays nothing more
    EXPECT_EQ(money(), static_cast<float>(amount(4) + amount(0) + amount(8)));
    // All nine are read, though only 0, 4 and 8 are open: a closed box already has its amount in
    // its text.
    for (int b = 0; b < 9; ++b) {
        const int a = amount(b);
        EXPECT_TRUE(a == 25 || a == 50 || a == 75 || a == 100) << a;
    }
}

TEST_F(NineBoxTest, TheThreeBoxVideoOpensThreeAdBoxesOrAllThatAreLeft) {
    make(0);
    showPanel();
    click(0);
    click(1);
    ASSERT_EQ(adBoxes(), 7);
    panel->OnVideoPlay();
    EXPECT_EQ(ADManager::CurrentAD(), ADName::ShowVideo_OpenThreeBoxs);
    completeVideo(*engine);
    completeVideo(*engine);  // a repeated completion message opens nothing more
    // Two free boxes and three from one video make five, which leaves 7 - 3 = 4 ad boxes.
    ASSERT_EQ(openBoxes(), 5);
    EXPECT_EQ(adBoxes(), 4);
    EXPECT_EQ(panel->boxOpenCount(), 2);  // the video's openings are not clicks
    // The video chooses the boxes, so the expected pay is summed over whichever ones are open.
    float paid = 0;
    for (int b = 0; b < 9; ++b) paid += box(b).isOpen ? static_cast<float>(amount(b)) : 0.0f;
    EXPECT_EQ(money(), paid);

    // Two single-box videos leave two ad boxes; the three-box video then opens both and stops.
    for (int opened = 0; opened < 2;) {
        for (int b = 0; b < 9; ++b) {
            // Takes the first ad box left, one per pass. Its flag is cleared once the video
            // completes, so the next pass finds another box.
            if (!box(b).isADBox) continue;
            click(b);
            completeVideo(*engine);
            ++opened;
            break;
        }
    }
    ASSERT_EQ(adBoxes(), 2);
    panel->OnVideoPlay();
    completeVideo(*engine);
    EXPECT_EQ(openBoxes(), 9);
    EXPECT_EQ(adBoxes(), 0);
    completeVideo(*engine);  // none left: nothing happens
    EXPECT_EQ(openBoxes(), 9);
}

TEST_F(NineBoxTest, ClosingHidesThePanelThenTellsTheLevelEndOnce) {
    make(1);
    showPanel();
    // These are the two free openings, the point at which the close button appears; the close
    // method is then called directly.
    click(3);
    click(5);
    panel->CloseNineBoxPanel();
    EXPECT_EQ(closes, 1);
    EXPECT_FALSE(panelShownOnClose);
}

}  // namespace
}  // namespace rb::test
