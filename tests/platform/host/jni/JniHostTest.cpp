/*
 * Drives a JniHost against a Java activity in a live JVM, checking both directions of the bridge.
 * Calls go out through the engine's host, straight or by way of ADManager and the scene's
 * components, and the activity's record of them is read back as text. Answers come from Java
 * threads into the engine's queue and reach their objects when the engine steps, so tests join
 * those threads first and then step. The JVM, the activity's record and the captured output
 * outlive a single test, which is why the fixture empties them during setup.
 */
#include <gtest/gtest.h>

#include <thread>

#include "host/ADManager.h"
#include "host/HostTypes.h"
#include "platform/host/HostBridge.h"
#include "platform/host/jni/JniHost.h"
#include "platform/host/jni/TestJvm.h"
#include "platform/scene/SceneLibrary.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiTypes.h"
#include "support/EngineFixture.h"
#include "support/SceneText.h"

namespace rb::test {
namespace {

// Takes what the host sends to its object, as the game's handlers would.
class Inbox : public Behaviour {
  public:
    // Static, so a test can read what arrived without holding the component; the reset hook
    // registered with the type empties it.
    static std::vector<std::string>& got() {
        static std::vector<std::string> g;
        return g;
    }
    void Take(const std::string& value) { got().push_back(value); }
    static void registerType(TypeRegistry& r) {
        r.add<Inbox>("Inbox").hostMethod("Take", &Inbox::Take).reset([] { got().clear(); });
    }
};

class JniHostTest : public ::testing::Test {
  protected:
    // The order matters: an activity is put in place and the old record drained before the bridge
    // exists, and the types are registered before the engine is built from them. The JVM output is
    // cleared last, so the check in TearDown starts from a bridge already set up.
    void SetUp() override {
        ASSERT_NE(testJvm(), nullptr);
        setTestActivity(true);
        // The result is thrown away on purpose: reading the record empties it, so calls left by an
        // earlier test don't show up in this one.
        testActivityText("takeCalls");
        registerUiTypes(types);
        registerHostTypes(types);
        Inbox::registerType(types);
        engine = makeEngine(types, fixtureDir() / "host");
        std::string error;
        // The bridge gets this engine's own queue, which is how an answer from a Java thread ends
        // up in the right engine's next step.
        auto jni = JniHost::create(testJvm(), engine->host().queue(), error);
        ASSERT_TRUE(jni) << error;
        engine->host().setActivity(std::move(jni));
        clearJvmOutput();
    }
    // Answer threads are joined while the engine and its queue still exist. The output is read
    // only after the engine is gone, so warnings raised during its teardown count too.
    void TearDown() override {
        testActivityCall("joinAnswers");
        engine.reset();
        // -Xcheck:jni reports misuse (a pending exception not checked, too many local references) here.
        EXPECT_EQ(jvmOutput().find("WARNING"), std::string::npos) << jvmOutput();
    }
    HostCallResult call(const std::string& method, std::vector<std::string> args = {}) {
        return engine->host().call(method, std::span<const std::string>(args));
    }
    // Draining: a second call returns only what was recorded since the first. Text of "A()\nB()\n"
    // gives two entries, because start then equals the size and the loop ends without an empty
    // third; a last line with no newline is kept by the clamp to the size.
    std::vector<std::string> javaCalls() {
        std::vector<std::string> out;
        const std::string all = testActivityText("takeCalls");
        std::size_t start = 0;
        while (start < all.size()) {
            const auto end = std::min(all.find('\n', start), all.size());
            out.push_back(all.substr(start, end - start));
            start = end + 1;
        }
        return out;
    }

