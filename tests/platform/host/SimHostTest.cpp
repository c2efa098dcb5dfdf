/*
 * Checks the simulated host activity that stands behind the engine's host bridge. A test sets a
 * policy, calls host methods by name through the bridge and steps the engine; answers and video
 * completions come back as calls on named objects, whose Listener components write them to one
 * shared journal. The journal is drained when read, so a check sees only what arrived since the
 * last one. Shown videos and cards are checked through the overlay they put up, and the later
 * tests cover its effect on clicks, game time and held touches.
 */
#include <gtest/gtest.h>

#include "platform/host/HostBridge.h"
#include "platform/host/sim/SimHost.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/PointerDispatch.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiLayout.h"
#include "platform/ui/UiRaycaster.h"
#include "platform/ui/UiTypes.h"
#include "support/EngineFixture.h"

namespace rb::test {
namespace {

// Stands where the game's objects would: notes every answer and completion it gets.
class Listener : public Behaviour {
  public:
    // One journal serves all listeners, so it also keeps the order of calls across different
    // objects.
    static std::vector<std::string>& journal() {
        static std::vector<std::string> j;
        return j;
    }
    // Lines start with the name of the object, which shows that the call reached the right one: an
    // answer sent to Email reads Email.setEmail(kefu).
    void Video_CallBack() { journal().push_back(gameObject().name() + ".Video_CallBack"); }
    void setEmail(const std::string& v) { journal().push_back(gameObject().name() + ".setEmail(" + v + ")"); }
    void setPolicy(const std::string& v) {
        journal().push_back(gameObject().name() + ".setPolicy(" + v + ")");
    }
    void setZhuxiao(const std::string& v) {
        journal().push_back(gameObject().name() + ".setZhuxiao(" + v + ")");
    }
    static void registerType(TypeRegistry& r) {
        // The host finds these methods by the registered strings, so they must match the names
        // that the tests pass in. The journal is static and outlives a single test, hence the
        // reset hook that clears it.
        r.add<Listener>("Listener")
            .hostMethod("Video_CallBack", &Listener::Video_CallBack)
            .hostMethod("setEmail", &Listener::setEmail)
            .hostMethod("setPolicy", &Listener::setPolicy)
            .hostMethod("setZhuxiao", &Listener::setZhuxiao)
            .reset([] { journal().clear(); });
    }
};

using Lines = std::vector<std::string>;

class SimHostTest : public ::testing::Test {
  protected:
    SimHostTest() {
        registerUiTypes(types);
        Listener::registerType(types);
        engine = makeEngine(types, fixtureDir() / "host");  // its project.json sets the host's answers
        EXPECT_EQ(engine->loadSceneNow("One"), std::nullopt);
        auto owned = std::make_unique<SimHost>(*engine, SimPolicy{});
        // The bridge takes ownership on the next line. This plain pointer is for inspection only
        // and is valid until the activity is replaced.
        sim = owned.get();
        engine->host().setActivity(std::move(owned));
        // ADManager receives the video completions; the other three are the targets named in the
        // availability requests. They are kept on load because one test changes the scene.
        for (const char* name : {"ADManager", "Email", "Policy", "Zhuxiao"}) {
            GameObject& go = engine->createObject(name);
            engine->keepOnLoad(go);
            go.addComponent<Listener>();
        }
    }
    void policy(SimPolicy::Video video, int frames = 30) {
        // Starts from the current policy, so answers and missing methods set earlier stay in
        // force.
        SimPolicy p = sim->policy();
        p.video = video;
        p.completeAfterFrames = frames;
        sim->setPolicy(p);
    }
    // Returns the lines and leaves the journal empty in one go.
    Lines take() { return std::exchange(Listener::journal(), {}); }
    void frames(int n, float dt = 1.0f / 60.0f) { stepFrames(*engine, n, dt); }
    // The frame (1-based) in which the first completion arrived, within `limit` frames; 0 if none did.
    int framesUntilCompletion(int limit) {
        for (int f = 1; f <= limit; ++f) {
            engine->step(1.0f / 60.0f);
            // Any line counts as a completion and is consumed here, so a later take shows only
            // what came after it.
            if (!take().empty()) return f;
        }
        return 0;
    }
    GameObject* overlay(const char* path = "") {
        // Null while no overlay exists, which some tests check for; otherwise the path is looked
        // up below the overlay's root.
        GameObject* root = engine->find("HostOverlay");
        return root && *path ? root->findPath(path) : root;
    }

