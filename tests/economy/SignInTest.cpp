/*
 * Exercises the daily sign-in reward through a small scene built from text: a wallet, a calendar
 * of seven days and a SignPanelUI wired to them. Tests set the engine clock, rebuild the scene,
 * claim through the panel, and then check the wallet, the saved keys, the masks and the log. The
 * engine and its store outlive each rebuild, so reopening the scene at a later time plays the part
 * of the player coming back. A doubled claim has two steps, the request and the end of the video,
 * and the tests look at the state between them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/LevelProgress.h"
#include "economy/SignPanelUI.h"
#include "economy/Wallet.h"
#include "platform/ui/Text.h"
#include "support/RewardScenes.h"
#include "support/SceneText.h"

namespace rb::test {
namespace {

// Seven days paying 10, 20, ... 70.
std::string signScene() {
    // One loop fills both strings so that they stay in step: days holds the calendar's child
    // objects, refs the paths by which _signItems points at them in payout order.
    std::string days, refs;
    for (int d = 0; d < 7; ++d) {
        const std::string n = "Day" + std::to_string(d);
        days += std::string(d ? ", " : "") + R"({"name": ")" + n + R"(", "components": [{"type": "SignItem",
            "signRewardNum": )" +
                std::to_string(10 * (d + 1)) + R"(, "_moneyCount": "Calendar/)" + n + R"(/Amount",
            "mask": "Calendar/)" +
                n + R"(/Mask"}], "children": [
              {"name": "Amount", "components": [{"type": "Text"}]}, {"name": "Mask", "active": false}]})";
        refs += std::string(d ? ", " : "") + "\"Calendar/" + n + "\"";
    }
    return R"({"name": "t", "objects": [)" + walletObject() + R"(,
      {"name": "Calendar", "active": false, "children": [)" +
           days + R"(, {"name": "Done", "active": false}]},
      {"name": "Sign", "components": [{"type": "SignPanelUI", "_signPanel": "Calendar",
          "_claimedLooks": ["Calendar/Done"], "_signItems": [)" +
           refs + "]}]}]}";
}

// The result is dereferenced without a check, so the arguments must form a real date. Seconds are
// fixed at 0, which the saved-date check relies on.
DateTime at(int y, int mo, int d, int h = 12, int mi = 0) {
    return *DateTime::fromFields(y, mo, d, h, mi, 0);
}

class SignInTest : public ::testing::Test {
  protected:
    void SetUp() override { engine = levelEngine(); }
    // The level scene starts (again) at local time `now`.
    void openScene(DateTime now) {
        // On the first call there is nothing to find. Later the old objects must go, because the
        // new scene uses the same names and lookups are by name.
        for (const char* name : {"Wallet", "Calendar", "Sign"}) {
            if (GameObject* go = engine->find(name)) engine->destroy(*go);
        }
        // Gives the removal a frame to finish before objects with the same names are added.
        engine->step(1.0f / 60);
        // Set before the scene is added, so the panel already sees the new date when it starts.
        engine->clock().set(now);
        ASSERT_TRUE(addSceneText(*engine, signScene()));
        engine->step(1.0f / 60);
        // Fetched again on every opening, since the previous panel was destroyed with its scene.
        sign = engine->find("Sign")->getComponent<SignPanelUI>();
    }
    float money() { return Wallet::singleton->count(); }
    // Counts the days shown as claimed. It reads each mask's own flag, so the result doesn't
    // depend on whether the calendar is open.
    int masks() {
        int n = 0;
        for (int d = 0; d < 7; ++d)
            n += engine->find("Calendar/Day" + std::to_string(d) + "/Mask")->activeSelf() ? 1 : 0;
        return n;
    }
    // The default of -1 tells a missing key from a stored 0.
    int signNum() { return engine->store().getInt("SignNum", -1); }
    std::unique_ptr<Engine> engine;
    SignPanelUI* sign = nullptr;
};

TEST_F(SignInTest, FirstClaimPaysDayOneAndSavesTheDateInOneFixedForm) {
    openScene(at(2026, 3, 9, 23, 59));
    sign->ShowSignPanel();
    // Day2 is the third item, so its label reads 10 * (2 + 1) = 30.
    EXPECT_EQ(engine->find("Calendar/Day2/Amount")->getComponent<Text>()->text(), "30");
    sign->OnSignClick(false);
    EXPECT_TRUE(engine->log().contains("可以领取！"));
    EXPECT_TRUE(engine->log().contains("领取了10"));
    EXPECT_EQ(money(), 10.0f);
    EXPECT_EQ(signNum(), 1);
    EXPECT_EQ(engine->store().getString("LastDay"), "2026-03-09 23:59:00");
    EXPECT_EQ(masks(), 1);

    sign->OnSignClick(false);  // the same day: refused
    EXPECT_TRUE(engine->log().contains("不可以领取！"));
    EXPECT_EQ(money(), 10.0f);

    openScene(at(2026, 3, 10, 0, 1));  // two minutes later, the next calendar day
    EXPECT_EQ(masks(), 1);
    sign->OnSignClick(false);
    // The balance carried over from the previous scene: 10 for day one plus 20 for day two.
    EXPECT_EQ(money(), 30.0f);
    EXPECT_EQ(signNum(), 2);
}

// The claim buttons look claimed from a claim, plain or by video, until a scene of a later day; a tap on
// them is still answered as before.
TEST_F(SignInTest, TheClaimButtonsLookClaimedWhileTodaysClaimIsDone) {
    // Looks the object up on each call, because openScene replaces it.
    const auto claimedLook = [&] { return engine->find("Calendar/Done")->activeSelf(); };
    openScene(at(2026, 3, 9, 8));
    EXPECT_FALSE(claimedLook());
    sign->OnSignClick(true);
    EXPECT_FALSE(claimedLook());  // the video is still playing
    sign->GetSignCallBack();
    EXPECT_TRUE(claimedLook());
    sign->OnSignClick(false);
    EXPECT_TRUE(engine->log().contains("不可以领取！"));
    // The scene text creates Done switched off, so seeing it on here means the new panel worked it
    // out from the saved claim.
    openScene(at(2026, 3, 9, 22));
    EXPECT_TRUE(claimedLook());
    openScene(at(2026, 3, 10, 7));
    EXPECT_FALSE(claimedLook());
    sign->OnSignClick(false);
    EXPECT_TRUE(claimedLook());
}

// Plain claims add up to 10 + 20 + ... + 70 = 280; with the last one doubled the total is 350.
TEST_F(SignInTest, TheSeventhClaimRestartsTheCyclePlainOrDoubled) {
    for (const bool doubledLast : {false, true}) {
        engine.reset();  // one engine at a time
        engine = levelEngine();
        float paid = 0;
        for (int day = 0; day < 7; ++day) {
            openScene(at(2026, 5, 1 + 2 * day));  // missed days only delay the next item
            const bool doubled = doubledLast && day == 6;
            sign->OnSignClick(doubled);
            if (doubled) {
                EXPECT_EQ(ADManager::CurrentAD(), ADName::ShowVideo_Sign);
                EXPECT_EQ(signNum(), 6);  // nothing recorded before the video ends
                completeVideo(*engine);
            }
            paid += static_cast<float>(10 * (day + 1) * (doubled ? 2 : 1));
            EXPECT_EQ(money(), paid) << "day " << day;
        }
        // The seventh claim removes the counter instead of storing 7, so the next scene starts
        // with no masks and pays 10 again.
        EXPECT_FALSE(engine->store().hasKey("SignNum"));
        EXPECT_EQ(masks(), 7);  // until the scene loads again
        openScene(at(2026, 6, 1));
        EXPECT_EQ(masks(), 0);
        sign->OnSignClick(false);
        EXPECT_EQ(money(), paid + 10.0f);
    }
}

TEST_F(SignInTest, ADoubledClaimPaysTwiceTheDayOnlyWhenTheVideoEnds) {
    openScene(at(2026, 1, 1));
    engine->store().setInt("SignNum", 3);
    // Reopened so that the panel starts with three days already claimed; the next item is Day3,
    // worth 40, and 80 when doubled.
    openScene(at(2026, 1, 1));
    sign->OnSignClick(true);
    EXPECT_TRUE(engine->log().contains("AD"));
    EXPECT_EQ(money(), 0.0f);
    EXPECT_EQ(signNum(), 3);
    completeVideo(*engine);
    EXPECT_EQ(money(), 80.0f);
    EXPECT_EQ(signNum(), 4);
    EXPECT_EQ(masks(), 4);
    completeVideo(*engine);  // a repeated completion message pays nothing more
    EXPECT_EQ(money(), 80.0f);
}

// The plain claim uses up the day, so the video's late completion must neither pay nor move the
// count on to day two.
TEST_F(SignInTest, APlainClaimWhileTheVideoIsPendingLeavesTheVideoNothingToPay) {
    openScene(at(2026, 1, 1));
    sign->OnSignClick(true);
    sign->OnSignClick(false);
    EXPECT_EQ(money(), 10.0f);
    completeVideo(*engine);
    EXPECT_EQ(money(), 10.0f);
    EXPECT_EQ(signNum(), 1);
}

TEST_F(SignInTest, UnreadableOrFutureLastDay) {
    // Another build wrote the date in a form this one does not read: a claim is allowed, with one line.
    engine->store().setString("LastDay", "09/03/2026 23:59:00");
    openScene(at(2026, 3, 9));
    // Counts the log lines that mention the key, to show that the unreadable value is reported
    // once and not repeatedly.
    int lines = 0;
    for (const std::string& l : engine->log().all()) lines += l.find("LastDay") != std::string::npos ? 1 : 0;
    EXPECT_EQ(lines, 1);
    sign->OnSignClick(false);
    EXPECT_EQ(money(), 10.0f);

    // The device clock was set back: no claim until that date has passed.
    engine->store().setString("LastDay", "2026-03-12 08:00:00");
    openScene(at(2026, 3, 10));
    sign->OnSignClick(false);
    EXPECT_EQ(money(), 10.0f);
    // The refused try on the 10th left the count at 1, so this claim pays day two: 10 + 20 = 30.
    openScene(at(2026, 3, 13));
    sign->OnSignClick(false);
    EXPECT_EQ(money(), 30.0f);
}

TEST_F(SignInTest, ThePanelOpensByItselfOnlyAfterTheFirstLevelOfALaunch) {
    for (const int count : {0, 1, 2}) {
        // The count is static and not part of the scene, so it has to be set before the panel
        // starts.
        LevelProgress::gameCount = count;
        // Drops the lines logged so far, so that the next takeNew returns only what this opening
        // wrote.
        engine->log().takeNew();
        openScene(at(2026, 1, 1));
        EXPECT_EQ(active(*engine, "Calendar"), count == 1) << "gameCount " << count;
        const std::vector<std::string> lines = engine->log().takeNew();
        EXPECT_EQ(std::count(lines.begin(), lines.end(), "ShowAD:ShowSign"), count == 1 ? 1 : 0);
        // Opening by hand works for all three counts, and for count 1 the panel is already open
        // and must stay so.
        sign->ShowSignPanel();
        EXPECT_TRUE(active(*engine, "Calendar"));
        sign->CloseSignPanel();
        EXPECT_FALSE(active(*engine, "Calendar"));
    }
}

}  // namespace
}  // namespace rb::test
