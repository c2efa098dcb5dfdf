/*
 * Exercises static events from the outside: the order of handlers, repeated and removed
 * registrations, changes made while a raise is running, payloads, tracing and reset. Owner raises
 * its two events, Listener handlers append a line to one shared vector, and the tests compare that
 * vector with the expected order. The events and the vector are global, so the fixture empties
 * both before a test and empties the events again after it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/events/GameEvent.h"

namespace rb::test {
namespace {

struct Owner;
// Shared by the listeners, so its order shows the order in which handlers of different receivers
// ran.
std::vector<std::string> calls;

struct Owner {
    static inline StaticEvent<Owner> onThing{"Owner.onThing"};
    static inline StaticEvent<Owner, int> onCount{"Owner.onCount"};
    static void thing() { onThing.raise(); }
    static void count(int n) { onCount.raise(n); }
};

struct Listener {
    std::string name;
    bool removeSelf = false;
    Listener* addDuringRaise = nullptr;
    void OnThing() {
        calls.push_back(name);
        // Runs inside the raise that called this handler, so the handler list changes while it is
        // in use.
        if (removeSelf) Owner::onThing.remove<&Listener::OnThing>(this);
        if (addDuringRaise) Owner::onThing.add<&Listener::OnThing>(addDuringRaise);
    }
    void OnOther() { calls.push_back(name + "-other"); }
    void OnCount(int n) { calls.push_back(name + std::to_string(n)); }
};

class GameEventTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ClassStatics::resetAll();
        calls.clear();
    }
    // The events outlive the fixture and hold handlers bound to a, b and c, so those must go
    // before the listeners are destroyed.
    void TearDown() override { ClassStatics::resetAll(); }
    Listener a{"a"}, b{"b"}, c{"c"};
};

TEST_F(GameEventTest, HandlersRunInOrderAddedAndTwiceWhenAddedTwice) {
    Owner::onThing.add<&Listener::OnThing>(&a);
    Owner::onThing.add<&Listener::OnThing>(&b);
    Owner::onThing.add<&Listener::OnThing>(&a);
    Owner::thing();
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b", "a"}));
}

TEST_F(GameEventTest, RemoveDeletesTheMostRecentOccurrenceOfThatReceiverAndOperation) {
    Owner::onThing.add<&Listener::OnThing>(&a);
    Owner::onThing.add<&Listener::OnThing>(&b);
    Owner::onThing.add<&Listener::OnOther>(&a);
    Owner::onThing.add<&Listener::OnThing>(&a);
    // The list is a, b, a-other, a. Taking out the last a leaves "a" at the front; removing the
    // earliest match instead would give b, a-other, a.
    Owner::onThing.remove<&Listener::OnThing>(&a);
    Owner::thing();
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b", "a-other"}));
    Owner::onThing.remove<&Listener::OnThing>(&c);  // absent: nothing
    Owner::onThing.remove<&Listener::OnOther>(&b);  // same operation, other receiver: nothing
    EXPECT_EQ(Owner::onThing.size(), 3u);
}

TEST_F(GameEventTest, RaiseWorksOnTheListAsItStoodWhenItBegan) {
    a.removeSelf = true;
    b.addDuringRaise = &c;
    Owner::onThing.add<&Listener::OnThing>(&a);
    Owner::onThing.add<&Listener::OnThing>(&b);
    Owner::thing();
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b"}));  // c was added during the raise: not called
    calls.clear();
    b.addDuringRaise = nullptr;
    Owner::thing();
    EXPECT_EQ(calls, (std::vector<std::string>{"b", "c"}));  // a removed itself: gone from later raises
}

TEST_F(GameEventTest, EmptyRaiseIsSilentAndPayloadsArePassed) {
    Owner::thing();
    EXPECT_TRUE(calls.empty());
    Owner::onCount.add<&Listener::OnCount>(&a);
    Owner::count(7);
    EXPECT_EQ(calls, std::vector<std::string>{"a7"});
}

TEST_F(GameEventTest, TraceRecordsEveryRaiseWithItsPayload) {
    std::vector<std::string> seen;
    // An int payload is appended as digits and anything else as "-", so onCount.raise(3) gives
    // "Owner.onCount3".
    EventTrace::install([&](std::string_view name, const EventPayload& p) {
        seen.push_back(std::string(name) +
                       (std::holds_alternative<int>(p) ? std::to_string(std::get<int>(p)) : "-"));
    });
    // No handler is attached to onThing here, yet the raise must still be traced.
    Owner::thing();
    Owner::onCount.add<&Listener::OnCount>(&a);
    Owner::count(3);
    // The trace callback refers to the local vector seen, so it has to be removed before the test
    // returns. The raise after it must add no entry.
    EventTrace::uninstall();
    Owner::thing();
    EXPECT_EQ(seen, (std::vector<std::string>{"Owner.onThing-", "Owner.onCount3"}));
}

TEST_F(GameEventTest, ResetEmptiesStaticEvents) {
    Owner::onThing.add<&Listener::OnThing>(&a);
    ClassStatics::resetAll();
    Owner::thing();
    EXPECT_TRUE(calls.empty());
}

}  // namespace
}  // namespace rb::test
