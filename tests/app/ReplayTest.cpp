// A play recorded (--record) and played back (--replay) yields the same game events, frame by frame, and
// the same saved values, every time; cuts included (their results land on a fixed frame).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/store/TempDir.h"
#include "support/TestFiles.h"

namespace rb::test {
namespace {

namespace fs = std::filesystem;

int run(const std::string& args) {
    return std::system((std::string(RAILBLADE_BINARY) + " --headless " + args + " 2>/dev/null").c_str());
}

TEST(Replay, ALevelPlayedBackThreeTimesRaisesTheSameEventsAndSavesTheSameValues) {
    TempDir dir;
    // The bot plays level 1 from a first launch, the seed and clock from the machine, as a player's run.
    ASSERT_EQ(run("--autoplay --frames 1500 --store " + (dir / "played.db").string() + " --record " +
                  (dir / "play.rec").string() + " --trace " + (dir / "played.trace").string()),
              0);
    const std::string played = readBytes(dir / "played.trace");
    for (const char* event : {"StartTutor.onClick", "Enemy.onDeath", "\"store\""})
        ASSERT_NE(played.find(event), std::string::npos) << event << " not in the play:\n" << played;

    for (int i = 0; i < 3; ++i) {
        const fs::path trace = dir / ("replay" + std::to_string(i) + ".trace");
        const fs::path store = dir / ("replay" + std::to_string(i) + ".db");
        ASSERT_EQ(run("--replay " + (dir / "play.rec").string() + " --store " + store.string() + " --trace " +
                      trace.string()),
                  0);
        EXPECT_EQ(readBytes(trace), played) << "replay " << i;
    }
    // On a store that already holds values, a replay would not start where the play did: refused.
    EXPECT_NE(run("--replay " + (dir / "play.rec").string() + " --store " + (dir / "played.db").string()), 0);

    // A later launch starts from the saved game: the recording carries it, and the replay (on an in-memory
    // store) starts from it too.
    ASSERT_EQ(run("--autoplay --frames 900 --store " + (dir / "played.db").string() + " --record " +
                  (dir / "later.rec").string() + " --trace " + (dir / "later.trace").string()),
              0);
    ASSERT_EQ(
        run("--replay " + (dir / "later.rec").string() + " --trace " + (dir / "later-replay.trace").string()),
        0);
    EXPECT_EQ(readBytes(dir / "later-replay.trace"), readBytes(dir / "later.trace"));
    EXPECT_NE(readBytes(dir / "later.rec").find("LevelsIsGenerated"), std::string::npos);
}

}  // namespace
}  // namespace rb::test
