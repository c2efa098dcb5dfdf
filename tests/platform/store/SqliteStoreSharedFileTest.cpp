// One store file and more than one owner: a second process finds the file in use for as long as the
// first one lives, and a file replaced or removed under a running store (a backup put back) is never
// written, nor gets the old file's log replayed onto it.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/log/Log.h"
#include "platform/store/TempDir.h"
#include "platform/store/sqlite/SqliteStore.h"
#include "support/TestFiles.h"

namespace rb {
namespace {

namespace fs = std::filesystem;

// A store file holding "Money" = `money`, closed.
void makeStore(const fs::path& file, int money) {
    Log log(Log::Echo::Silent);
    std::string refusal;
    auto store = SqliteStore::openNamed(file, log, refusal);
    ASSERT_TRUE(store && store->isPersistent()) << refusal;
    store->setInt("Money", money);
}

int moneyIn(const fs::path& file) {
    Log log(Log::Echo::Silent);
    std::string refusal;
    auto store = SqliteStore::openNamed(file, log, refusal);
    return store ? store->getInt("Money", -1) : -2;
}

TEST(SqliteStoreSharedFile, SecondOpenerFindsTheFileInUseForTheLifeOfTheFirst) {
    test::TempDir dir;
    const fs::path file = dir / "store.db";
    makeStore(file, 1);
    Log log(Log::Echo::Silent);
    std::string refusal;
    auto first = SqliteStore::openNamed(file, log, refusal);
    ASSERT_TRUE(first);
    (void)first->getInt("Money");  // reads only: the lock is held all the same

    // Another process: the program, on the file this one holds.
    const std::string cmd = std::string(RAILBLADE_BINARY) + " --headless --frames 2 --store '" +
                            file.string() + "' 2>'" + (dir / "err.txt").string() + "'";
    const int status = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    const std::string err = readBytes(dir / "err.txt");
    EXPECT_NE(err.find("is in use by another process"), std::string::npos) << err;

    // The game's own file: the second opener runs in memory and says so in one line.
    Log second(Log::Echo::Silent);
    auto fallback = SqliteStore::open(file, second);
    ASSERT_TRUE(fallback);
    EXPECT_FALSE(fallback->isPersistent());
    ASSERT_EQ(second.all().size(), 1u);
    EXPECT_NE(second.all()[0].find("in use by another process"), std::string::npos) << second.all()[0];
    fallback->setInt("Money", 99);
    first->setInt("Money", 2);
    first.reset();
    EXPECT_EQ(moneyIn(file), 2);  // the first owner's value, not the second's
}

// The player puts a backup back while the game runs, or deletes the save: the file there now is left as
// it is, and the game goes on with its values in memory.
TEST(SqliteStoreSharedFile, FileReplacedOrRemovedUnderTheStoreIsNeverWritten) {
    struct Case {
        bool replace;
        bool writeAfter;  // false: the game only closes after the swap
    };
    for (const auto [replace, writeAfter] : {Case{true, true}, Case{false, true}, Case{true, false}}) {
        test::TempDir dir;
        const fs::path file = dir / "store.db";
        makeStore(dir / "backup.db", 5);
        Log log(Log::Echo::Silent);
        std::string refusal;
        auto store = SqliteStore::openNamed(file, log, refusal);
        ASSERT_TRUE(store);
        store->setInt("Money", 100);
        store->setInt("Level", 7);
        EXPECT_TRUE(store->waitUntilWritten());
        if (replace) {
            fs::rename(dir / "backup.db", file);
        } else {
            fs::remove(file);
        }
        const std::string restored = replace ? readBytes(file) : "";
        if (!writeAfter) {
            store.reset();
            EXPECT_EQ(readBytes(file), restored);
            EXPECT_EQ(moneyIn(file), 5);  // no log of the old file replayed onto the backup
            continue;
        }
        store->setInt("Money", 200);
        EXPECT_FALSE(store->waitUntilWritten());
        EXPECT_EQ(store->getInt("Money"), 200);
        EXPECT_EQ(store->getInt("Level"), 7);  // what the old file held answers from memory
        EXPECT_FALSE(store->isPersistent());
        ASSERT_EQ(log.all().size(), 1u);
        EXPECT_NE(log.all()[0].find(replace ? "was replaced by another file while the game ran"
                                            : "was removed while the game ran"),
                  std::string::npos)
            << log.all()[0];
        store->setInt("Money", 300);
        store.reset();
        // A log may stay behind (SQLite leaves it, and the -shm, when the file has moved), but empty:
        // nothing to replay. A -shm that no connection holds is set up afresh by the next one.
        EXPECT_FALSE(fs::exists(dir / "store.db-wal") && fs::file_size(dir / "store.db-wal") > 0);
        if (replace) {
            EXPECT_EQ(readBytes(file), restored);
            EXPECT_EQ(moneyIn(file), 5);
        } else {
            EXPECT_FALSE(fs::exists(file));
        }
    }
}

// The game is killed after the swap, whether it wrote after it or not: no log of the old file is replayed
// onto the new one at the next open. Having written, the game emptied its log into the old file itself;
// killed before its next write, it leaves the log beside the new file, where the next open finds it is
// another file's and sets it aside, in one line.
TEST(SqliteStoreSharedFile, KilledAfterTheSwapLeavesNoLogForTheNewFile) {
    struct Case {
        bool replace;  // false: the file removed
        bool writeAfter;
    };
    for (const auto [replace, writeAfter] : {Case{true, true}, Case{true, false}, Case{false, false}}) {
        SCOPED_TRACE(std::string(replace ? "replaced" : "removed") + (writeAfter ? ", written after" : ""));
        test::TempDir dir;
        const fs::path file = dir / "store.db";
        makeStore(dir / "backup.db", 5);
        int toChild[2];
        int toParent[2];
        ASSERT_EQ(::pipe(toChild), 0);
        ASSERT_EQ(::pipe(toParent), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            Log log(Log::Echo::Silent);
            std::string refusal;
            auto store = SqliteStore::openNamed(file, log, refusal);
            if (!store) ::_exit(3);
            store->setInt("Level", 1);  // a new file's first write: its log is emptied into it
            if (!store->waitUntilWritten()) ::_exit(6);
            for (int i = 0; i < 50; ++i) store->setInt("Key " + std::to_string(i), i);  // frames in the log
            if (!store->waitUntilWritten()) ::_exit(6);
            char c = 'a';
            if (::write(toParent[1], &c, 1) != 1 || ::read(toChild[0], &c, 1) != 1) ::_exit(4);
            if (writeAfter) {
                for (int i = 0; i < 50; ++i) store->setInt("Money", 1000 + i);
                store->waitUntilWritten();
            }
            if (::write(toParent[1], &c, 1) != 1) ::_exit(5);
            ::pause();
            ::_exit(0);
        }
        char c = 0;
        ASSERT_EQ(::read(toParent[0], &c, 1), 1);
        if (replace) {
            fs::rename(dir / "backup.db", file);
        } else {
            fs::remove(file);
        }
        ASSERT_EQ(::write(toChild[1], &c, 1), 1);
        ASSERT_EQ(::read(toParent[0], &c, 1), 1);
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        for (int fd : {toChild[0], toChild[1], toParent[0], toParent[1]}) ::close(fd);

        Log log(Log::Echo::Silent);
        std::string refusal;
        auto store = SqliteStore::openNamed(file, log, refusal);
        ASSERT_TRUE(store) << refusal;
        EXPECT_EQ(store->getInt("Money", -1), replace ? 5 : -1);
        EXPECT_FALSE(store->hasKey("Key 3"));
        if (writeAfter) {
            EXPECT_TRUE(log.all().empty());
        } else {
            ASSERT_EQ(log.all().size(), 1u);
            EXPECT_NE(log.all()[0].find("is not the log of"), std::string::npos) << log.all()[0];
        }
    }
}

}  // namespace
}  // namespace rb
