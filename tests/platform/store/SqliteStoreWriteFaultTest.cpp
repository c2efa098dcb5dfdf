#include <gtest/gtest.h>

#include <memory>

#include "platform/log/Log.h"
#include "platform/store/FaultVfs.h"
#include "platform/store/SqliteFile.h"
#include "platform/store/StoreBatch.h"
#include "platform/store/TempDir.h"
#include "platform/store/sqlite/SqliteStore.h"
#include "support/TestFiles.h"

namespace rb {
namespace {

using test::FaultVfs;

class SqliteStoreWriteFault : public ::testing::TestWithParam<FaultVfs::Fault> {
  protected:
    std::unique_ptr<SqliteStore> reopen() {
        store_.reset();
        store_ = SqliteStore::open(file_, log_);
        return std::move(store_);
    }

    test::TempDir dir_;
    std::filesystem::path file_ = dir_ / "store.db";
    Log log_{Log::Echo::Silent};
    FaultVfs vfs_;  // before the store: the store is closed first
    std::unique_ptr<SqliteStore> store_ = SqliteStore::open(file_, log_);
};

TEST_P(SqliteStoreWriteFault, FailedWritesAreLoggedAndStayReadableForTheLaunch) {
    store_->setInt("Money", 1);
    store_->setString("LastDay", "old");
    store_->setInt("SignNum", 4);
    EXPECT_TRUE(store_->waitUntilWritten());
    ASSERT_TRUE(log_.all().empty());

    vfs_.arm(GetParam());
    store_->setFloat("Money", 2.5f);  // replaces, with a new type
    EXPECT_FALSE(store_->waitUntilWritten());
    store_->setString("fresh key", "新的");
    EXPECT_FALSE(store_->waitUntilWritten());
    store_->deleteKey("SignNum");
    EXPECT_FALSE(store_->waitUntilWritten());
    EXPECT_GT(vfs_.refusedWrites(), 0);

    // One line per failed write, naming the key.
    const std::vector<std::string> lines = log_.takeNew();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_NE(lines[0].find("\"Money\""), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find("\"fresh key\""), std::string::npos) << lines[1];
    EXPECT_NE(lines[2].find("\"SignNum\""), std::string::npos) << lines[2];

    EXPECT_EQ(store_->typeOf("Money"), ValueType::Float);
    EXPECT_EQ(store_->getFloat("Money"), 2.5f);
    EXPECT_EQ(store_->getInt("Money", -1), -1);
    EXPECT_EQ(store_->getString("fresh key"), "新的");
    EXPECT_FALSE(store_->hasKey("SignNum"));
    EXPECT_EQ(store_->getInt("SignNum", 9), 9);
    EXPECT_EQ(store_->getString("LastDay"), "old");  // untouched keys still come from the file
    EXPECT_EQ(store_->keys(), (std::vector<std::string>{"LastDay", "Money", "fresh key"}));
    EXPECT_EQ(store_->unsavedCount(), 3u);

    // The device recovers: the next write that gets through takes the held changes with it.
    vfs_.arm(FaultVfs::Fault::None);
    store_->setInt("Level", 7);
    EXPECT_TRUE(store_->waitUntilWritten());
    EXPECT_EQ(store_->unsavedCount(), 0u);
    std::unique_ptr<SqliteStore> again = reopen();
    EXPECT_EQ(again->getFloat("Money"), 2.5f);
    EXPECT_EQ(again->getString("fresh key"), "新的");
    EXPECT_FALSE(again->hasKey("SignNum"));
    EXPECT_EQ(again->getInt("Level"), 7);
    EXPECT_EQ(again->getString("LastDay"), "old");
    EXPECT_TRUE(log_.takeNew().empty());
}

TEST_P(SqliteStoreWriteFault, HeldChangesAreWrittenWhenTheStoreCloses) {
    vfs_.arm(GetParam());
    store_->setInt("Level", 3);
    EXPECT_FALSE(store_->waitUntilWritten());
    vfs_.arm(FaultVfs::Fault::None);
    log_.takeNew();
    EXPECT_EQ(reopen()->getInt("Level"), 3);
    EXPECT_TRUE(log_.takeNew().empty());
}

TEST_P(SqliteStoreWriteFault, ChangesThatNeverReachTheFileAreNamedWhenTheStoreCloses) {
    store_->setInt("Level", 1);
    EXPECT_TRUE(store_->waitUntilWritten());
    vfs_.arm(GetParam());
    store_->setInt("Level", 2);
    store_->setInt("KeyCount", 3);
    EXPECT_FALSE(store_->waitUntilWritten());
    log_.takeNew();
    store_.reset();
    const std::vector<std::string> lines = log_.takeNew();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("\"KeyCount\", \"Level\""), std::string::npos) << lines[0];

