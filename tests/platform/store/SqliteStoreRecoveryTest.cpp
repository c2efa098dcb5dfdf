#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/log/Log.h"
#include "platform/store/SqliteFile.h"
#include "platform/store/TempDir.h"
#include "platform/store/sqlite/SqliteStore.h"
#include "support/TestFiles.h"

namespace rb {
namespace {

namespace fs = std::filesystem;

std::string garbage(std::size_t size) {
    std::mt19937 rng(7);
    std::string out(size, '\0');
    for (char& c : out) c = static_cast<char>(rng());
    return out;
}

// A real store file of many pages (overflowing texts included), closed cleanly.
void writeBigStore(const fs::path& file) {
    Log log{Log::Echo::Silent};
    std::unique_ptr<SqliteStore> store = SqliteStore::open(file, log);
    for (int i = 0; i < 200; ++i)
        store->setString("GeneratedLevel " + std::to_string(i),
                         std::string(900, static_cast<char>('a' + i % 26)));
}

// Every file beside `file` whose name starts with its name plus ".corrupt-".
std::vector<fs::path> asideFiles(const fs::path& file) {
    std::vector<fs::path> out;
    const std::string prefix = file.filename().string() + ".corrupt-";
    for (const fs::directory_entry& e : fs::directory_iterator(file.parent_path())) {
        if (e.path().filename().string().rfind(prefix, 0) == 0) out.push_back(e.path());
    }
    std::sort(out.begin(), out.end());
    return out;
}

struct DamageCase {
    const char* name;
    std::function<void(const fs::path&)> damage;
    const char* fault;  // expected in the log line
};

class SqliteStoreRecovery : public ::testing::TestWithParam<DamageCase> {
  protected:
    test::TempDir dir_;
    fs::path file_ = dir_ / "store.db";
    Log log_{Log::Echo::Silent};
};

// A damaged file is moved aside untouched, with one log line naming it and the fault, and the game goes on
// with an empty store in a fresh file that keeps what is written next.
TEST_P(SqliteStoreRecovery, DamagedFileIsSetAsideAndAFreshStoreStarts) {
    GetParam().damage(file_);
    const bool folder = fs::is_directory(file_);
    const std::string before = folder ? "" : readBytes(file_);

    std::unique_ptr<SqliteStore> store = SqliteStore::open(file_, log_);
    ASSERT_EQ(log_.all().size(), 1u);
    const std::string& line = log_.all()[0];
    EXPECT_NE(line.find(file_.string() + " is damaged"), std::string::npos) << line;
    EXPECT_NE(line.find(GetParam().fault), std::string::npos) << line;

    const std::vector<fs::path> aside = asideFiles(file_);
    ASSERT_FALSE(aside.empty());
    EXPECT_NE(line.find(aside[0].string()), std::string::npos) << line;
    if (folder) {
        EXPECT_TRUE(fs::exists(aside[0] / "inside.txt"));
    } else {
        EXPECT_EQ(readBytes(aside[0]), before);
    }

    ASSERT_TRUE(store->isPersistent());
    EXPECT_TRUE(store->keys().empty());
    store->setInt("Level", 2);
    store.reset();
    store = SqliteStore::open(file_, log_);
    EXPECT_EQ(store->getInt("Level"), 2);
    EXPECT_EQ(log_.all().size(), 1u);
}

const DamageCase kDamage[] = {
    {"GarbageBytes", [](const fs::path& f) { writeBytes(f, garbage(8192)); }, "file is not a database"},
    {"GarbageAfterAValidHeader",
     [](const fs::path& f) {
         writeBigStore(f);
         std::string bytes = readBytes(f);
         const std::string noise = garbage(bytes.size() - 100);
         bytes.replace(100, noise.size(), noise);
         writeBytes(f, bytes);
     },
     "malformed"},
    {"Truncated",
     [](const fs::path& f) {
         writeBigStore(f);
         fs::resize_file(f, fs::file_size(f) * 2 / 5);
     },
     "malformed"},
};

INSTANTIATE_TEST_SUITE_P(Damage, SqliteStoreRecovery, ::testing::ValuesIn(kDamage),
                         [](const ::testing::TestParamInfo<DamageCase>& param) { return param.param.name; });

// Everything in the folder, by name and bytes (folders as a marker), to show that nothing was touched.
// What SQLite leaves beside a file it only read (an empty log, the shared-memory index, which it rebuilds
// from the file and its log at every open) holds no data and is left out.
std::map<std::string, std::string> snapshot(const fs::path& dir) {
    std::map<std::string, std::string> out;
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(dir)) {
        const std::string name = fs::relative(e.path(), dir).string();
        if (name.ends_with("-shm") || (name.ends_with("-wal") && e.file_size() == 0)) continue;
        out[name] = e.is_directory() ? "<folder>" : readBytes(e.path());
    }
    return out;
}

class SqliteStoreKept : public SqliteStoreRecovery {};

// A file that SQLite does not call damaged is no damaged store: it may be a newer build's store, or
// something else entirely. The game's own file is left exactly as it is and this launch runs in memory.
TEST_P(SqliteStoreKept, FileThatIsNoStoreIsLeftAloneAndTheStoreRunsInMemory) {
    GetParam().damage(file_);
    const auto before = snapshot(dir_.path());

    std::unique_ptr<SqliteStore> store = SqliteStore::open(file_, log_);
    ASSERT_EQ(log_.all().size(), 1u);
    const std::string& line = log_.all()[0];
    EXPECT_NE(line.find(GetParam().fault), std::string::npos) << line;
    EXPECT_NE(line.find("left as it is"), std::string::npos) << line;
    EXPECT_NE(line.find("in-memory store"), std::string::npos) << line;
    EXPECT_FALSE(store->isPersistent());
    store->setInt("Level", 2);
    EXPECT_EQ(store->getInt("Level"), 2);
    store.reset();
    EXPECT_TRUE(snapshot(dir_.path()) == before);
}

const DamageCase kNoStore[] = {
    {"FolderInItsPlace",
     [](const fs::path& f) {
         fs::create_directory(f);
         writeBytes(f / "inside.txt", "x");
     },
     "a folder stands in its place"},
    {"ForeignTables",
     [](const fs::path& f) { test::SqliteFile(f).exec("CREATE TABLE scores (name TEXT, points INT)"); },
     "holds tables that are not a saved value store"},
    {"NewerSchemaVersion",
     [](const fs::path& f) {
         writeBigStore(f);
         test::SqliteFile(f).exec("PRAGMA user_version = 99");
     },
     "schema version 99 is newer"},
    {"WrongColumns",
     [](const fs::path& f) {
         test::SqliteFile(f).exec("CREATE TABLE entries (key TEXT PRIMARY KEY, v); PRAGMA user_version = 1");
     },
     "wrong schema (no such column: type)"},
};

INSTANTIATE_TEST_SUITE_P(NoStore, SqliteStoreKept, ::testing::ValuesIn(kNoStore),
                         [](const ::testing::TestParamInfo<DamageCase>& param) { return param.param.name; });

TEST(SqliteStoreRecoveryNames, EachDamagedFileGetsItsOwnName) {
    test::TempDir dir;
    const fs::path file = dir / "store.db";
    Log log{Log::Echo::Silent};
    for (int i = 0; i < 3; ++i) {
        writeBytes(file, "damage " + std::to_string(i) + std::string(600, '!'));
        ASSERT_TRUE(SqliteStore::open(file, log)->isPersistent());
    }
    const std::vector<fs::path> aside = asideFiles(file);
    ASSERT_EQ(aside.size(), 3u);
    std::vector<std::string> contents;
    for (const fs::path& p : aside) contents.push_back(readBytes(p).substr(0, 8));
    std::sort(contents.begin(), contents.end());
    EXPECT_EQ(contents, (std::vector<std::string>{"damage 0", "damage 1", "damage 2"}));
    EXPECT_EQ(log.all().size(), 3u);
}

// The write-ahead log goes with the database it belongs to, and neither is changed: a log with frames
// that never reached the damaged file is not copied into it, nor deleted.
TEST(SqliteStoreRecoveryNames, CompanionFilesMoveWithTheFileUntouched) {
    test::TempDir dir;
    const fs::path file = dir / "store.db";
    const fs::path wal = dir / "store.db-wal";
    writeBigStore(file);
    {
        test::SqliteFile writer(file);
        writer.keepLogOnClose();
        ASSERT_EQ(writer.exec("PRAGMA wal_autocheckpoint = 0;"
                              "UPDATE entries SET value = 'new' WHERE key = 'GeneratedLevel 0'"),
                  "");
    }
    ASSERT_GT(fs::file_size(wal), 0u);
    std::string bytes = readBytes(file);
    const std::string noise = garbage(bytes.size() / 2);
    bytes.replace(bytes.size() - noise.size(), noise.size(), noise);
    writeBytes(file, bytes);
    const std::string walBytes = readBytes(wal);

    Log log{Log::Echo::Silent};
    ASSERT_TRUE(SqliteStore::open(file, log)->isPersistent());
    ASSERT_EQ(log.all().size(), 1u);
    const std::vector<fs::path> aside = asideFiles(file);
    ASSERT_FALSE(aside.empty());
    EXPECT_EQ(readBytes(aside[0]), bytes);
    EXPECT_EQ(readBytes(aside[0].string() + "-wal"), walBytes);
    EXPECT_FALSE(fs::exists(wal) && fs::file_size(wal) == walBytes.size() && readBytes(wal) == walBytes);
}

TEST(SqliteStoreRecoveryHealthy, EmptyFileAndStrayWalAreNoDamage) {
    test::TempDir dir;
    Log log{Log::Echo::Silent};
    const fs::path empty = dir / "empty.db";
    writeBytes(empty, "");
    SqliteStore::open(empty, log)->setInt("Level", 4);
    EXPECT_EQ(SqliteStore::open(empty, log)->getInt("Level"), 4);

    // A -wal that is not a log of this file (no valid header) is ignored, the database kept.
    const fs::path good = dir / "good.db";
    SqliteStore::open(good, log)->setInt("Level", 5);
    writeBytes(dir / "good.db-wal", garbage(5000));
    EXPECT_EQ(SqliteStore::open(good, log)->getInt("Level"), 5);

    EXPECT_TRUE(log.all().empty());
    EXPECT_TRUE(asideFiles(empty).empty());
    EXPECT_TRUE(asideFiles(good).empty());
}

TEST(SqliteStoreFallback, NoFileCanBeMadeSoTheStoreRunsInMemory) {
    test::TempDir dir;
    writeBytes(dir / "plain", "a file, not a folder");
    const fs::path file = dir / "plain" / "railblade" / "store.db";
    Log log{Log::Echo::Silent};
    std::unique_ptr<SqliteStore> store = SqliteStore::open(file, log);
    ASSERT_EQ(log.all().size(), 1u);
    EXPECT_NE(log.all()[0].find((dir / "plain" / "railblade").string()), std::string::npos) << log.all()[0];
    EXPECT_NE(log.all()[0].find("in-memory store"), std::string::npos) << log.all()[0];
    EXPECT_FALSE(store->isPersistent());

    store->setInt("Level", 3);
    store->setString("LastDay", "today");
    store->deleteKey("LastDay");
    EXPECT_EQ(store->getInt("Level"), 3);
    EXPECT_FALSE(store->hasKey("LastDay"));
    EXPECT_EQ(store->keys(), std::vector<std::string>{"Level"});
    store.reset();
    EXPECT_EQ(log.all().size(), 1u);  // nothing more: there is no file to lose values to
}

// Another process holding the file is no damage: the file is left alone.
TEST(SqliteStoreFallback, FileLockedByAnotherProgramIsLeftInPlace) {
    test::TempDir dir;
    const fs::path file = dir / "store.db";
    Log log{Log::Echo::Silent};
    SqliteStore::open(file, log)->setInt("Level", 8);

    test::SqliteFile holder(file);
    ASSERT_EQ(holder.exec("PRAGMA journal_mode = DELETE; PRAGMA locking_mode = EXCLUSIVE;"
                          "UPDATE entries SET value = 9"),
              "");
    std::unique_ptr<SqliteStore> store = SqliteStore::open(file, log);
    ASSERT_EQ(log.all().size(), 1u);
    EXPECT_NE(log.all()[0].find("in use by another process"), std::string::npos) << log.all()[0];
    EXPECT_FALSE(store->isPersistent());
    EXPECT_TRUE(asideFiles(file).empty());
    EXPECT_EQ(holder.text("SELECT value FROM entries"), "9");
}

}  // namespace
}  // namespace rb