    TypeRegistry types;
    std::unique_ptr<Engine> engine;
};

TEST_F(JniHostTest, EveryPlacementReachesTheActivityByName) {
    std::vector<std::string> expected;
    // Starts at 1, so the enumerator with value 0 is never shown; the others are taken to run
    // without gaps up to kADNameCount - 1.
    for (int i = 1; i < kADNameCount; ++i) {
        const auto placement = static_cast<ADName>(i);
        ADManager::ShowAD(*engine, placement);
        expected.push_back(std::string(enumName(placement)) + "()");
    }
    EXPECT_EQ(javaCalls(), expected);
    // rfind with position 0 can match only at the start, so this is a prefix test; a line of
    // another kind in the log fails it.
    for (const auto& line : engine->log().all()) EXPECT_EQ(line.rfind("ShowAD:", 0), 0u) << line;
}

TEST_F(JniHostTest, InformationElementsAskAndTheAnswersFromAJavaThreadArriveNextFrame) {
    ASSERT_TRUE(addSceneText(*engine, R"({"name": "T", "objects": [{"name": "Menu", "children": [
        {"name": "Email", "components": [{"type": "EmailManager", "EmailNum": "Menu/Email/Label"}],
         "children": [{"name": "Label", "components": [{"type": "Text", "text": "-"}]}]},
        {"name": "More", "components": [{"type": "Button"}, {"type": "MoreGameManager", "TestValue": "t"}]},
        {"name": "Policy", "components": [{"type": "Button"}, {"type": "PolicyManager"}]},
        {"name": "Cancel", "components": [{"type": "Button"}, {"type": "ZhuxiaoManager"}]}]}]})"));
    // The third argument is the component's TestValue: "t" for More, which sets it, and "-1" for
    // the three that don't.
    EXPECT_EQ(javaCalls(), (std::vector<std::string>{
                               "SetEmail(Email,setEmail,-1)", "SetMoreGame(More,setMoreGame,t)",
                               "SetPolicy(Policy,setPolicy,-1)", "SetZhuxiao(Cancel,setZhuxiao,-1)"}));
    testActivityCall("joinAnswers");  // every answer is in the queue now, none delivered yet
    EXPECT_EQ(engine->find("Menu/Email/Label")->getComponent<Text>()->text(), "-");
    engine->step(1.0f / 60.0f);
    EXPECT_EQ(engine->find("Menu/Email/Label")->getComponent<Text>()->text(),
              "客服邮箱：kefu@mail.example.org");
    EXPECT_TRUE(engine->find("Menu/More")->activeSelf());
    EXPECT_FALSE(engine->find("Menu/Cancel")->activeSelf());  // the activity answered "-1"
    EXPECT_TRUE(engine->log().contains("隐藏Cancel"));

    // The earlier requests were already drained above, so the click must account for the single
    // call expected next.
    engine->find("Menu/More")->getComponent<Button>()->OnPointerClick({});
    EXPECT_EQ(javaCalls(), (std::vector<std::string>{"MoreGame()"}));
}

TEST_F(JniHostTest, FailuresOfTheActivityComeBackAsResults) {
    ::testing::internal::CaptureStderr();
    // Stderr is captured around this one call, so the trace can be compared whole and not just
    // searched.
    const HostCallResult threw = call("Explode");
    const std::string trace = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(threw.status, HostCallStatus::HostThrew);
    EXPECT_NE(threw.detail.find("IllegalStateException: the host method failed"), std::string::npos)
        << threw.detail;
    EXPECT_EQ(trace, "host method Explode threw " + threw.detail + "\n");
    EXPECT_FALSE(engine->log().contains("Explode"));  // the game's log keeps no word of host failures
    EXPECT_EQ(call("Vanish").status, HostCallStatus::NoSuchMethod);
    // The name exists but the argument count doesn't fit, and that gives the same status as an
    // unknown name.
    EXPECT_EQ(call("ShowStart", {"extra"}).status, HostCallStatus::NoSuchMethod);
    EXPECT_EQ(call("SetEmail", {"only one"}).status, HostCallStatus::NoSuchMethod);
    EXPECT_TRUE(call("ShowStart").ok());
    setTestActivity(false);
    EXPECT_EQ(call("ShowStart").status, HostCallStatus::NoActivity);
    setTestActivity(true);
    EXPECT_TRUE(call("Policy").ok());
    // ShowStart was asked for three times but appears once: the call with an extra argument and
    // the one without an activity never reached Java. Explode is listed because it records itself
    // before throwing.
    EXPECT_EQ(javaCalls(), (std::vector<std::string>{"Explode()", "ShowStart()", "Policy()"}));
}

