// A full disk or a read-only folder is no damage: the healthy file stays where it is, untouched, the launch
// runs in memory with one log line, and the next launch with room on the disk finds every value.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "platform/log/Log.h"
#include "platform/store/TinyDisk.h"
#include "platform/store/sqlite/SqliteStore.h"
#include "support/TestFiles.h"

namespace rb {
namespace {

namespace fs = std::filesystem;

bool anythingMovedAside(const fs::path& dir) {
    for (const fs::directory_entry& e : fs::directory_iterator(dir)) {
        if (e.path().filename().string().find(".corrupt-") != std::string::npos) return true;
    }
    return false;
}

enum class Trouble { DiskFull, ReadOnly };

class SqliteStoreUnusableDisk : public ::testing::TestWithParam<Trouble> {};

TEST_P(SqliteStoreUnusableDisk, HealthyFileIsKeptAndTheLaunchRunsInMemory) {
    test::TinyDisk disk;
    if (!disk.ok()) GTEST_SKIP() << "cannot mount a small tmpfs (" << disk.why() << "); needs root";
    const fs::path file = disk / "store.db";
    {
        Log log{Log::Echo::Silent};
        std::unique_ptr<SqliteStore> store = SqliteStore::open(file, log);
        store->setInt("Level", 7);
        store->setString("LastDay", std::string(3000, 'd'));
        ASSERT_TRUE(log.all().empty());
    }
    const std::string before = readBytes(file);
    fs::path filler;
    if (GetParam() == Trouble::DiskFull) {
        filler = disk.fill();
    } else {
        ASSERT_TRUE(disk.setReadOnly(true));
    }

    Log log{Log::Echo::Silent};
    std::unique_ptr<SqliteStore> store = SqliteStore::open(file, log);
    store->setInt("Level", 8);  // this launch's progress lives in memory
    EXPECT_EQ(store->getInt("Level"), 8);
    store.reset();
    ASSERT_EQ(log.all().size(), 1u) << log.all().back();
    EXPECT_NE(log.all()[0].find("left as it is"), std::string::npos) << log.all()[0];
    EXPECT_NE(log.all()[0].find("in-memory store"), std::string::npos) << log.all()[0];
    EXPECT_FALSE(anythingMovedAside(disk / ""));
    EXPECT_EQ(readBytes(file), before);

    // Room again: the next launch has everything the file had.
    if (GetParam() == Trouble::DiskFull) {
        fs::remove(filler);
    } else {
        ASSERT_TRUE(disk.setReadOnly(false));
    }
    Log later{Log::Echo::Silent};
    store = SqliteStore::open(file, later);
    EXPECT_TRUE(store->isPersistent());
    EXPECT_EQ(store->getInt("Level"), 7);
    EXPECT_EQ(store->getString("LastDay"), std::string(3000, 'd'));
    EXPECT_TRUE(later.all().empty());
}

INSTANTIATE_TEST_SUITE_P(Disk, SqliteStoreUnusableDisk,
                         ::testing::Values(Trouble::DiskFull, Trouble::ReadOnly),
                         [](const ::testing::TestParamInfo<Trouble>& p) {
                             return p.param == Trouble::DiskFull ? std::string("DiskFull")
                                                                 : std::string("ReadOnly");
                         });

}  // namespace
}  // namespace rb
