// The game killed (SIGKILL) at random moments while the bot plays and the levels advance, first launches
// included: after every kill the saved game is sound (saveFaults) and the store opens without a word.
// 12 kills by default, 1,000 with RAILBLADE_LONG_TESTS=1; RAILBLADE_KILL_SEED repeats a run.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <thread>

#include "platform/log/Log.h"
#include "platform/store/TempDir.h"
#include "platform/store/sqlite/SqliteStore.h"
#include "support/KillChild.h"
#include "support/SaveInvariants.h"
#include "support/TestFiles.h"

namespace rb::test {
namespace {

namespace fs = std::filesystem;

// How a round drives the game. Advancing: the bot plays and every few frames the level sequence moves on
// as the level-end screen would, so the level line is rewritten at every wrap (each 30 advances). Playing:
// the bot alone, in longer steps, so that runs end and the screens after them (coins, keys, the nine
// boxes, the chest room, skins, the daily sign-in) write what they write.
enum class Drive { Advancing, Playing };

void writeScript(const fs::path& file, std::uint32_t seed, Drive drive) {
    std::mt19937 rng(seed);
    std::ofstream out(file);
    for (int i = 0; i < 4000; ++i) {
        if (drive == Drive::Playing) {
            out << R"({"cmd":"step","frames":)" << 30 + rng() % 61 << "}\n";
            continue;
        }
        out << R"({"cmd":"step","frames":)" << 1 + rng() % 30 << "}\n";
        out << R"({"cmd":"call","target":"LevelProgress.singleton","method":"GoToNextLevel"})"
            << "\n";
    }
}

// The local time a launch starts at: one day later for every launch, so that each brings a new day's
// sign-in.
std::string launchClock(int launch) {
    using namespace std::chrono;
    const year_month_day day{sys_days{2026y / May / 1} + days{launch}};
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u 09:00:00", static_cast<int>(day.year()),
                  static_cast<unsigned>(day.month()), static_cast<unsigned>(day.day()));
    return text;
}

// Starts the game on `store` reading its commands from `commands`, its answers going to `answers`; returns
// its process id.
pid_t startGame(const fs::path& store, int commands, std::uint32_t seed, int answers, int launch = 0) {
    const pid_t pid = fork();
    if (pid != 0) return pid;
    const int null = open("/dev/null", O_WRONLY);
    if (commands < 0 || null < 0) _exit(90);
    dup2(commands, 0);
    dup2(answers, 1);
    dup2(null, 2);
    const std::string seedText = std::to_string(seed);
    const std::string clock = launchClock(launch);
    execl(RAILBLADE_BINARY, RAILBLADE_BINARY, "--driver", "--autoplay", "--store", store.c_str(), "--seed",
          seedText.c_str(), "--clock", clock.c_str(), static_cast<char*>(nullptr));
    _exit(91);
}

void killRepeatedly(int kills) {
    const std::uint32_t seed = killRunSeed();
    SCOPED_TRACE("RAILBLADE_KILL_SEED=" + std::to_string(seed));
    std::mt19937 rng(seed);
    TempDir dir;
    const fs::path store = dir / "store.db";
    const fs::path script = dir / "script.jsonl";
    int advancedRounds = 0;
    int paidRounds = 0;
    for (int round = 0; round < kills; ++round) {
        SCOPED_TRACE("kill " + std::to_string(round));
        // Every fourth round is a first launch, killed early: the first launch's one transaction either
        // happened or did not.
        const bool firstLaunch = round % 4 == 0;
        if (firstLaunch) {
            for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(store.string() + suffix);
        }
        // Between first launches: a round that advances, then two that play.
        const Drive drive = round % 4 == 2 ? Drive::Advancing : Drive::Playing;
        writeScript(script, static_cast<std::uint32_t>(rng()), drive);
        int fds[2] = {-1, -1};
        ASSERT_EQ(pipe(fds), 0);
        const int commands = open(script.c_str(), O_RDONLY);
        const pid_t pid = startGame(store, commands, static_cast<std::uint32_t>(rng()), fds[1], round);
        close(commands);
        close(fds[1]);
        ASSERT_GT(pid, 0);
        // The moment: a first launch by time (it happens before the first answer); later rounds after a
        // number of answers, so that how far the game got does not hang on the machine's load, then a
        // fraction of a frame more.
        const int us = static_cast<int>(firstLaunch ? rng() % 150000 : rng() % 5000);
        const int answers = firstLaunch ? 0 : static_cast<int>(rng() % (drive == Drive::Playing ? 120 : 80));
        const std::string where = std::to_string(answers) + " answers and " + std::to_string(us) + " us";
        for (int seen = 0; seen < answers;) {
            char buffer[4096];
            const ssize_t got = read(fds[0], buffer, sizeof buffer);
            if (got <= 0) break;
            seen += static_cast<int>(std::count(buffer, buffer + got, '\n'));
        }
        std::this_thread::sleep_for(std::chrono::microseconds(us));
        const ::testing::AssertionResult killed = killAndReap(pid);
        close(fds[0]);
        ASSERT_TRUE(killed);

        Log log{Log::Echo::Silent};
        std::unique_ptr<SqliteStore> saved = SqliteStore::open(store, log);
        ASSERT_TRUE(saved->isPersistent());
        EXPECT_TRUE(log.all().empty()) << log.all().front();
        for (const std::string& fault : saveFaults(*saved))
            ADD_FAILURE() << fault << " (after " << where << ")";
        if (saved->getInt("Level", 1) > 1) ++advancedRounds;
        if (saved->getFloat("Money", 0.0f) > 0.0f) ++paidRounds;
    }
    // The rounds did play and advance, and runs ended with their rewards: the checks above are not vacuous.
    EXPECT_GT(advancedRounds, kills / 3);
    EXPECT_GT(paidRounds, 0);
}

// A first launch killed between frames, the game waiting for its next command: at each of these moments
// the store holds no line and none of the first launch's values, or all of them (saveFaults), and once the
// first level has run a frame it holds them.
TEST(AutoplayKill, FirstLaunchIsWholeOrAbsentBetweenAnyTwoFrames) {
    for (int frames = 0; frames <= 3; ++frames) {
        SCOPED_TRACE("killed after " + std::to_string(frames) + " frames");
        TempDir dir;
        const fs::path store = dir / "store.db";
        int in[2] = {-1, -1};
        int out[2] = {-1, -1};
        ASSERT_EQ(pipe(in), 0);
        ASSERT_EQ(pipe(out), 0);
        const pid_t pid = startGame(store, in[0], 1, out[1]);
        ASSERT_GT(pid, 0);
        close(in[0]);
        close(out[1]);
        FILE* answers = fdopen(out[0], "r");
        ASSERT_NE(answers, nullptr);
        // The first answer comes once the start scene has loaded; each later one after a frame.
        auto ask = [&](const std::string& command) {
            const std::string line = command + "\n";
            ASSERT_EQ(write(in[1], line.data(), line.size()), static_cast<ssize_t>(line.size()));
            char answer[4096];
            ASSERT_NE(fgets(answer, sizeof answer, answers), nullptr) << "no answer to " << command;
            ASSERT_NE(std::string(answer).find("\"ok\":true"), std::string::npos) << answer;
        };
        ask(R"({"cmd":"scene"})");
        for (int f = 0; f < frames; ++f) ask(R"({"cmd":"step"})");
        const ::testing::AssertionResult killed = killAndReap(pid);
        fclose(answers);
        close(in[1]);
        ASSERT_TRUE(killed);

        Log log{Log::Echo::Silent};
        std::unique_ptr<SqliteStore> saved = SqliteStore::open(store, log);
        ASSERT_TRUE(saved->isPersistent());
        EXPECT_TRUE(log.all().empty()) << log.all().front();
        for (const std::string& fault : saveFaults(*saved)) ADD_FAILURE() << fault;
        if (frames >= 2) {
            EXPECT_TRUE(saved->hasKey("LevelsIsGenerated"));
        }
    }
}

TEST(AutoplayKill, SavedGameIsSoundAfterEveryKill) {
    killRepeatedly(12);
}

TEST(AutoplayKill, SavedGameIsSoundAfterAThousandKills) {
    if (!longTestsEnabled()) {
        GTEST_SKIP() << "1,000 kills take about fifteen minutes; run with RAILBLADE_LONG_TESTS=1";
    }
    killRepeatedly(1000);
}

}  // namespace
}  // namespace rb::test
