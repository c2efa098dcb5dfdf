/*
 * Tests both directions of the host bridge: calls from the engine to an activity, whose failures
 * come back as result values, and messages posted by the host, which wait in a queue until a frame
 * delivers them to a named object. Receiver components write what reaches them to a static
 * journal, and tests post, step the engine and compare the journal. It also covers which object
 * gets a message, changes made during delivery, and posting from several threads. Nothing may
 * appear in the journal before a frame is stepped.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>

#include "platform/host/HostBridge.h"
#include "platform/host/RecordingHost.h"
#include "platform/scene/Behaviour.h"
#include "support/EngineFixture.h"

namespace rb::test {
namespace {

// Notes every host message and frame tick it gets as "<label>.<method>(<value>)" / "<label>.update".
class Receiver : public Behaviour {
  public:
    // Static, so that Receivers on different objects write to one list and their relative order
    // can be compared. The reset hook in registerType clears it.
    static std::vector<std::string>& journal() {
        static std::vector<std::string> j;
        return j;
    }
    // Holds the thread on which each Ping ran, so the threading test can check that delivery stays
    // on the stepping thread.
    static std::vector<std::thread::id>& threads() {
        static std::vector<std::thread::id> t;
        return t;
    }
    std::string label;
    std::function<void(Receiver&)> onPing;

    void Ping(const std::string& value) {
        journal().push_back(label + ".Ping(" + value + ")");
        threads().push_back(std::this_thread::get_id());
        // Runs after the line is noted, so the journal shows this delivery first even when the
        // hook disables a component or posts again.
        if (onPing) onPing(*this);
    }
    // Takes no argument, unlike Ping, so both handler shapes are covered by the registration.
    void Pong() { journal().push_back(label + ".Pong"); }

    static void registerType(TypeRegistry& r) {
        r.add<Receiver>("Receiver")
            .hostMethod("Ping", &Receiver::Ping)
            .hostMethod("Pong", &Receiver::Pong)
            .reset([] {
                journal().clear();
                threads().clear();
            });
    }

  protected:
    void start() override { journal().push_back(label + ".start"); }
};

// A behaviour without host methods, sharing an object with a Receiver.
class Bystander : public Behaviour {};

class HostBridgeTest : public ::testing::Test {
  protected:
    HostBridgeTest() {
        Receiver::registerType(types);
        types.add<Bystander>("Bystander");
        engine = makeEngine(types);
    }
    // The label is set after the component is added. That is early enough, because it is read in
    // start() and in the handlers, which run once frames are stepped.
    Receiver& receiver(const std::string& objectName, const std::string& label,
                       GameObject* parent = nullptr) {
        GameObject& go = engine->createObject(objectName, parent);
        auto& r = go.addComponent<Receiver>();
        r.label = label;
        return r;
    }
    // Empties the journal as it returns it, so each check sees just what was noted since the
    // previous one.
    std::vector<std::string> take() { return std::exchange(Receiver::journal(), {}); }

    TypeRegistry types;
    std::unique_ptr<Engine> engine;
};

// Throws a C++ exception out of call(), which the bridge must turn into a BridgeError result
// carrying the exception's text.
class ThrowingHost : public HostActivity {
  public:
    HostCallResult call(std::string_view, std::span<const std::string>) override {
        throw std::runtime_error("backend exploded");
    }
};

TEST_F(HostBridgeTest, CallFailuresComeBackAsResults) {
    HostBridge& host = engine->host();
    EXPECT_EQ(host.call("ShowStart").status, HostCallStatus::NoActivity);

    host.setActivity(std::make_unique<ThrowingHost>());
    const HostCallResult thrown = host.call("ShowStart");
    EXPECT_EQ(thrown.status, HostCallStatus::BridgeError);
    EXPECT_EQ(thrown.detail, "backend exploded");

    auto recording = std::make_unique<RecordingHost>();
    // Moving the unique_ptr hands over ownership but leaves the object where it is, so this
    // reference still works after setActivity.
    RecordingHost& rec = *recording;
    rec.setMissing("Policy");
    rec.setThrows("Zhuxiao");
    host.setActivity(std::move(recording));
    EXPECT_TRUE(host.call("SetEmail", {"Email", "setEmail", "-1"}).ok());
    EXPECT_EQ(host.call("Policy").status, HostCallStatus::NoSuchMethod);
    EXPECT_EQ(host.call("Zhuxiao").status, HostCallStatus::HostThrew);
    // Calls that failed are recorded as well, each with its own status, in the order they were
    // made.
    EXPECT_EQ(rec.takeCalls(), (std::vector<HostCall>{
                                   {"SetEmail", {"Email", "setEmail", "-1"}, HostCallStatus::Ok},
                                   {"Policy", {}, HostCallStatus::NoSuchMethod},
                                   {"Zhuxiao", {}, HostCallStatus::HostThrew},
                               }));
    EXPECT_TRUE(rec.takeCalls().empty());
}

TEST_F(HostBridgeTest, MessagesArriveAtTheStartOfTheNextFrameInArrivalOrder) {
    receiver("Target", "T");
    engine->host().post({"Target", "Ping", "1"});
    // Pong has no parameter, so the value is dropped and the method still runs.
    engine->host().post({"Target", "Pong", "ignored"});
    engine->host().post({"Target", "Ping", "2"});
    EXPECT_TRUE(take().empty());  // nothing before a frame runs
    engine->step(1.0f / 60.0f);
    // Before the first-frame calls of the same frame.
    EXPECT_EQ(take(), (std::vector<std::string>{"T.Ping(1)", "T.Pong", "T.Ping(2)", "T.start"}));
}

TEST_F(HostBridgeTest, TheFirstActiveObjectOfThatNameWithTheMethodTakesIt) {
    // Scene order: an inactive one, one whose only handler is switched off, one without the method,
    // then two that qualify; only the first of those two gets the message, on each of its handlers.
    receiver("Target", "inactive").gameObject().setActive(false);
    receiver("Target", "disabled").setEnabled(false);
    engine->createObject("Target").addComponent<Bystander>();
    Receiver& first = receiver("Holder", "holder");
    Receiver& nested = receiver("Target", "nested", &first.gameObject());
    // A second Receiver on the chosen object gets the message too, while the Bystander beside it,
    // having no such method, does not stop the delivery.
    nested.gameObject().addComponent<Receiver>().label = "nested2";
    nested.gameObject().addComponent<Bystander>();
    receiver("Target", "later");

    engine->host().post({"Target", "Ping", "x"});
    engine->step(1.0f / 60.0f);
    const auto j = take();
    // Compares just the first two lines, because the start lines of the same frame follow them.
    EXPECT_EQ(std::vector<std::string>(j.begin(), j.begin() + 2),
              (std::vector<std::string>{"nested.Ping(x)", "nested2.Ping(x)"}));
    EXPECT_EQ(std::count(j.begin(), j.end(), "later.Ping(x)"), 0);
}

TEST_F(HostBridgeTest, UndeliverableMessagesAreDroppedWithALogLine) {
    receiver("Target", "T");
    engine->host().post({"Nobody", "Ping", "1"});
    engine->host().post({"Target", "Unknown", "1"});
    engine->step(1.0f / 60.0f);
    // Neither message reached the Receiver: one named a missing object, the other a method it does
    // not have. The single line left is its normal start.
    EXPECT_EQ(take(), (std::vector<std::string>{"T.start"}));
    EXPECT_TRUE(engine->log().contains("host message Ping dropped: no active object \"Nobody\" handles it"));
    EXPECT_TRUE(
        engine->log().contains("host message Unknown dropped: no active object \"Target\" handles it"));
}

TEST_F(HostBridgeTest, AHandlerThatSwitchesOffItsNeighbourStopsItsDelivery) {
    Receiver& a = receiver("Target", "a");
    Receiver& b = a.gameObject().addComponent<Receiver>();
    b.label = "b";
    // a comes first on the object, so it disables b before b's turn. The expected journal
    // therefore has neither a Ping nor a start line from b.
    a.onPing = [&b](Receiver&) { b.setEnabled(false); };
    engine->host().post({"Target", "Ping", "1"});
    engine->step(1.0f / 60.0f);
    EXPECT_EQ(take(), (std::vector<std::string>{"a.Ping(1)", "a.start"}));
}

TEST_F(HostBridgeTest, AMessagePostedDuringDeliveryWaitsForTheNextFrame) {
    Receiver& r = receiver("Target", "T");
    r.onPing = [this](Receiver& self) {
        self.onPing = nullptr;
        engine->host().post({"Target", "Ping", "reply"});
    };
    engine->host().post({"Target", "Ping", "first"});
    engine->step(1.0f / 60.0f);
    EXPECT_EQ(take(), (std::vector<std::string>{"T.Ping(first)", "T.start"}));
    // The reply was queued during the first frame and arrives in this one. No second start line
    // appears, since start has already run.
    engine->step(1.0f / 60.0f);
    EXPECT_EQ(take(), (std::vector<std::string>{"T.Ping(reply)"}));
}

TEST_F(HostBridgeTest, MessagesFromManyThreadsAllArriveOnTheMainThreadInEachThreadsOrder) {
    receiver("Target", "T");
    constexpr int kThreads = 4;
    constexpr int kEach = 500;
    std::vector<std::thread> posters;
    // The threads capture their own copy of this handle and post through it, so they do not touch
    // the engine while the main thread steps it.
    auto queue = engine->host().queue();
    for (int t = 0; t < kThreads; ++t) {
        posters.emplace_back([queue, t] {
            // The number carries both thread and position: thread 2 at i = 7 posts 1007, and 1007
            // / 500 gives 2 again when the journal is read.
            for (int i = 0; i < kEach; ++i) queue->post({"Target", "Ping", std::to_string(t * kEach + i)});
        });
    }
    // Frames run while the threads post: each message lands in exactly one frame.
    for (int f = 0; f < 100000 && Receiver::journal().size() < kThreads * kEach + 1; ++f)
        engine->step(1.0f / 60.0f);
    // The loop above ends at 2001 journal lines, which are 2000 pings and one start, or after
    // 100000 frames so that a lost message cannot hang the test. Joining before one more step
    // makes sure that late messages are delivered too.
    for (auto& p : posters) p.join();
    engine->step(1.0f / 60.0f);

    // Starts at -1 so that thread 0 may begin with the number 0.
    std::vector<int> last(kThreads, -1);
    int seen = 0;
    for (const auto& line : take()) {
        if (line == "T.start") continue;
        // "T.Ping(" is seven characters long, and stoi stops at the closing bracket.
        const int n = std::stoi(line.substr(7));
        const int t = n / kEach;
        // Strictly greater, so a message delivered twice fails here as well as one out of order.
        // Together with the total count this shows that each message arrived once.
        EXPECT_GT(n, last[static_cast<std::size_t>(t)]) << "out of order from thread " << t;
        last[static_cast<std::size_t>(t)] = n;
        ++seen;
    }
    EXPECT_EQ(seen, kThreads * kEach);
    for (std::thread::id id : Receiver::threads()) ASSERT_EQ(id, std::this_thread::get_id());
}

}  // namespace
}  // namespace rb::test
