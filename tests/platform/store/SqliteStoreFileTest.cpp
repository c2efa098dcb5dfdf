/*
 * Checks the store against a real file in a temporary folder: what one store was given must read
 * back from another opened later on the same path. A plain SQLite connection looks into the file
 * or edits it between stores, so the format on disk is tested apart from the store's own reading
 * of it.
 */
#include <gtest/gtest.h>

#include <limits>
#include <memory>

#include "platform/log/Log.h"
#include "platform/store/SqliteFile.h"
#include "platform/store/TempDir.h"
#include "platform/store/sqlite/SqliteStore.h"

namespace rb {
namespace {

class SqliteStoreFile : public ::testing::Test {
  protected:
    // Runs after the test body, whose stores are destroyed by then, so anything logged while they
    // closed counts too.
    void TearDown() override { EXPECT_TRUE(log_.all().empty()); }

    test::TempDir dir_;
    // Built from dir_, so it must stay declared after it.
    std::filesystem::path file_ = dir_ / "store.db";
    Log log_{Log::Echo::Silent};
};

TEST_F(SqliteStoreFile, ValuesOutliveTheStore) {
    {
        std::unique_ptr<SqliteStore> store = SqliteStore::open(file_, log_);
        store->setInt("Level", 12);
        store->setFloat("Money", 1234.5f);
        store->setString("LastDay", "2026-12-23 01:58:00");
        store->setInt("SignNum", 3);
        store->deleteKey("SignNum");
        // The second write changes the key's type as well as its value: after reopening there is
        // one skinProgress, a Float of 62.5.
        store->setInt("skinProgress", 40);
        store->setFloat("skinProgress", 62.5f);
    }
    std::unique_ptr<SqliteStore> store = SqliteStore::open(file_, log_);
    EXPECT_EQ(store->keys(), (std::vector<std::string>{"LastDay", "Level", "Money", "skinProgress"}));
    EXPECT_EQ(store->getInt("Level"), 12);
    EXPECT_EQ(store->getFloat("Money"), 1234.5f);
    EXPECT_EQ(store->getString("LastDay"), "2026-12-23 01:58:00");
    EXPECT_FALSE(store->hasKey("SignNum"));
    EXPECT_EQ(store->typeOf("skinProgress"), ValueType::Float);
    EXPECT_EQ(store->getFloat("skinProgress"), 62.5f);
}

TEST_F(SqliteStoreFile, FileIsAVersionedWalDatabaseInFoldersItCreates) {
    const std::filesystem::path nested = dir_ / "a" / "b" / "store.db";
    // The temporary store is destroyed at the end of this statement, before the file is looked
    // into.
    SqliteStore::open(nested, log_)->setInt("policy", 1);
    ASSERT_TRUE(std::filesystem::is_regular_file(nested));
    test::SqliteFile raw(nested);
    EXPECT_EQ(raw.text("PRAGMA journal_mode"), "wal");
    EXPECT_EQ(raw.text("PRAGMA user_version"), "1");
    EXPECT_EQ(raw.text("SELECT value FROM entries WHERE key = 'policy'"), "1");
}

// The file is read when the store opens, values no build of the store writes (an edited file) included:
// they read safely rather than overflowing, and a type code no build knows reads as absent.
TEST_F(SqliteStoreFile, WhatTheFileHoldsWhenTheStoreOpensIsWhatItReads) {
    SqliteStore::open(file_, log_)->setInt("Level", 1);
    {
        test::SqliteFile other(file_);
        // The second column is the type code: 0 reads back as int, 1 as float. 1099511627776 is
        // 2^40, beyond a 32-bit int, and 1e300 is beyond the largest float, about 3.4e38.
        ASSERT_EQ(
            other.exec("UPDATE entries SET value = 5 WHERE key = 'Level';"
                       "INSERT INTO entries VALUES ('big', 0, 1099511627776), ('small', 0, -1099511627776),"
                       "('huge', 1, 1e300), ('tiny', 1, -1e300), ('fine', 1, 0.1), ('odd', 7, 1)"),
            "");
    }
    std::unique_ptr<SqliteStore> store = SqliteStore::open(file_, log_);
    EXPECT_EQ(store->getInt("Level"), 5);
    // Integers out of range clamp to the nearest limit, while floats out of range become infinity
    // of the same sign.
    EXPECT_EQ(store->getInt("big"), std::numeric_limits<int>::max());
    EXPECT_EQ(store->getInt("small"), std::numeric_limits<int>::min());
    EXPECT_EQ(store->getFloat("huge"), std::numeric_limits<float>::infinity());
    EXPECT_EQ(store->getFloat("tiny"), -std::numeric_limits<float>::infinity());
    EXPECT_EQ(store->getFloat("fine"), 0.1f);
    EXPECT_FALSE(store->hasKey("odd"));
    // Capitals sort before small letters, so Level comes before big.
    EXPECT_EQ(store->keys(), (std::vector<std::string>{"Level", "big", "fine", "huge", "small", "tiny"}));
}

}  // namespace
}  // namespace rb
