/*
 * Tests how reward-video requests and the driver's host commands meet: which calls reach the host,
 * what its policy makes of them, and on which frame a callback runs. Each test sends JSON lines to
 * the driver, reads the JSON answers and moves time on with step commands. The first fixture makes
 * requests straight through ADManager and counts their callbacks; the second clicks the game's own
 * buttons and looks at the screens and events that follow. Reading host.calls empties its list, so
 * both fixtures read it once before a test begins.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "app/Driver.h"
#include "app/HostCommands.h"
#include "app/Session.h"
#include "app/UiCommands.h"
#include "host/ADManager.h"
#include "support/DriverFixture.h"

namespace rb::test {
namespace {

using Json = nlohmann::json;

class HostCommandsTest : public DriverFixture {
  protected:
    HostCommandsTest() {
        Options o;
        o.seed = 3;  // level 1 opens with the trial-skin offer
        startDriver(o, DriverCommands::Game);
        // The first frame loads level 1; the second gives its screens their first-frame calls.
        ask(R"({"cmd":"step","frames":2})");
        ask(R"({"cmd":"host.calls"})");
    }
    ~HostCommandsTest() override { stopDriver(); }  // the callbacks count into runs
    // Json::parse throws on text that is not JSON, which fails the test. A refusal still parses,
    // so callers that care must look at ok themselves.
    Json ask(const std::string& line) { return Json::parse(driver->handle(line)); }
    // A reward-video request with a callback that counts into runs[name].
    void request(ADName placement, const std::string& name) {
        Engine& e = session->engine();
        owners.push_back(&e.createObject("Owner"));
        // The name is captured by value because the callback may run frames after this function
        // has returned. The callback also holds the fixture's pointer, so it must not run once
        // runs is gone.
        ADManager::ShowAD(e, placement, ADCallBack(*owners.back(), [this, name] { ++runs[name]; }));
    }

    std::vector<GameObject*> owners;
    // A name has no entry until its callback first runs, so runs.empty() means that none ran.
    // Reading runs[name] adds a zero entry, after which empty() no longer tells that.
    std::map<std::string, int> runs;
};

TEST_F(HostCommandsTest, ARequestShowsInHostCallsOnce) {
    request(ADName::ShowVideo_AddKeys, "keys");
    ADManager::ShowAD(session->engine(), ADName::ShowStart);
    Json a = ask(R"({"cmd":"host.calls"})");
    EXPECT_EQ(a["calls"], Json::parse(R"([{"method":"ShowVideo_AddKeys","args":[],"result":"ok"},
                                          {"method":"ShowStart","args":[],"result":"ok"}])"));
    EXPECT_EQ(a["showing"]["kind"], "rewardVideo");
    EXPECT_EQ(a["showing"]["method"], "ShowVideo_AddKeys");
    EXPECT_EQ(ask(R"({"cmd":"host.calls"})")["calls"], Json::array());
}

TEST_F(HostCommandsTest, WithCompleteTheMostRecentRequestsCallbackRunsOnALaterFrame) {
    EXPECT_EQ(ask(R"({"cmd":"host.policy","video":"complete","frames":3})")["policy"]["frames"], 3);
    // Both requests are made before a frame passes, and the second takes the place of the first:
    // keys has no entry in the comparison below.
    request(ADName::ShowVideo_AddKeys, "keys");
    request(ADName::ShowVideo_Sign, "sign");
    // With frames set to 3, two steps leave runs empty and the third runs the callback. Ten more
    // show that sign is not run again.
    ask(R"({"cmd":"step","frames":2})");
    EXPECT_TRUE(runs.empty());
    ask(R"({"cmd":"step"})");
    EXPECT_EQ(runs, (std::map<std::string, int>{{"sign", 1}}));
    ask(R"({"cmd":"step","frames":10})");
    EXPECT_EQ(runs["sign"], 1);

    ask(R"({"cmd":"host.policy","frames":0})");  // at once: it arrives with the next frame
    request(ADName::ShowVideo_AddKeys, "keys");
    EXPECT_TRUE(runs["keys"] == 0);
    ask(R"({"cmd":"step"})");
    EXPECT_EQ(runs["keys"], 1);
}

TEST_F(HostCommandsTest, WithCloseOrNeverNothingRuns) {
    for (const char* mode : {"close", "never"}) {
        ask(std::string(R"({"cmd":"host.policy","video":")") + mode + "\"}");
        request(ADName::ShowVideo_ClaimSkin, mode);
        ask(R"({"cmd":"step","frames":120})");
        EXPECT_EQ(runs[mode], 0) << mode;
    }
    const Json log = ask(R"({"cmd":"log"})")["lines"];
    EXPECT_EQ(std::count(log.begin(), log.end(), "视频回调"), 0);
}

TEST_F(HostCommandsTest, HostMessageDeliversAsTheHostWould) {
    // With never the policy runs no callback, so the count comes from the messages alone. Both are
    // sent before a frame and wait for it, then each runs the callback: runs goes from no entry to
    // 2.
    ask(R"({"cmd":"host.policy","video":"never"})");
    request(ADName::ShowVideo_OpenSingleBox, "box");
    const Json send = Json::parse(R"({"cmd":"host.message","object":"ADManager","method":"Video_CallBack"})");
    EXPECT_EQ(ask(send.dump())["ok"], true);
    EXPECT_EQ(ask(send.dump())["ok"], true);
    EXPECT_TRUE(runs.empty());
    ask(R"({"cmd":"step"})");
    EXPECT_EQ(runs["box"], 2);
}

TEST_F(HostCommandsTest, MissingMethodsFailTheCallAndOnlyTheRequestIsLogged) {
    ask(R"({"cmd":"log"})");
    const Json p = ask(R"({"cmd":"host.policy","missing":["ShowVideo_KeepSkin"]})")["policy"];
    EXPECT_EQ(p["missing"], Json::array({"ShowVideo_KeepSkin"}));
    request(ADName::ShowVideo_KeepSkin, "keep");
    // Sixty frames leave time for a late callback, so an empty runs means the failed call was not
    // answered later either.
    ask(R"({"cmd":"step","frames":60})");
    EXPECT_TRUE(runs.empty());
    EXPECT_EQ(ask(R"({"cmd":"host.calls"})")["calls"][0]["result"], "no such method");
    const Json log = ask(R"({"cmd":"log"})")["lines"];
    EXPECT_EQ(std::count(log.begin(), log.end(), "ShowAD:ShowVideo_KeepSkin"), 1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "视频回调"), 0);
}

TEST_F(HostCommandsTest, BadArgumentsAreRefusedAndChangeNothing) {
    // The policy is compared whole before and after the bad lines. The line with a valid video
    // next to the unknown colour needs this: one bad field must keep the good one from being
    // applied too.
    const Json before = ask(R"({"cmd":"host.policy"})")["policy"];
    for (const char* bad : {
             R"({"cmd":"host.policy","video":"maybe"})",
             R"({"cmd":"host.policy","video":3})",
             R"({"cmd":"host.policy","frames":-1})",
             R"({"cmd":"host.policy","frames":1.5})",
             R"({"cmd":"host.policy","frames":1e12})",
             R"({"cmd":"host.policy","missing":"ShowStart"})",
             R"({"cmd":"host.policy","missing":[1]})",
             R"({"cmd":"host.policy","answers":{"SetEmail":5}})",
             R"({"cmd":"host.policy","video":"never","colour":"red"})",
             R"({"cmd":"host.message","object":"ADManager"})",
             R"({"cmd":"host.message","object":"ADManager","method":"Video_CallBack","value":1})",
         }) {
        const Json a = ask(bad);
        EXPECT_EQ(a["ok"], false) << bad;
        EXPECT_TRUE(a["error"].is_string()) << bad;
    }
    EXPECT_EQ(ask(R"({"cmd":"host.policy"})")["policy"], before);
}

// The game's own screens, clicked through the driver: the trial-skin offer asks for a reward video, and
// only a completed one lets the player try the skin.
class HostGameTest : public HostCommandsTest {
  protected:
    // Level 1 of a launch opens on the home page; its button leads to the menu.
    HostGameTest() {
        EXPECT_EQ(ask(R"({"cmd":"click","path":"Canvas/HomePage/Start"})")["ok"], true);
        ask(R"({"cmd":"step"})");
        ask(R"({"cmd":"host.calls"})");
    }
    // Sets the host's policy (its fields as JSON) and clicks the offer's video button; true when the
    // request reached the host.
    bool askForTheTrialVideo(const std::string& policy) {
        ask(R"({"cmd":"events"})");
        // The fields are pasted in after a comma, so policy must hold at least one and no outer
        // braces: "video":"close" makes {"cmd":"host.policy","video":"close"}. It is set before
        // the click so that it holds when the request comes.
        ask(R"({"cmd":"host.policy",)" + policy + "}");
        EXPECT_EQ(ask(R"({"cmd":"find","path":"Canvas/Menu/SkinTry"})")["active"], true);
        EXPECT_EQ(ask(R"({"cmd":"click","path":"Canvas/Menu/SkinTry/Use"})")["ok"], true);
        const Json calls = ask(R"({"cmd":"host.calls"})")["calls"];
        int asked = 0;
        for (const Json& c : calls) asked += c["method"] == "ShowVideo_TrySkin";
        EXPECT_EQ(asked, 1) << calls.dump();
        // Returned as well as expected, since ASSERT_TRUE needs a void function: the callers use
        // it to stop before their later checks run without a request.
        return asked == 1;
    }
    int trials() {
        int n = 0;
        const Json events = ask(R"({"cmd":"events"})")["events"];
        for (const Json& ev : events) n += ev["name"] == "MainMenuUI.onTrySkin";
        return n;
    }
};

TEST_F(HostGameTest, ACompletedVideoGrantsTheTrialOnALaterFrame) {
    ASSERT_TRUE(askForTheTrialVideo(R"("video":"complete","frames":3)"));
    // The delay is 3 frames: after 2 the offer is still open and nothing is granted, and the next
    // frame brings both the grant and the closing.
    ask(R"({"cmd":"step","frames":2})");
    EXPECT_EQ(trials(), 0);
    EXPECT_EQ(ask(R"({"cmd":"find","path":"Canvas/Menu/SkinTry"})")["active"], true);
    ask(R"({"cmd":"step"})");
    EXPECT_EQ(trials(), 1);
    EXPECT_EQ(ask(R"({"cmd":"find","path":"Canvas/Menu/SkinTry"})")["active"], false);
}

TEST_F(HostGameTest, AClosedVideoGrantsNothing) {
    ASSERT_TRUE(askForTheTrialVideo(R"("video":"close")"));
    ask(R"({"cmd":"step","frames":90})");
    EXPECT_EQ(trials(), 0);
    EXPECT_EQ(ask(R"({"cmd":"find","path":"Canvas/Menu/SkinTry"})")["active"], true);
}

TEST_F(HostGameTest, AShownVideoClosedWithItsButtonGrantsNothing) {
    ASSERT_TRUE(askForTheTrialVideo(R"("video":"show")"));
    ask(R"({"cmd":"step","frames":10})");
    // The overlay lies over the offer: the offer cannot be hit, the close button can.
    EXPECT_EQ(ask(R"({"cmd":"click","path":"Canvas/Menu/SkinTry/Use"})")["ok"], false);
    EXPECT_EQ(ask(R"({"cmd":"click","path":"HostOverlay/Close"})")["ok"], true);
    ask(R"({"cmd":"step","frames":600})");
    EXPECT_EQ(trials(), 0);
    EXPECT_EQ(ask(R"({"cmd":"find","path":"HostOverlay"})")["active"], false);
}

TEST_F(HostGameTest, TheSettingsAskTheHostAndShowItsAnswers) {
    // Only this answer is set; with -1 the ZhuxiaoButton is expected to be hidden below.
    ask(R"({"cmd":"host.policy","answers":{"SetZhuxiao":"-1"}})");
    ASSERT_EQ(ask(R"({"cmd":"click","path":"Canvas/Menu/Settings"})")["ok"], true);
    ask(R"({"cmd":"step"})");
    std::vector<std::string> asked;
    const Json calls = ask(R"({"cmd":"host.calls"})")["calls"];
    for (const Json& c : calls) asked.push_back(c["method"]);
    for (const char* m : {"SetEmail", "SetPolicy", "SetMoreGame", "SetZhuxiao"})
        EXPECT_EQ(std::count(asked.begin(), asked.end(), m), 1) << m;
    EXPECT_EQ(ask(R"({"cmd":"find","path":"Canvas/SettingsMenu/Card/Info/EmailInfo"})")["text"],
              "客服邮箱：support@railblade.example");
    EXPECT_EQ(ask(R"({"cmd":"find","path":"Canvas/SettingsMenu/Card/Info/ZhuxiaoButton"})")["active"], false);
    EXPECT_EQ(ask(R"({"cmd":"click","path":"Canvas/SettingsMenu/Card/Info/PolicyButton"})")["ok"], true);
    // The read above emptied the list, so the button's own call stands alone here.
    EXPECT_EQ(ask(R"({"cmd":"host.calls"})")["calls"],
              Json::parse(R"([{"method":"Policy","args":[],"result":"ok"}])"));
}

}  // namespace
}  // namespace rb::test