    // Declared before the engine so that it is destroyed after it.
    TypeRegistry types;
    std::unique_ptr<Engine> engine;
    SimHost* sim = nullptr;
};

TEST_F(SimHostTest, RewardVideosCompleteAfterThePolicysFrames) {
    // A delay of 0 still waits for the next step, the same as 1: a completion does not arrive
    // inside the call that started the video.
    const std::pair<int, int> cases[] = {{0, 1}, {1, 1}, {2, 2}, {30, 30}};  // frames → arrival frame
    for (const auto& [n, arrival] : cases) {
        policy(SimPolicy::Video::Complete, n);
        EXPECT_TRUE(engine->host().call("ShowVideo_AddKeys").ok());
        EXPECT_EQ(framesUntilCompletion(100), arrival) << "frames " << n;
        // Longer than the longest delay of 30, so a second completion would show up.
        frames(50);
        EXPECT_TRUE(take().empty()) << "one completion per video, frames " << n;
        EXPECT_FALSE(sim->showing());
    }
}

TEST_F(SimHostTest, VideosThatNeverCompleteOrAreClosedSendNothing) {
    policy(SimPolicy::Video::Never);
    EXPECT_TRUE(engine->host().call("ShowVideo_Sign").ok());
    EXPECT_EQ(framesUntilCompletion(200), 0);
    // A video that never completes goes on showing; the next call has to take its place.
    ASSERT_TRUE(sim->showing());
    EXPECT_EQ(sim->showing()->method, "ShowVideo_Sign");

    policy(SimPolicy::Video::Close);
    EXPECT_TRUE(engine->host().call("ShowVideo_Sign").ok());
    // Under the Close policy the video is over by the time the call returns.
    EXPECT_FALSE(sim->showing());
    EXPECT_EQ(framesUntilCompletion(200), 0);
}

TEST_F(SimHostTest, ANewVideoReplacesOneStillPlaying) {
    policy(SimPolicy::Video::Complete, 10);
    engine->host().call("ShowVideo_AddKeys");
    frames(5);
    engine->host().call("ShowVideo_TrySkin");
    // Counted from the second call. Had the first video kept its own count, a completion would
    // have come after 5 more frames.
    EXPECT_EQ(framesUntilCompletion(100), 10);
    frames(20);
    EXPECT_TRUE(take().empty());
}

TEST_F(SimHostTest, MethodsItLacksFailAndEveryCallIsRecorded) {
    // A fresh policy, not a changed copy, so everything but the missing method is at its default.
    SimPolicy p;
    p.missing = {"ShowStart"};
    sim->setPolicy(p);
    const std::vector<std::string> three = {"Email", "setEmail", "-1"};
    const std::vector<std::string> one = {"x"};
    HostBridge& h = engine->host();
    EXPECT_EQ(h.call("ShowStart").status, HostCallStatus::NoSuchMethod);
    EXPECT_EQ(h.call("ShowSkinShop").status, HostCallStatus::Ok);
    // A known name with the wrong number of arguments is answered like an unknown one:
    // ShowSkinShop takes none, while SetEmail needs three.
    EXPECT_EQ(h.call("ShowSkinShop", one).status, HostCallStatus::NoSuchMethod);
    EXPECT_EQ(h.call("SetEmail").status, HostCallStatus::NoSuchMethod);
    EXPECT_EQ(h.call("SetEmail", three).status, HostCallStatus::Ok);
    EXPECT_EQ(h.call("MoreGame").status, HostCallStatus::Ok);
    EXPECT_EQ(h.call("Uninstall").status, HostCallStatus::NoSuchMethod);
    const auto calls = sim->takeCalls();
    // Failed calls are recorded as well, so all seven are here in call order.
    ASSERT_EQ(calls.size(), 7u);
    EXPECT_EQ(calls[0], (HostCall{"ShowStart", {}, HostCallStatus::NoSuchMethod}));
    EXPECT_EQ(calls[4], (HostCall{"SetEmail", three, HostCallStatus::Ok}));
    EXPECT_TRUE(sim->takeCalls().empty());
}

TEST_F(SimHostTest, AvailabilityAnswersComeFromTheSettingsOrThePolicyOnTheNextFrame) {
    HostBridge& h = engine->host();
    h.call("SetEmail", {"Email", "setEmail", "-1"});
    h.call("SetPolicy", {"Policy", "setPolicy", "-1"});
    h.call("SetZhuxiao", {"Zhuxiao", "setZhuxiao", "-1"});  // listed unavailable in the settings
    // Nothing is answered during the call itself; the replies wait for the next frame.
    EXPECT_TRUE(take().empty());
    frames(1);
    // The first two arguments of a request name the object and the method that get the answer, and
    // the replies keep the order of the requests.
    EXPECT_EQ(take(), (Lines{"Email.setEmail(kefu)", "Policy.setPolicy(1)", "Zhuxiao.setZhuxiao(-1)"}));

    SimPolicy p;
    // Answers in the policy win over the settings: the email answer changes from kefu to vip, and
    // SetPolicy from 1 to -1.
    p.answers = {{"SetPolicy", "-1"}, {"SetEmail", "vip"}};
    sim->setPolicy(p);
    h.call("SetEmail", {"Email", "setEmail", "-1"});
    h.call("SetPolicy", {"Policy", "setPolicy", "-1"});
    frames(1);
    EXPECT_EQ(take(), (Lines{"Email.setEmail(vip)", "Policy.setPolicy(-1)"}));
}

TEST_F(SimHostTest, ShownVideosCountDownInRealTimeAndCompleteAtTheEnd) {
    policy(SimPolicy::Video::Show);
    engine->setTimeScale(0.0f);  // a frozen game (the trial-skin offer) still plays the video
    engine->host().call("ShowVideo_TrySkin");
    ASSERT_NE(overlay(), nullptr);
    EXPECT_TRUE(overlay()->activeSelf());
    EXPECT_TRUE(overlay("Video")->activeSelf());
    EXPECT_FALSE(overlay("Card")->activeSelf());
    EXPECT_EQ(overlay("Video/Screen/Placement")->getComponent<Text>()->text(), "ShowVideo_TrySkin");
    EXPECT_EQ(overlay("Video/Countdown/Label")->getComponent<Text>()->text(), "2 秒后获得奖励");

    frames(6, 0.25f);  // 1.5 s
    // Half a second is left, and the label rounds it up to 1. The bar shows the share already
    // played, 1.5 / 2 = 0.75.
    EXPECT_EQ(overlay("Video/Countdown/Label")->getComponent<Text>()->text(), "1 秒后获得奖励");
    EXPECT_NEAR(overlay("Video/Progress/Fill")->getComponent<Image>()->fillAmount(), 0.75f, 1e-4f);
    EXPECT_TRUE(take().empty());
    // These two frames bring the total to 2 s, the full length of the video.
    frames(2, 0.25f);
    EXPECT_EQ(take(), (Lines{"ADManager.Video_CallBack"}));
    // The overlay is hidden, not removed, so it can still be found here.
    EXPECT_FALSE(overlay()->activeSelf());
    frames(20, 0.25f);
    EXPECT_TRUE(take().empty());
}

TEST_F(SimHostTest, TheCloseButtonEndsAShownVideoWithoutCompletion) {
    policy(SimPolicy::Video::Show);
    engine->host().call("ShowVideo_SkipLevel");
    frames(2);
    // The overlay is on top of everything: a press anywhere lands on it, and its close button takes clicks.
    const auto placed = UiLayout::place(*overlay("Close"));
    ASSERT_TRUE(placed);
    const glm::vec2 at{placed->rect.x + placed->rect.w / 2, placed->rect.y + placed->rect.h / 2};
    GameObject* hit = UiRaycaster::topmost(*engine, at);
    ASSERT_NE(hit, nullptr);
    // The topmost hit may be a part of the button, so the object that would take the click is
    // looked up from it.
    EXPECT_EQ(PointerDispatch::clickReceiver(hit), overlay("Close"));
    PointerDispatch dispatch;
    dispatch.press(*engine, at);
    dispatch.release(*engine, at);
    EXPECT_FALSE(overlay()->activeSelf());
    EXPECT_FALSE(sim->showing());
    // Five seconds, well past the video's length, so a completion that was only delayed would be
    // caught.
    frames(10, 0.5f);
    EXPECT_TRUE(take().empty());
}

TEST_F(SimHostTest, InterstitialsShowACardForAMomentAndSurviveSceneLoads) {
    policy(SimPolicy::Video::Show);
    engine->host().call("ShowWinAndlose");
    ASSERT_NE(overlay(), nullptr);
    // The same Show policy puts up the card for this method, where the reward videos use the Video
    // part.
    EXPECT_TRUE(overlay("Card")->activeSelf());
    EXPECT_FALSE(overlay("Video")->activeSelf());
    EXPECT_EQ(overlay("Card/Placement")->getComponent<Text>()->text(), "ShowWinAndlose");
    ASSERT_EQ(engine->loadSceneNow("Two"), std::nullopt);
    ASSERT_NE(overlay(), nullptr);
    // A point near the corner, away from the card, still hits the backdrop, so the new scene gets
    // no touches while the card is up.
    EXPECT_EQ(UiRaycaster::topmost(*engine, {10.0f, 10.0f}), overlay("Backdrop"));
    frames(3, 0.25f);  // 0.5 s in the settings
    EXPECT_FALSE(overlay()->activeSelf());
    // A card ends without any completion, as there is no reward to give.
    EXPECT_TRUE(take().empty());
}

// Whatever the activity has up over the game holds game time (the time scale keeps its value) and keeps
// the pointer from the game; a finger that stayed down through the cover is not a held swipe afterwards.
TEST_F(SimHostTest, AGameUnderTheActivitysViewStandsStillAndGetsNoPointer) {
    struct Case {
        SimPolicy::Video video;
        const char* method;
        int coveredFrames;  // at 0.25 s a frame: the fixture's 0.5 s card and 2 s video; the policy's 8
                            // frames
    };
    const Case cases[] = {{SimPolicy::Video::Show, "Show30sYS", 2},
                          {SimPolicy::Video::Show, "ShowVideo_AddKeys", 8},
                          {SimPolicy::Video::Complete, "ShowVideo_AddKeys", 8}};
    for (const Case& c : cases) {
        policy(c.video, 8);
        // Half speed, neither 0 nor 1, so that both a clock that runs on and a time scale that was
        // overwritten would be noticed.
        engine->setTimeScale(0.5f);
        // The finger goes down and is held before the cover appears, which sets up the swipe that
        // must be cut off.
        engine->pointer().pointerEvent(100.0f, 100.0f, true);
        frames(1, 0.25f);
        ASSERT_TRUE(engine->pointer().held()) << c.method;
        engine->host().call(c.method);
        const double before = engine->time().time;
        int covered = 0;
        // The second condition makes sure that at least one covered frame is run, and the limit of
        // 40 ends the loop if the cover never goes away.
        for (int f = 0; f < 40 && (engine->host().coversGame() || covered == 0); ++f) {
            engine->pointer().pointerEvent(200.0f, 100.0f + static_cast<float>(f), true);  // a swipe goes on
            frames(1, 0.25f);
            EXPECT_FALSE(engine->pointer().held() || engine->pointer().downThisFrame()) << c.method << f;
            ++covered;
        }
        EXPECT_EQ(covered, c.coveredFrames) << c.method;
        // Compared exactly, since not even a small part of a covered frame may leak into game
        // time.
        EXPECT_EQ(engine->time().time, before) << c.method;
        EXPECT_EQ(engine->timeScale(), 0.5f) << c.method;
        engine->pointer().pointerEvent(300.0f, 100.0f, true);  // still down from the cover: not a swipe
        frames(1, 0.25f);
        EXPECT_FALSE(engine->pointer().held()) << c.method;
        // Game time runs again at the kept scale: one frame of 0.25 s at 0.5 adds 0.125 s.
        EXPECT_NEAR(engine->time().time - before, 0.125, 1e-6) << c.method;
        // Only a release followed by a new press makes the touch count again, even when both come
        // within one frame.
        engine->pointer().pointerEvent(300.0f, 100.0f, false);
        engine->pointer().pointerEvent(300.0f, 100.0f, true);
        frames(1, 0.25f);
        EXPECT_TRUE(engine->pointer().held() && engine->pointer().downThisFrame()) << c.method;
        // Lifts the finger and drains the journal, so the next case starts without a touch or a
        // leftover completion.
        engine->pointer().pointerEvent(300.0f, 100.0f, false);
        frames(1);
        take();
    }
}

TEST_F(SimHostTest, ReplacingTheHostLeavesNoLiveCloseButton) {
    policy(SimPolicy::Video::Show);
    engine->host().call("ShowVideo_AddReward");
    // Fetched while the overlay is still up, because the button is pressed after the host has
    // gone.
    Button* close = overlay("Close")->getComponent<Button>();
    // This destroys the simulated host, so sim must not be used from here on.
    engine->host().setActivity(nullptr);
    close->invoke();  // must not reach the destroyed host
    frames(1);
    // The overlay goes away with its host, at the latest by the next frame.
    EXPECT_EQ(overlay(), nullptr);
}

}  // namespace
}  // namespace rb::test
