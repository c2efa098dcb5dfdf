// Writes held in a group, and what a new file costs: the group reaches the file whole, in one transaction,
// when committed or when the store closes; a new file is set up without syncs and settled by its first
// write; later writes sync each, on the store's writer.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/log/Log.h"
#include "platform/store/FaultVfs.h"
#include "platform/store/SqliteFile.h"
#include "platform/store/StoreBatch.h"
#include "platform/store/TempDir.h"
#include "platform/store/sqlite/SqliteStore.h"

namespace rb {
namespace {

using test::FaultVfs;

class SqliteStoreGroup : public ::testing::Test {
  protected:
    std::unique_ptr<SqliteStore> open() { return SqliteStore::open(file_, log_); }
    // Rows in the file as another connection sees them.
    std::string rowsInFile() { return test::SqliteFile(file_).text("SELECT count(*) FROM entries"); }
    // A first launch's worth of writes: a batch, then single writes and a deletion.
    static void writeLaunch(ValueStore& s) {
        StoreBatch line;
        for (int i = 0; i < 41; ++i) line.setInt("GeneratedLevel " + std::to_string(i), i);
        line.setInt("LevelsIsGenerated", 1);
        s.commit(line);
        s.setFloat("skinProgress", 0.0f);
        s.setInt("openedSkin", 1);
        s.setString("gone", "x");
        s.deleteKey("gone");
    }

    test::TempDir dir_;
    std::filesystem::path file_ = dir_ / "store.db";
    Log log_{Log::Echo::Silent};
    FaultVfs vfs_;  // before the stores: they are closed first
};

TEST_F(SqliteStoreGroup, HeldWritesAreReadAtOnceAndReachTheFileTogetherWhenCommitted) {
    std::unique_ptr<SqliteStore> store = open();
    store->setInt("Level", 3);
    EXPECT_TRUE(store->waitUntilWritten());
    store->beginGroup();
    store->beginGroup();  // already open: nothing changes
    writeLaunch(*store);
    store->setInt("Level", 4);
    EXPECT_EQ(store->getInt("GeneratedLevel 40"), 40);
    EXPECT_EQ(store->getInt("Level"), 4);
    EXPECT_FALSE(store->hasKey("gone"));
    EXPECT_EQ(store->keys().size(), 45u);
    EXPECT_TRUE(store->waitUntilWritten());
    EXPECT_EQ(rowsInFile(), "1");  // only the write made before the group
    EXPECT_EQ(test::SqliteFile(file_).text("SELECT value FROM entries WHERE key = 'Level'"), "3");
    EXPECT_EQ(store->unsavedCount(), 46u);  // the launch's 45 keys, the deletion included, and "Level"

    store->commitGroup();
    EXPECT_TRUE(store->waitUntilWritten());
    EXPECT_EQ(store->unsavedCount(), 0u);
    EXPECT_EQ(rowsInFile(), "45");
    store->setInt("after", 1);  // outside the group again: to the file as it is made
    EXPECT_TRUE(store->waitUntilWritten());
    EXPECT_EQ(rowsInFile(), "46");
    store.reset();
    std::unique_ptr<SqliteStore> again = open();
    EXPECT_EQ(again->getInt("Level"), 4);
    EXPECT_EQ(again->getInt("openedSkin"), 1);
    EXPECT_TRUE(log_.all().empty());
}

TEST_F(SqliteStoreGroup, AGroupOpenWhenTheStoreClosesIsCommittedThen) {
    std::unique_ptr<SqliteStore> store = open();
    store->beginGroup();
    writeLaunch(*store);
    store.reset();
    EXPECT_EQ(rowsInFile(), "44");
    EXPECT_TRUE(log_.all().empty());
}

// The point of the group on a first launch: the new file's set-up, the line and the values after it cost one
// sync of the file (and one of its folder, outside SQLite), where each used to cost their own.
TEST_F(SqliteStoreGroup, ANewFileAndItsFirstGroupTakeOneSync) {
    std::unique_ptr<SqliteStore> store = open();
    EXPECT_EQ(vfs_.syncs(), 0);
    store->beginGroup();
    writeLaunch(*store);
    store->commitGroup();
    EXPECT_TRUE(store->waitUntilWritten());
    EXPECT_EQ(vfs_.syncs(), 1);
    store.reset();
    EXPECT_EQ(vfs_.syncs(), 1);  // nothing is left in the log to copy into the file on closing

    // A later launch that only reads syncs nothing; its writes sync each, as every write did before.
    store = open();
    EXPECT_EQ(store->getInt("openedSkin"), 1);
    EXPECT_EQ(vfs_.syncs(), 1);
    store->setInt("Level", 2);
    EXPECT_TRUE(store->waitUntilWritten());
    const int afterOne = vfs_.syncs();
    EXPECT_GT(afterOne, 1);
    store->setInt("Level", 3);
    EXPECT_TRUE(store->waitUntilWritten());
    EXPECT_GT(vfs_.syncs(), afterOne);
    EXPECT_TRUE(log_.all().empty());
}

TEST_F(SqliteStoreGroup, ANewFileIsSettledByItsFirstWriteAndLaterWritesSyncAsUsual) {
    std::unique_ptr<SqliteStore> store = open();
    store->setInt("Level", 1);
    EXPECT_TRUE(store->waitUntilWritten());
    EXPECT_EQ(vfs_.syncs(), 1);
    store->setInt("Level", 2);
    EXPECT_TRUE(store->waitUntilWritten());
    EXPECT_GT(vfs_.syncs(), 1);
    EXPECT_TRUE(log_.all().empty());
}

// A new file whose settling fails (the sync refused): the write is reported and held like any failed
// write, and the next one that gets through settles the file with both.
TEST_F(SqliteStoreGroup, ANewFileWhoseFirstSyncFailsIsSettledByTheNextWrite) {
    std::unique_ptr<SqliteStore> store = open();
    vfs_.arm(FaultVfs::Fault::IoError);
    store->beginGroup();
    writeLaunch(*store);
    store->commitGroup();
    EXPECT_FALSE(store->waitUntilWritten());
    const std::vector<std::string> lines = log_.takeNew();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("45 values together"), std::string::npos) << lines[0];
    EXPECT_EQ(store->unsavedCount(), 45u);  // the deletion included
    EXPECT_EQ(store->getInt("openedSkin"), 1);

