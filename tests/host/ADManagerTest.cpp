#include <gtest/gtest.h>

#include <algorithm>

#include "host/ADManager.h"
#include "host/HostFixture.h"

namespace rb::test {
namespace {

using Lines = std::vector<std::string>;

class ADManagerTest : public HostFixture {
  protected:
    // A callback owned by a scene object of the current scene, counting its runs under `name`.
    ADCallBack counted(const std::string& name) {
        // The owner lives in the current scene, so loading another scene removes it and disables
        // the callback.
        GameObject& owner = engine->createObject("Owner " + name);
        return ADCallBack(owner, [this, name] { ++runs[name]; });
    }
    void complete() { hostSends("ADManager", "Video_CallBack"); }

    // A name appears here once its callback first runs, so comparing the whole map also proves
    // that no other callback ran.
    std::map<std::string, int> runs;
};

TEST_F(ADManagerTest, NoneDoesNothing) {
    ADManager::ShowAD(*engine, ADName::ShowVideo_AddKeys, counted("keys"));
    newLog();
    host->takeCalls();
    // A callback passed along with None is discarded: "keys" stays current, and the completion
    // below still runs it.
    ADManager::ShowAD(*engine, ADName::None, counted("none"));
    EXPECT_TRUE(newLog().empty());
    EXPECT_TRUE(host->takeCalls().empty());
    EXPECT_EQ(ADManager::CurrentAD(), ADName::ShowVideo_AddKeys);
    complete();
    EXPECT_EQ(runs, (std::map<std::string, int>{{"keys", 1}}));
}

TEST_F(ADManagerTest, NoneAsTheVeryFirstRequestCreatesNothing) {
    ADManager::ShowAD(*engine, ADName::None);
    EXPECT_EQ(objectsNamed("ADManager"), 0);
    EXPECT_EQ(ADManager::CurrentAD(), ADName::None);
}

TEST_F(ADManagerTest, TheFirstRequestCreatesADManagerWhichSurvivesSceneLoads) {
    ADManager::ShowAD(*engine, ADName::ShowVideo_AddKeys, counted("keys"));
    EXPECT_EQ(objectsNamed("ADManager"), 1);
    EXPECT_EQ(newLog(), (Lines{"ShowAD:ShowVideo_AddKeys"}));
    EXPECT_EQ(host->takeCalls(), (std::vector<HostCall>{{"ShowVideo_AddKeys", {}, HostCallStatus::Ok}}));

    // The load comes in the same frame as the request, before the new object's first frame.
    engine->loadScene("Two");
    engine->step(1.0f / 60.0f);
    ASSERT_EQ(engine->activeSceneName(), "Two");
    ASSERT_EQ(objectsNamed("ADManager"), 1);
    ADManager* kept = ADManager::Instance(*engine);
    ASSERT_EQ(kept, engine->find("ADManager")->getComponent<ADManager>());

    // The second load shows that the object keeps surviving. The same pointer afterwards means it
    // was kept, not destroyed and recreated.
    ASSERT_EQ(engine->loadSceneNow("One"), std::nullopt);
    EXPECT_EQ(objectsNamed("ADManager"), 1);
    EXPECT_EQ(ADManager::Instance(*engine), kept);
    ADManager::ShowAD(*engine, ADName::ShowVideo_Sign, counted("sign"));
    complete();
    EXPECT_EQ(runs, (std::map<std::string, int>{{"sign", 1}}));
}

TEST_F(ADManagerTest, OnlyTheMostRecentRequestIsRewarded) {
    ADManager::ShowAD(*engine, ADName::ShowVideo_AddKeys, counted("keys"));
    // This request has no callback but still becomes the current one, so the completion looks
    // under Show30sYS and finds nothing, although "keys" remains stored.
    ADManager::ShowAD(*engine, ADName::Show30sYS);
    newLog();
    complete();
    EXPECT_EQ(newLog(), (Lines{"视频回调"}));
    EXPECT_TRUE(runs.empty());

    // The earlier placement's callback is still stored: asking for it again without one empties it.
    ADManager::ShowAD(*engine, ADName::ShowVideo_AddKeys);
    complete();
    EXPECT_TRUE(runs.empty());
}

TEST_F(ADManagerTest, EveryCompletionRunsTheCurrentCallbackAgain) {
    ADManager::ShowAD(*engine, ADName::ShowVideo_SkipLevel, counted("skip"));
    // Posted directly instead of through complete(), so that both messages wait in the queue and
    // arrive in a single frame. Running a callback does not clear it, hence the count of 2.
    engine->host().post({"ADManager", "Video_CallBack", ""});
    engine->host().post({"ADManager", "Video_CallBack", ""});
    EXPECT_TRUE(runs.empty());  // not before the next frame
    engine->step(1.0f / 60.0f);
    EXPECT_EQ(runs["skip"], 2);
    EXPECT_EQ(ADManager::CurrentAD(), ADName::ShowVideo_SkipLevel);
}

// A reward made with ADCallBack::once: the bridge runs it at every completion message, and it pays at the
// first of each request only.
struct Payer : Behaviour {
    int paid = 0;
    void pay() { ++paid; }
};

TEST_F(ADManagerTest, ARewardPaysOncePerRequestWhateverTheCompletionsAfterIt) {
    Payer& payer = engine->createObject("Shop").addComponent<Payer>();
    ADManager::ShowAD(*engine, ADName::ShowVideo_AddReward, ADCallBack::once(payer, &Payer::pay));
    complete();
    complete();
    EXPECT_EQ(payer.paid, 1);
    const Lines& log = engine->log().all();
    EXPECT_EQ(std::count(log.begin(), log.end(), "视频回调"), 2)
        << "the bridge ran the callback at each message";
    ADManager::ShowAD(*engine, ADName::ShowVideo_AddReward, ADCallBack::once(payer, &Payer::pay));
    complete();
    complete();
    EXPECT_EQ(payer.paid, 2);  // a new request pays again, once
}

TEST_F(ADManagerTest, ACompletionBeforeAnyRequestLogsAndRunsNothing) {
    // No request has been made to create the receiver, so this scene has to supply the object that
    // the message is addressed to.
    ASSERT_EQ(engine->loadSceneNow("Placed"), std::nullopt);
    newLog();
    complete();
    EXPECT_EQ(newLog(), (Lines{"视频回调"}));
    EXPECT_EQ(ADManager::CurrentAD(), ADName::None);
}

TEST_F(ADManagerTest, AMissingHostMethodLogsOnlyTheRequestAndLaterRequestsWork) {
    host->setMissing("ShowVideo_TrySkin");
    ADManager::ShowAD(*engine, ADName::ShowVideo_TrySkin, counted("try"));
    // Comparing all new lines shows that the failed host call adds none of its own. The throwing
    // method below is held to the same rule.
    EXPECT_EQ(newLog(), (Lines{"ShowAD:ShowVideo_TrySkin"}));
    EXPECT_EQ(ADManager::CurrentAD(), ADName::ShowVideo_TrySkin);  // the request counts as made

    host->setThrows("ShowVideo_ClaimSkin");
    ADManager::ShowAD(*engine, ADName::ShowVideo_ClaimSkin, counted("claim"));
    EXPECT_EQ(newLog(), (Lines{"ShowAD:ShowVideo_ClaimSkin"}));

    ADManager::ShowAD(*engine, ADName::ShowVideo_KeepSkin, counted("keep"));
    complete();
    // "try" and "claim" were requested too, but the completion belongs to the current placement,
    // so "keep" alone runs.
    EXPECT_EQ(runs, (std::map<std::string, int>{{"keep", 1}}));
    EXPECT_EQ(host->takeCalls().back(), (HostCall{"ShowVideo_KeepSkin", {}, HostCallStatus::Ok}));
}

TEST_F(ADManagerTest, ACallbackWhoseOwnerIsGoneRunsNothing) {
    ADManager::ShowAD(*engine, ADName::ShowVideo_AddReward, counted("shop"));
    // Drops the request's own line, so that the later comparison sees just what the completion
    // logs.
    newLog();
    ASSERT_EQ(engine->loadSceneNow("Two"), std::nullopt);  // the owner belonged to the old scene
    complete();
    EXPECT_TRUE(runs.empty());
    EXPECT_EQ(newLog(), (Lines{"视频回调"}));
}

TEST_F(ADManagerTest, ACallbackMayRequestAgainWhileItRuns) {
    GameObject& owner = engine->createObject("Owner");
    int first = 0;
    ADManager::ShowAD(*engine, ADName::ShowVideo_OpenThreeBoxs, ADCallBack(owner, [&] {
        ++first;
        // The inner request has no callback, so it empties the very entry that is being run. The
        // manager has to cope with that change in mid-call; the second completion then finds
        // nothing and `first` stays at 1.
        ADManager::ShowAD(*engine, ADName::ShowVideo_OpenThreeBoxs);
    }));
    complete();
    complete();
    EXPECT_EQ(first, 1);
}

TEST_F(ADManagerTest, PlacedInstancesRegisterFirstComeAndStay) {
    ASSERT_EQ(engine->loadSceneNow("Placed"), std::nullopt);
    ADManager* placed = engine->find("ADManager")->getComponent<ADManager>();
    // The scene holds two instances, "ADManager" and "Second". The first to register is the one
    // Instance() returns, and it still is after the load below.
    EXPECT_EQ(ADManager::Instance(*engine), placed);
    engine->step(1.0f / 60.0f);
    EXPECT_NE(engine->find("Second"), nullptr);  // never destroyed as a duplicate

    // A request uses the placed instance and creates none; the completion reaches it by name.
    ADManager::ShowAD(*engine, ADName::ShowVideo_GoToNextLevel, counted("next"));
    EXPECT_EQ(objectsNamed("ADManager"), 1);
    complete();
    EXPECT_EQ(runs["next"], 1);
    // Both placed objects were marked on their first frame to survive scene loads.
    ASSERT_EQ(engine->loadSceneNow("One"), std::nullopt);
    EXPECT_NE(engine->find("Second"), nullptr);
    EXPECT_EQ(ADManager::Instance(*engine), placed);
}

TEST_F(ADManagerTest, InitCallBacksDropsEveryStoredCallback) {
    ADManager::ShowAD(*engine, ADName::ShowVideo_OpenSingleBox, counted("box"));
    ADManager::InitCallBacks();
    complete();
    EXPECT_TRUE(runs.empty());
    // An empty callback converts to false. The loop covers the entries of all placements, not just
    // the one requested above.
    for (const ADCallBack& entry : ADManager::CallBackDictionary()) EXPECT_FALSE(entry);
}

}  // namespace
}  // namespace rb::test
