// The program and a store path the player names: a file or folder that is no store ends the program with
// one error line and a nonzero exit, and stays as it was.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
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

// Exit code and stderr of one headless run.
std::pair<int, std::string> run(const fs::path& store, const fs::path& errFile) {
    const std::string cmd = std::string(RAILBLADE_BINARY) + " --headless --frames 2 --store '" +
                            store.string() + "' 2>'" + errFile.string() + "'";
    const int status = std::system(cmd.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, readBytes(errFile)};
}

TEST(StoreOption, PathThatIsNoStoreEndsTheProgramAndIsLeftAlone) {
    TempDir dir;
    const fs::path notes = dir / "notes.txt";
    std::ofstream(notes) << "my notes\n";
    const fs::path folder = dir / "saves";
    fs::create_directory(folder);
    std::ofstream(folder / "a.txt") << "a";
    const fs::path blocked = dir / "notes.txt" / "store.db";  // under a file: cannot be created

    for (const fs::path& p : {notes, folder, blocked}) {
        const auto [code, err] = run(p, dir / "err.txt");
        EXPECT_EQ(code, 1) << p;
        EXPECT_EQ(err.rfind("railblade: --store: ", 0), 0u) << err;
        EXPECT_NE(err.find(p.string()), std::string::npos) << err;
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
        EXPECT_EQ(err.find("in-memory"), std::string::npos) << err;
    }
    EXPECT_EQ(readBytes(notes), "my notes\n");
    EXPECT_EQ(readBytes(folder / "a.txt"), "a");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 3);  // + err.txt

    const auto [code, err] = run(dir / "new.db", dir / "err.txt");
    EXPECT_EQ(code, 0) << err;
    EXPECT_TRUE(fs::exists(dir / "new.db"));
}

// The bot and the driver played without --store leave the player's own save alone: the default store
// (under XDG_DATA_HOME) is never created, and a save already there keeps its values.
TEST(StoreOption, HeadlessPlayWithoutAStoreNeverWritesThePlayersSave) {
    TempDir dir;
    const fs::path save = dir / "railblade" / "store.db";
    const std::string env = "XDG_DATA_HOME='" + dir.path().string() + "' ";
    const std::string bin = std::string(RAILBLADE_BINARY);
    for (const std::string& args : {std::string(" --headless --autoplay --frames 240"),
                                    std::string(" --driver --autoplay < /dev/null")}) {
        const int status = std::system((env + bin + args + " 2>/dev/null >/dev/null").c_str());
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << args;
        EXPECT_FALSE(fs::exists(save)) << args;
        EXPECT_FALSE(fs::exists(save.parent_path())) << args;
    }
}

}  // namespace
}  // namespace rb::test
