// The files a run writes (--record, --trace, --screenshot, the driver's screenshot) never overwrite the
// store, the recording played back or each other, and are refused before the first frame when they
// cannot be written.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "app/HeadlessRunner.h"
#include "app/RunFiles.h"
#include "platform/store/TempDir.h"
#include "support/TestFiles.h"

namespace rb::test {
namespace {

namespace fs = std::filesystem;

// Exit code and stderr of one run of the program with `args`, XDG_DATA_HOME in `dir`.
std::pair<int, std::string> run(const TempDir& dir, const std::string& args) {
    // The `cd` makes the relative paths in `args` resolve inside the test's own directory, and
    // err.txt lands there too. XDG_DATA_HOME points at the same directory, so a run without
    // --store keeps its store under `railblade/` there. `args` goes to the shell unquoted, which
    // splits it into words.
    const std::string cmd = "cd '" + dir.path().string() + "' && XDG_DATA_HOME='" + dir.path().string() +
                            "' " + RAILBLADE_BINARY + " " + args + " </dev/null >/dev/null 2>err.txt";
    const int status = std::system(cmd.c_str());
    // A run that did not exit normally gives -1, which matches none of the codes the tests expect.
    // Each run truncates err.txt, so the text returned belongs to this run alone.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, readBytes(dir / "err.txt")};
}

TEST(OutputFiles, OutputsNamingTheStoreARecordingOrEachOtherAreRefusedAndTouchNothing) {
    TempDir dir;
    ASSERT_EQ(run(dir, "--headless --frames 5 --store save.db").first, 0);
    ASSERT_EQ(run(dir, "--headless --frames 5 --record play.rec").first, 0);
    // Fills the file that a run without --store uses, reached through a `..` path. The case below
    // that gives --trace railblade/store.db and no --store relies on it being there.
    ASSERT_EQ(run(dir, "--frames 5 --headless --store railblade/../railblade/store.db").first,
              0);  // the default
    // Two more names for the same store file. Comparing path text would miss both, and resolving
    // symlinks would still miss the hard link, which is an equal name for the same file.
    fs::create_symlink(dir / "save.db", dir / "link.db");
    fs::create_hard_link(dir / "save.db", dir / "hard.db");
    // The contents are taken after the setup runs and before the first refused one, so the byte
    // comparisons at the end cover just the refused runs.
    const std::string save = readBytes(dir / "save.db");
    const std::string play = readBytes(dir / "play.rec");
    const std::string own = readBytes(dir / "railblade" / "store.db");
    // An empty store would make the comparison at the end worthless, since a truncated file would
    // still equal it.
    ASSERT_FALSE(save.empty());
    struct Case {
        std::string args;
        std::string says;
    };
    for (const Case& c : {
             Case{"--headless --store save.db --trace save.db", "--trace: save.db is a file of the store"},
             Case{"--headless --store save.db --record ./save.db",
                  "--record: ./save.db is a file of the store"},
             Case{"--headless --store save.db --frames 2 --screenshot link.db",
                  "--screenshot: link.db is a file"},
             Case{"--headless --store save.db --trace hard.db", "--trace: hard.db is a file of the store"},
             Case{"--headless --store save.db --trace save.db-wal", "save.db-wal is a file of the store"},
             Case{"--headless --trace railblade/store.db",
                  "--trace: railblade/store.db is a file of the store"},
             Case{"--headless --replay play.rec --trace play.rec", "--trace: play.rec is the --replay file"},
             Case{"--headless --record out.rec --trace out.rec", "--record: out.rec is the --trace file"},
         }) {
        const auto [code, err] = run(dir, c.args);
        EXPECT_EQ(code, 1) << c.args;
        EXPECT_NE(err.find(c.says), std::string::npos) << c.args << "\n" << err;
        // Exactly one newline means one error line per refusal. In the last case --record and
        // --trace name each other's file, yet the clash is reported once.
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    }
    EXPECT_EQ(readBytes(dir / "save.db"), save);
    EXPECT_EQ(readBytes(dir / "play.rec"), play);
    EXPECT_EQ(readBytes(dir / "railblade" / "store.db"), own);
    // Neither of these files may be left behind: a refusal that came after opening the output
    // would have created it.
    EXPECT_FALSE(fs::exists(dir / "save.db-wal"));
    EXPECT_FALSE(fs::exists(dir / "out.rec"));
}

// Paths that cannot take the file are refused by the check, before the first frame has run.
TEST(OutputFiles, PathsThatCannotBeWrittenAreRefusedBeforeTheFirstFrame) {
    TempDir dir;
    fs::create_directory(dir / "folder");
    // Opening a fifo for writing blocks until a reader appears, so a program that tried the path
    // instead of checking its type would hang here.
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
    // A regular file standing where `file/sub.rec` needs a folder.
    writeBytes(dir / "file", "x");
    struct Case {
        std::string args;
        std::string says;
    };
    for (const Case& c : {
             Case{"--headless --frames 1000000 --screenshot folder",
                  "--screenshot: folder is not a regular file"},
             Case{"--headless --frames 1000000 --trace fifo", "--trace: fifo is not a regular file"},
             Case{"--headless --frames 1000000 --record file/sub.rec", "is no folder"},
             Case{"--headless --frames 1000000 --trace missing/t.txt", "is no folder"},
             Case{"--headless --replay folder", "--replay: folder is not a regular file"},
             Case{"--headless --replay none.rec", "--replay: none.rec does not exist"},
         }) {
        const auto [code, err] = run(dir, c.args);
        EXPECT_EQ(code, 1) << c.args;
        EXPECT_NE(err.find(c.says), std::string::npos) << c.args << "\n" << err;
        // Standard output is discarded by `run`, so this looks for the frame report in stderr. No
        // refusal message may contain "ran " or the check would fail wrongly.
        EXPECT_EQ(err.find("ran "), std::string::npos) << "frames ran before the refusal: " << err;
    }
    EXPECT_EQ(readBytes(dir / "file"), "x");
}

TEST(OutputFiles, DriverScreenshotRefusesTheStoreAFifoAndANulInItsName) {
    TempDir dir;
    // This test calls the runner in its own process, with streams for commands and answers. The
    // screenshot paths arrive in commands, so they can't be checked from the options at the start.
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
    Options o;
    o.headless = o.driver = true;
    o.store = dir / "save.db";
    o.trace = dir / "trace.txt";
    const std::string d = dir.path().string();
    std::istringstream in(
        "{\"cmd\":\"step\"}\n"
        "{\"cmd\":\"screenshot\",\"file\":\"" +
        d +
        "/save.db\"}\n"
        "{\"cmd\":\"screenshot\",\"file\":\"" +
        d +
        "/trace.txt\"}\n"
        "{\"cmd\":\"screenshot\",\"file\":\"" +
        d +
        "/fifo\"}\n"
        "{\"cmd\":\"screenshot\",\"file\":\"" +
        d + "/shot.png\\u0000.txt\"}\n");
    std::ostringstream out;
    // A refused command gets an error answer but does not end the session or change its exit code.
    EXPECT_EQ(runHeadless(o, in, out), 0);
    std::istringstream lines(out.str());
    std::vector<nlohmann::json> answers;
    for (std::string line; std::getline(lines, line);) answers.push_back(nlohmann::json::parse(line));
    ASSERT_EQ(answers.size(), 5u);
    const char* says[] = {"is a file of the store", "is the --trace file", "is not a regular file", "NUL"};
    // answers[0] belongs to the step, so the refusals start at 1 and pair with says[i - 1]:
    // answers[3], for the fifo, must contain says[2], "is not a regular file".
    for (std::size_t i = 1; i < 5; ++i) {
        EXPECT_EQ(answers[i]["ok"], false) << answers[i];
        EXPECT_NE(answers[i].dump().find(says[i - 1]), std::string::npos) << answers[i];
    }
    // A C string ends at the NUL, so a name passed on unchecked would have written shot.png.
    EXPECT_FALSE(fs::exists(dir / "shot.png"));
}

}  // namespace
}  // namespace rb::test
