// A store file the player names on the command line: the player's own files are never moved, and a path
// that is no store or cannot be used is refused rather than played on in memory.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>

#include "platform/log/Log.h"
#include "platform/store/SqliteFile.h"
#include "platform/store/TempDir.h"
#include "platform/store/sqlite/SqliteStore.h"
#include "support/TestFiles.h"

namespace rb {
namespace {

namespace fs = std::filesystem;

// One row of the table below. The test calls make with an empty temporary folder, hands the
// returned path to openNamed, and lets refusal choose which half of the checks runs.
struct NamedCase {
    const char* name;
    // Makes what the player names, and returns the path.
    std::function<fs::path(const fs::path& dir)> make;
    const char* refusal;  // expected in the refusal; null: the store opens
};

const NamedCase kNamed[] = {
    {"TextFile",
     [](const fs::path& d) {
         writeBytes(d / "notes.txt", "shopping: milk, bread\n");
         return d / "notes.txt";
     },
     "is not a saved value store (not an SQLite database)"},
    {"BinaryFileWithoutTheHeader",
     [](const fs::path& d) {
         // 5,004 bytes in all, longer than SQLite's 100-byte header, so the refusal comes from
         // what the bytes are and not from a file too short to judge.
         writeBytes(d / "photo.jpg", std::string("\xff\xd8\xff\xe0", 4) + std::string(5000, '\x01'));
         return d / "photo.jpg";
     },
     "not an SQLite database"},
    {"Folder",
     [](const fs::path& d) {
         fs::create_directory(d / "saves");
         // Read back after the refusal to show that the folder's contents were left alone.
         writeBytes(d / "saves" / "keep.txt", "x");
         return d / "saves";
     },
     "a folder stands in its place"},
    {"OtherProgramsDatabase",
     [](const fs::path& d) {
         // The temporary ends with this statement, so this handle is gone before the store opens
         // the path.
         test::SqliteFile(d / "scores.db").exec("CREATE TABLE scores (name TEXT, points INT)");
         return d / "scores.db";
     },
     "holds tables that are not a saved value store"},
    {"FolderThatCannotBeMade",
     [](const fs::path& d) {
         // A regular file stands where the parent folder would have to be, so creating that folder
         // must fail.
         writeBytes(d / "plain", "a file, not a folder");
         return d / "plain" / "store.db";
     },
     "cannot create the folder"},
    {"NewFile", [](const fs::path& d) { return d / "new" / "store.db"; }, nullptr},
    {"EmptyFile",
     [](const fs::path& d) {
         // SQLite takes a zero-byte file as a new, empty database, so this case opens like
         // NewFile.
         writeBytes(d / "empty.db", "");
         return d / "empty.db";
     },
     nullptr},
};

class SqliteStoreNamed : public ::testing::TestWithParam<NamedCase> {};

TEST_P(SqliteStoreNamed, RefusesWhatIsNoStoreAndLeavesItAsItIs) {
    test::TempDir dir;
    const fs::path file = GetParam().make(dir.path());
    const bool folder = fs::is_directory(file);
    const std::string before = folder || !fs::exists(file) ? "" : readBytes(file);

    Log log{Log::Echo::Silent};
    std::string refusal;
    std::unique_ptr<SqliteStore> store = SqliteStore::openNamed(file, log, refusal);
    if (GetParam().refusal == nullptr) {
        ASSERT_TRUE(store);
        EXPECT_TRUE(refusal.empty()) << refusal;
        EXPECT_TRUE(store->isPersistent());
        store->setInt("Level", 3);
        store.reset();  // the file is locked while a store has it open
        EXPECT_EQ(SqliteStore::open(file, log)->getInt("Level"), 3);
        EXPECT_TRUE(log.all().empty());
        return;
    }
    EXPECT_FALSE(store);
    EXPECT_NE(refusal.find(file.string()), std::string::npos) << refusal;
    EXPECT_NE(refusal.find(GetParam().refusal), std::string::npos) << refusal;
    EXPECT_EQ(refusal.find('\n'), std::string::npos) << refusal;
    for (const fs::directory_entry& e : fs::directory_iterator(dir.path()))
        EXPECT_EQ(e.path().filename().string().find(".corrupt-"), std::string::npos) << e.path();
    if (folder) {
        EXPECT_EQ(readBytes(file / "keep.txt"), "x");
    } else if (fs::exists(file)) {
        EXPECT_EQ(readBytes(file), before);
    }
}

INSTANTIATE_TEST_SUITE_P(Paths, SqliteStoreNamed, ::testing::ValuesIn(kNamed),
                         [](const ::testing::TestParamInfo<NamedCase>& p) { return p.param.name; });

// A damaged store file is still set aside when the player names it: it is the game's file, not theirs.
TEST(SqliteStoreNamedDamage, DamagedStoreFileIsMovedAsideAndAFreshOneStarts) {
    test::TempDir dir;
    const fs::path file = dir / "mine.db";
    {
        // A log of its own, so the count of one line below covers openNamed alone.
        Log log{Log::Echo::Silent};
        for (int i = 0; i < 50; ++i)
            SqliteStore::open(file, log)->setString("k" + std::to_string(i), std::string(900, 'v'));
    }
    std::string bytes = readBytes(file);
    // Keeps the first and last 100 bytes and the length. In a file of 8,192 bytes, 7,992 are
    // overwritten, from offset 100 to 8,091. The intact header still marks the file as an SQLite
    // database, which is what separates this damage from the refused text and binary files above.
    bytes.replace(100, bytes.size() - 200, std::string(bytes.size() - 200, '\x5a'));
    writeBytes(file, bytes);

    Log log{Log::Echo::Silent};
    std::string refusal;
    std::unique_ptr<SqliteStore> store = SqliteStore::openNamed(file, log, refusal);
    ASSERT_TRUE(store) << refusal;
    EXPECT_TRUE(store->isPersistent());
    EXPECT_TRUE(store->keys().empty());
    ASSERT_EQ(log.all().size(), 1u);
    EXPECT_NE(log.all()[0].find("moved it to"), std::string::npos) << log.all()[0];
}

}  // namespace
}  // namespace rb
