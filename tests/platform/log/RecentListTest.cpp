#include <gtest/gtest.h>

#include <string>

#include "platform/audio/SilentAudioSystem.h"
#include "platform/host/RecordingHost.h"
#include "platform/log/Log.h"
#include "platform/log/RecentList.h"

namespace rb::test {
namespace {

TEST(RecentList, KeepsTheNewestEntriesWithinTwiceItsKeepAndTakesOnlyWhatIsNew) {
    RecentList<int> list(4);
    for (int i = 0; i < 8; ++i) list.push(i);
    EXPECT_EQ(list.items().size(), 8u);  // up to twice the keep nothing goes
    EXPECT_EQ(list.takeNew(), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
    list.push(8);  // the oldest go, the newest four and this one stay
    EXPECT_EQ(list.items(), (std::vector<int>{5, 6, 7, 8}));
    EXPECT_EQ(list.dropped(), 5u);
    EXPECT_EQ(list.takeNew(), (std::vector<int>{8})) << "what was taken before the drop is not given again";
    for (int i = 9; i < 1000; ++i) {
        list.push(i);
        ASSERT_GE(list.items().size(), 4u);
        ASSERT_LE(list.items().size(), 8u);
        ASSERT_EQ(list.items().back(), i);
    }
    // Untaken entries that were dropped are gone; what is kept and untaken comes out once, in order.
    const std::vector<int> fresh = list.takeNew();
    ASSERT_FALSE(fresh.empty());
    EXPECT_EQ(fresh, list.items());
    EXPECT_TRUE(list.takeNew().empty());
}

// What a headless session remembers (the log, the sounds it did not play, the calls to the simulated host)
// stays at a fixed size over a session of thousands of levels, and the newest entries are always there.
TEST(RecentList, EveryRecordOfALongSessionStaysAtAFixedSize) {
    constexpr int kEntries = 100000;
    constexpr std::size_t kMost = 2 * RecentList<int>::kDefaultKeep;

    Log log(Log::Echo::Silent);
    for (int i = 0; i < kEntries; ++i) log.write("line " + std::to_string(i));
    EXPECT_LE(log.all().size(), kMost);
    EXPECT_EQ(log.all().back(), "line 99999");
    EXPECT_TRUE(log.contains("line 99600"));
    EXPECT_EQ(log.takeNew().back(), "line 99999");
    log.write("after");
    EXPECT_EQ(log.takeNew(), (std::vector<std::string>{"after"}));

    SilentAudioSystem audio;
    AudioClip clip;
    for (int i = 0; i < kEntries; ++i) {
        clip.name = "clip " + std::to_string(i);
        audio.playOneShot(clip, 1.0f);
    }
    EXPECT_LE(audio.plays().size(), kMost);
    EXPECT_EQ(audio.plays().back().clip, "clip 99999");

    RecordingHost host;
    const std::vector<std::string> args{"x"};
    for (int i = 0; i < kEntries; ++i) host.call("Method" + std::to_string(i % 7), args);
    EXPECT_LE(host.calls().size(), kMost);
    EXPECT_LE(host.callsOf("Method0").size(), kMost);
    EXPECT_EQ(host.takeCalls().back().method, "Method" + std::to_string((kEntries - 1) % 7));
}

}  // namespace
}  // namespace rb::test
