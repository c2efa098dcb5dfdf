// The game killed (SIGKILL) at random moments while the bot plays and the levels advance, first launches
// included: after every kill the saved game is sound (saveFaults) and the store opens without a word.
// 12 kills by default, 1,000 with RAILBLADE_LONG_TESTS=1; RAILBLADE_KILL_SEED repeats a run.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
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
#include "support/SaveInvariants.h"

namespace rb::test {
namespace {

namespace fs = std::filesystem;

// Play with the bot, and every few frames the level sequence advances as the level-end screen would: the
// level line is rewritten at every wrap (each 30 advances).
void writeScript(const fs::path& file, std::uint32_t seed) {
    std::mt19937 rng(seed);
    std::ofstream out(file);
    for (int i = 0; i < 4000; ++i) {
        out << R"({"cmd":"step","frames":)" << 1 + rng() % 90 << "}\n";
        out << R"({"cmd":"call","target":"LevelProgress.singleton","method":"GoToNextLevel"})"
            << "\n";
    }
}

// Starts the game on `store` reading `script`; returns its process id.
pid_t startGame(const fs::path& store, const fs::path& script, std::uint32_t seed) {
    const pid_t pid = fork();
    if (pid != 0) return pid;
    const int in = open(script.c_str(), O_RDONLY);
    const int null = open("/dev/null", O_WRONLY);
    if (in < 0 || null < 0) _exit(90);
    dup2(in, 0);
    dup2(null, 1);
    dup2(null, 2);
    const std::string seedText = std::to_string(seed);
    execl(RAILBLADE_BINARY, RAILBLADE_BINARY, "--driver", "--autoplay", "--store", store.c_str(), "--seed",
          seedText.c_str(), static_cast<char*>(nullptr));
    _exit(91);
}

void killRepeatedly(int kills) {
    const char* fixed = std::getenv("RAILBLADE_KILL_SEED");
    const std::uint32_t seed = fixed != nullptr ? static_cast<std::uint32_t>(std::strtoul(fixed, nullptr, 10))
                                                : std::random_device{}();
    SCOPED_TRACE("RAILBLADE_KILL_SEED=" + std::to_string(seed));
    std::mt19937 rng(seed);
    TempDir dir;
    const fs::path store = dir / "store.db";
    const fs::path script = dir / "script.jsonl";
    int advancedRounds = 0;
    for (int round = 0; round < kills; ++round) {
        SCOPED_TRACE("kill " + std::to_string(round));
        // Every fourth round is a first launch, killed early: the first launch's one transaction either
        // happened or did not.
        const bool firstLaunch = round % 4 == 0;
        if (firstLaunch) {
            for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(store.string() + suffix);
        }
        writeScript(script, static_cast<std::uint32_t>(rng()));
        const pid_t pid = startGame(store, script, static_cast<std::uint32_t>(rng()));
        ASSERT_GT(pid, 0);
        const int ms = static_cast<int>(firstLaunch ? rng() % 150 : 20 + rng() % 900);
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the game ended by itself (exit " << WEXITSTATUS(status) << ")";

        Log log{Log::Echo::Silent};
        std::unique_ptr<SqliteStore> saved = SqliteStore::open(store, log);
        ASSERT_TRUE(saved->isPersistent());
        EXPECT_TRUE(log.all().empty()) << log.all().front();
        for (const std::string& fault : saveFaults(*saved))
            ADD_FAILURE() << fault << " (after " << ms << " ms)";
        if (saved->getInt("Level", 1) > 1) ++advancedRounds;
    }
    // The rounds did play and advance: the checks above are not vacuous.
    EXPECT_GT(advancedRounds, kills / 3);
}

TEST(AutoplayKill, SavedGameIsSoundAfterEveryKill) {
    killRepeatedly(12);
}

TEST(AutoplayKill, SavedGameIsSoundAfterAThousandKills) {
    const char* longTests = std::getenv("RAILBLADE_LONG_TESTS");
    if (longTests == nullptr || std::string(longTests) != "1") {
        GTEST_SKIP() << "1,000 kills take about ten minutes; run with RAILBLADE_LONG_TESTS=1";
    }
    killRepeatedly(1000);
}

}  // namespace
}  // namespace rb::test