    vfs_.arm(FaultVfs::Fault::None);
    store->setInt("Level", 2);
    EXPECT_TRUE(store->waitUntilWritten());
    EXPECT_EQ(store->unsavedCount(), 0u);
    store.reset();
    std::unique_ptr<SqliteStore> again = open();
    EXPECT_EQ(again->keys().size(), 45u);
    EXPECT_EQ(again->getInt("GeneratedLevel 17"), 17);
    EXPECT_TRUE(log_.takeNew().empty());
}

// A group the disk refuses is logged once and held whole, then lands whole with the next write that gets
// through: never a part of it in the file.
TEST_F(SqliteStoreGroup, AFailedGroupIsHeldWholeAndLandsWhole) {
    std::unique_ptr<SqliteStore> store = open();
    store->setInt("Level", 1);
    EXPECT_TRUE(store->waitUntilWritten());
    vfs_.arm(FaultVfs::Fault::DiskFull);
    store->beginGroup();
    writeLaunch(*store);
    store->commitGroup();
    EXPECT_FALSE(store->waitUntilWritten());
    EXPECT_EQ(log_.takeNew().size(), 1u);
    EXPECT_EQ(rowsInFile(), "1");

    vfs_.arm(FaultVfs::Fault::None);
    store->setInt("Level", 2);
    EXPECT_TRUE(store->waitUntilWritten());
    EXPECT_EQ(rowsInFile(), "45");
    EXPECT_TRUE(log_.takeNew().empty());
}

}  // namespace
}  // namespace rb
