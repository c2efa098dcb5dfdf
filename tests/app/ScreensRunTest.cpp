/*
 * Plays the first level through the driver's JSON commands and checks what the screens show at
 * each stage. The fixture starts a driver on a store of its own, and its small helpers all send
 * their requests through `ask`, which expects every answer to be ok. The single test is one
 * continuous session: menu, play, failure, retry, second failure, then a skip to level 2. Each
 * stage starts from the state the previous one left, so the order of clicks and steps matters.
 */
#include <unistd.h>

#include <filesystem>

#include <gtest/gtest.h>

#include "app/Driver.h"
#include "app/HostCommands.h"
#include "app/Session.h"
#include "app/UiCommands.h"
#include "support/DriverFixture.h"

namespace rb::test {
namespace {

using Json = nlohmann::json;

// Level 1 as a player (or a script) meets it: only clicks, the pointer and frames, through the driver.
class ScreensRun : public DriverFixture {
  protected:
    ScreensRun() {
        Options o;
        o.seed = 1;
        startDriver(o, DriverCommands::Game, "run.db");
    }
    Json ask(const Json& request) {
        // A refused request is recorded as a failure with its text, but the test goes on and the
        // caller still gets the answer.
        Json answer = Json::parse(driver->handle(request.dump()));
        EXPECT_TRUE(answer.value("ok", false)) << request.dump() << " -> " << answer.dump();
        return answer;
    }
    void step(int frames) { ask({{"cmd", "step"}, {"frames", frames}}); }
    void click(const std::string& path) { ask({{"cmd", "click"}, {"path", path}}); }
    Json find(const std::string& path) { return ask({{"cmd", "find"}, {"path", path}}); }
    bool shown(const std::string& path) { return find(path).value("activeInHierarchy", false); }
    Json stat(const std::string& name) { return ask({{"cmd", "static"}, {"name", name}})["value"]; }
    // Frames until the failure screen is up (the rider, never steered, meets the swordsman).
    bool stepUntilFailed(int limit) {
        // Looks at the screen once every 30 frames, so a limit of 3000 allows 100 looks, and the
        // failure screen may have been up for some frames when this returns.
        for (int i = 0; i < limit; i += 30) {
            step(30);
            if (shown("Canvas/Failed")) return true;
        }
        return false;
    }
    int placements(const std::string& method) {
        int n = 0;
        const Json calls = ask({{"cmd", "host.calls"}})["calls"];
        for (const Json& c : calls) n += c["method"] == method;
        return n;
    }
};

TEST_F(ScreensRun, MenuStartDeathRetryAndASkipByVideo) {
    step(2);
    EXPECT_TRUE(shown("Canvas/Menu"));
    EXPECT_TRUE(shown("Canvas/HomePage"));
    EXPECT_EQ(find("Canvas/Menu/LevelDisplay/Level")["text"], "关卡 1");
    EXPECT_EQ(find("Canvas/Menu/Coins/Amount")["text"], "0");
    click("Canvas/HomePage/Start");
    EXPECT_FALSE(shown("Canvas/HomePage"));

    click("Canvas/StartArea");
    step(60);
    EXPECT_FALSE(shown("Canvas/Menu"));
    EXPECT_TRUE(shown("Canvas/InGame/Panel"));
    EXPECT_EQ(find("Canvas/InGame/Panel/Level")["text"], "关卡 1");
    EXPECT_GT(find("Canvas/InGame/Panel/Progress/Fill")["fill"].get<float>(), 0.0f);

    ASSERT_TRUE(stepUntilFailed(3000));
    EXPECT_FALSE(shown("Canvas/InGame/Panel"));
    // Counted after the first failure, so the host must have been called exactly once by then.
    EXPECT_EQ(placements("ShowWinAndlose"), 1);

    click("Canvas/Failed/Card/Retry");
    step(2);
    EXPECT_EQ(ask({{"cmd", "scene"}})["name"], "Level1");
    EXPECT_TRUE(shown("Canvas/Menu"));
    // After a retry the menu comes back without the home page, unlike at first launch, so the next
    // click goes straight to StartArea.
    EXPECT_FALSE(shown("Canvas/HomePage"));
    EXPECT_FALSE(shown("Canvas/Failed"));
    // A retry leaves the count at 0; the skip further down raises it to 1.
    EXPECT_EQ(stat("LevelProgress.gameCount"), 0);

    click("Canvas/StartArea");
    ASSERT_TRUE(stepUntilFailed(3000));
    // The policy has to be in place before the click on Skip, which depends on the video's
    // outcome.
    ask({{"cmd", "host.policy"}, {"video", "complete"}, {"frames", 0}});
    click("Canvas/Failed/Card/Skip");
    step(3);
    EXPECT_EQ(ask({{"cmd", "scene"}})["name"], "Level2");
    EXPECT_EQ(stat("LevelProgress.level"), 2);
    EXPECT_EQ(stat("LevelProgress.gameCount"), 1);
    EXPECT_EQ(find("Canvas/Menu/LevelDisplay/Level")["text"], "关卡 2");
}

}  // namespace
}  // namespace rb::test