    vfs_.arm(FaultVfs::Fault::None);
    std::unique_ptr<SqliteStore> again = reopen();
    EXPECT_EQ(again->getInt("Level"), 1);  // the last write that reached the file
    EXPECT_FALSE(again->hasKey("KeyCount"));
}

// A batch that fails is logged once, held whole for the launch, and reaches the file whole with the next
// write that gets through: never some of its writes without the others.
TEST_P(SqliteStoreWriteFault, FailedBatchIsHeldWholeAndLandsWhole) {
    store_->setInt("GeneratedLevel 11", 11);
    EXPECT_TRUE(store_->waitUntilWritten());
    vfs_.arm(GetParam());
    StoreBatch line;
    for (int i = 0; i < 41; ++i) line.setInt("GeneratedLevel " + std::to_string(i), 100 + i);
    line.setInt("LevelsIsGenerated", 1);
    store_->commit(line);
    EXPECT_FALSE(store_->waitUntilWritten());
    const std::vector<std::string> lines = log_.takeNew();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("42 values together"), std::string::npos) << lines[0];
    EXPECT_EQ(store_->getInt("GeneratedLevel 11"), 111);
    EXPECT_EQ(store_->unsavedCount(), 42u);
    {
        test::SqliteFile look(file_);
        EXPECT_EQ(look.text("SELECT count(*) FROM entries"), "1");  // nothing of the batch
        EXPECT_EQ(look.text("SELECT value FROM entries WHERE key = 'GeneratedLevel 11'"), "11");
    }

    vfs_.arm(FaultVfs::Fault::None);
    store_->setInt("Level", 2);
    EXPECT_TRUE(store_->waitUntilWritten());
    {
        test::SqliteFile look(file_);
        EXPECT_EQ(look.text("SELECT count(*) FROM entries"), "43");  // before the store closes
    }
    std::unique_ptr<SqliteStore> again = reopen();
    EXPECT_EQ(again->keys().size(), 43u);
    EXPECT_EQ(again->getInt("GeneratedLevel 40"), 140);
    EXPECT_TRUE(log_.takeNew().empty());
}

// Reads answer from memory; the file is read once, when the store opens. A file that cannot be read then is
// kept as it is and the launch runs in memory; the next launch that can read it finds every value.
TEST(SqliteStoreReadFault, AFileThatCannotBeReadAtOpeningIsKeptAndTheLaunchRunsInMemory) {
    test::TempDir dir;
    const std::filesystem::path file = dir / "store.db";
    Log log{Log::Echo::Silent};
    FaultVfs vfs;
    SqliteStore::open(file, log)->setInt("Level", 5);
    const std::string before = readBytes(file);

    vfs.arm(FaultVfs::Fault::ReadError);
    std::unique_ptr<SqliteStore> store = SqliteStore::open(file, log);
    vfs.arm(FaultVfs::Fault::None);
    EXPECT_FALSE(store->isPersistent());
    EXPECT_EQ(store->getInt("Level", -1), -1);
    store->setInt("Level", 9);
    EXPECT_EQ(store->getInt("Level"), 9);
    store.reset();
    const std::vector<std::string> lines = log.takeNew();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("left as it is"), std::string::npos) << lines[0];
    EXPECT_EQ(readBytes(file), before);
    EXPECT_EQ(SqliteStore::open(file, log)->getInt("Level"), 5);
}

INSTANTIATE_TEST_SUITE_P(Faults, SqliteStoreWriteFault,
                         ::testing::Values(FaultVfs::Fault::DiskFull, FaultVfs::Fault::IoError),
                         [](const ::testing::TestParamInfo<FaultVfs::Fault>& param) {
                             return param.param == FaultVfs::Fault::DiskFull ? "DiskFull" : "IoError";
                         });

}  // namespace
}  // namespace rb