TEST_F(JniHostTest, ADManagerDropsAThrowingOrMissingPlacementAndGoesOn) {
    // The activity's method names are the placements'; this one has no "Vanish", so ask by hand.
    engine->host().activity()->call("Explode", {});
    GameObject& owner = engine->createObject("Owner");
    int runs = 0;
    // Comes right after a call that threw, so an exception left pending in the JVM would disturb
    // this one. The callback waits for the Video_CallBack message and runs during the step.
    ADManager::ShowAD(*engine, ADName::ShowVideo_AddKeys, ADCallBack(owner, [&runs] { ++runs; }));
    answerFromJava("ADManager", "Video_CallBack", "");
    testActivityCall("joinAnswers");
    engine->step(1.0f / 60.0f);
    EXPECT_EQ(runs, 1);
}

TEST_F(JniHostTest, MessageTextSurvivesTheTripThroughJava) {
    engine->createObject("Inbox").addComponent<Inbox>();
    // The length 10 is 3 + 1 + 6 bytes; without it the string would end at the nul. JNI's modified
    // UTF-8 encodes both nul and characters beyond the BMP differently from standard UTF-8, so
    // these two texts catch a missing conversion.
    const std::string texts[] = {"", "plain", "客服邮箱：kefu", "emoji 😀 beyond the BMP",
                                 std::string("nul\0inside", 10)};
    for (const auto& t : texts) answerFromJava("Inbox", "Take", t);
    testActivityCall("joinAnswers");
    engine->step(1.0f / 60.0f);
    std::vector<std::string> got = Inbox::got();
    std::vector<std::string> want(std::begin(texts), std::end(texts));
    std::sort(got.begin(), got.end());  // each came on its own thread
    std::sort(want.begin(), want.end());
    EXPECT_EQ(got, want);
}

TEST_F(JniHostTest, MessagesAfterTheBridgeIsGoneAreDropped) {
    engine->host().setActivity(nullptr);
    answerFromJava("ADManager", "Video_CallBack", "");
    testActivityCall("joinAnswers");
    engine->step(1.0f / 60.0f);
    EXPECT_FALSE(engine->log().contains("视频回调"));
}

TEST_F(JniHostTest, CallsFromAnotherNativeThreadAttachAndWork) {
    HostCallResult result;
    // The new thread has no JNIEnv until the bridge attaches it. Joining before result is read
    // keeps the two threads from racing on it.
    std::thread([&] { result = engine->host().activity()->call("ShowSign", {}); }).join();
    EXPECT_TRUE(result.ok()) << result.detail;
    EXPECT_EQ(javaCalls(), (std::vector<std::string>{"ShowSign()"}));
}

// The live JNI local references, counted before and after: a deliberate leak shows, 10,000 calls of every
// outcome leave none behind.
TEST_F(JniHostTest, TenThousandCallsLeaveNoLocalReferences) {
    JNIEnv* env = testEnv();
    const int before = liveLocalReferences();
    ASSERT_GE(before, 0);
    std::vector<jstring> leaked;
    for (int i = 0; i < 3; ++i) leaked.push_back(env->NewStringUTF("leak"));
    EXPECT_EQ(liveLocalReferences(), before + 3) << "the count does not see local references";
    for (jstring s : leaked) env->DeleteLocalRef(s);
    ASSERT_EQ(liveLocalReferences(), before);

    const std::vector<std::string> args = {"Email", "setEmail", "-1"};
    // Each outcome comes up 2,000 times, since i % 5 picks the case.
    for (int i = 0; i < 10'000; ++i) {
        switch (i % 5) {
            case 0:
                ASSERT_TRUE(call("ShowStart").ok());
                break;
            case 1:
                ASSERT_EQ(call("Explode").status, HostCallStatus::HostThrew);
                break;
            case 2:
                ASSERT_EQ(call("Vanish").status, HostCallStatus::NoSuchMethod);
                break;
            case 3:
                ASSERT_TRUE(call("SetEmail", args).ok());
                break;
            default:
                setTestActivity(false);
                ASSERT_EQ(call("ShowStart").status, HostCallStatus::NoActivity);
                // Put back at once, or the next round's ShowStart would find no activity.
                setTestActivity(true);
                break;
        }
        // True at i = 999, 1999 and so on to 9999, so the last drain falls on the final iteration
        // and no answer thread is still running when references are counted over all threads.
        if (i % 1000 == 999) {
            testActivityCall("joinAnswers");
            testActivityText("takeCalls");
            engine->step(1.0f / 60.0f);
        }
    }
    EXPECT_EQ(liveLocalReferences(), before);
}

}  // namespace
}  // namespace rb::test
