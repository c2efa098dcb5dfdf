/*
 * Plays the level's in-run display and failure screen through the LevelScreens fixture, by taps,
 * direct handler calls and counted frames. The tests check which panels are shown, how many ad
 * placements were requested, and the level and game count held in LevelProgress. Screen handlers
 * are called directly where a test needs one event without the play that leads to it. Timed
 * behaviour is checked just before and just after its due moment, so the frame counts depend on
 * the 0.02 s tick.
 */
#include "core/LevelProgress.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "run/Path.h"
#include "screens/FailedUI.h"
#include "screens/InGameUI.h"
#include "screens/LevelScreens.h"
#include "screens/MainMenuUI.h"

namespace rb::test {
namespace {

class InGame : public LevelScreens {
  protected:
    float fill() { return get<Image>("Canvas/InGame/Panel/Progress/Fill").fillAmount(); }
};

TEST_F(InGame, TheStartTapShowsTheDisplayWithTheLevelAndAnEmptyBarThatReachesOneAtTheEnd) {
    EXPECT_FALSE(shown("Canvas/InGame/Panel"));
    startRun();
    frames(1);
    EXPECT_TRUE(shown("Canvas/InGame/Panel"));
    EXPECT_EQ(get<Text>("Canvas/InGame/Panel/Level").text(), "关卡 1");
    EXPECT_EQ(get<Text>("Canvas/InGame/Panel/Progress/From/Number").text(), "1");
    EXPECT_NEAR(fill(), 0.0f, 0.01f);
    frames(100);
    const float midway = fill();
    EXPECT_GT(midway, 0.02f);
    EXPECT_LT(midway, 0.9f);
    // Standing on the last point of the route.
    const Path& path = *engine->findFirst<Path>();
    // The last valid index is one below the point count; standing there puts the rider at the
    // route's end without riding it.
    at("Rider").transform().setPosition(path.GetPoint(path.lenght() - 1).position());
    frames(1);
    EXPECT_NEAR(fill(), 1.0f, 0.005f);
}

TEST_F(InGame, TheComboBannerFollowsItsEventsAloneAndTheHomeButtonRestartsTheLevel) {
    startRun();
    auto& ui = get<InGameUI>("Canvas/InGameUI");
    ui.OnStartCombo();
    EXPECT_TRUE(shown("Canvas/InGame/Panel/Combo"));
    ui.OnEndGame();  // death with the combo still running
    EXPECT_FALSE(shown("Canvas/InGame/Panel"));
    // activeSelf reads the banner's own flag, which stays on although its parent panel is hidden:
    // ending the game does not end the combo.
    EXPECT_TRUE(at("Canvas/InGame/Panel/Combo").activeSelf());
    // The Back button sits inside the panel that OnEndGame hid, so the display is started again
    // before the click.
    ui.OnStartGame();
    click("Canvas/InGame/Panel/Back");
    frames(2);
    EXPECT_EQ(engine->activeSceneName(), "Level1");
    EXPECT_EQ(LevelProgress::level(), 1);
    EXPECT_TRUE(shown("Canvas/Menu"));
    EXPECT_FALSE(shown("Canvas/InGame/Panel"));
}

TEST_F(InGame, TheTimedInterstitialComesEveryThirtySecondsOfGameTimeInTheScene) {
    // 30 s of game time is 1500 ticks of 0.02 s, counted from the scene's start (menu included).
    frames(1496);
    EXPECT_EQ(placements("Show30sYS"), 0);
    // 1496 ticks are 29.92 s and these six bring 30.04 s; the timer then reads close to zero
    // because it restarts with the placement.
    frames(6);
    EXPECT_EQ(placements("Show30sYS"), 1);
    EXPECT_LT(get<InGameUI>("Canvas/InGameUI").timer(), 0.2f);
    // Frozen by a trial offer, the timer stands still.
    get<MainMenuUI>("Canvas/MenuUI").OnShowTrySkin(2);
    const float held = get<InGameUI>("Canvas/InGameUI").timer();
    // 40 s, longer than a whole interval, so a timer still running would have requested a second
    // placement.
    frames(2000);
    EXPECT_EQ(get<InGameUI>("Canvas/InGameUI").timer(), held);
    EXPECT_EQ(placements("Show30sYS"), 1);
}

TEST_F(InGame, TheFailureScreenWaitsItsDelayThenRequestsOnePlacementAndShows) {
    startRun();
    auto& failed = get<FailedUI>("Canvas/FailedUI");
    failed.OnPlayerDead();
    frames(55);  // 1.1 s of the 1.2 s delay
    EXPECT_FALSE(shown("Canvas/Failed"));
    EXPECT_EQ(placements("ShowWinAndlose"), 0);
    // 65 frames in all, 1.3 s, are past the delay.
    frames(10);
    EXPECT_TRUE(shown("Canvas/Failed"));
    EXPECT_EQ(placements("ShowWinAndlose"), 1);
    // Disabled during the delay: no panel, no placement.
    launch();
    // Fetched again after launch, which also starts the placement counts from zero.
    auto& again = get<FailedUI>("Canvas/FailedUI");
    again.OnPlayerDead();
    again.setEnabled(false);
    frames(100);
    EXPECT_FALSE(shown("Canvas/Failed"));
    EXPECT_EQ(placements("ShowWinAndlose"), 0);
}

TEST_F(InGame, RetryAndSkipCountGamesAsTheSignInExpects) {
    struct Case {
        bool skip;
        int countBefore, countAfter, levelAfter;
    };
    // From a count of 0 a retry leaves 0 but a skip makes it 1; from 1 both give 2.
    for (const Case& c :
         {Case{false, 0, 0, 1}, Case{false, 1, 2, 1}, Case{true, 0, 1, 2}, Case{true, 1, 2, 2}}) {
        launch();
        LevelProgress::gameCount = c.countBefore;
        auto& failed = get<FailedUI>("Canvas/FailedUI");
        if (c.skip) {
            failed.OnVideoPlay();
            EXPECT_EQ(placements("ShowVideo_SkipLevel"), 1);
            EXPECT_EQ(LevelProgress::level(), 1) << "nothing before the video is watched";
            // The completion message twice, in one frame: one level is skipped.
            engine->host().post({"ADManager", "Video_CallBack", ""});
            videoWatched();
        } else {
            failed.RetryLevel();
        }
        frames(2);
        EXPECT_EQ(LevelProgress::gameCount, c.countAfter)
            << (c.skip ? "skip" : "retry") << " from " << c.countBefore;
        EXPECT_EQ(LevelProgress::level(), c.levelAfter);
        EXPECT_EQ(engine->activeSceneName(), c.skip ? "Level2" : "Level1");
    }
}

}  // namespace
}  // namespace rb::test
