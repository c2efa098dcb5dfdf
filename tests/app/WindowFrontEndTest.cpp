// The window front end without a display, and what --help tells a player.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "app/Options.h"
#include "app/WindowRunner.h"
#include "platform/render/sdl/GlContext.h"
#include "platform/store/StorePath.h"
#include "platform/store/TempDir.h"
#include "support/TestFiles.h"

namespace rb::test {
namespace {

// With no display SDL falls back to a driver nobody sees; the window refuses it at once with a clear
// error instead of running invisibly for ever.
TEST(WindowFrontEnd, RefusesInvisibleVideoDriversAndSaysHowToPlay) {
    TempDir dir;
    for (const char* env :
         {"env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=offscreen",
          "env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=dummy", "env -u WAYLAND_DISPLAY DISPLAY=:97"}) {
        const std::string cmd = std::string(env) + " timeout 60 " + RAILBLADE_BINARY + " --store " +
                                (dir / "s.db").string() + " 2>" + (dir / "err").string();
        const int status = std::system(cmd.c_str());
        ASSERT_TRUE(WIFEXITED(status)) << env;
        EXPECT_EQ(WEXITSTATUS(status), kExitNoDisplay) << env;
        const std::string err = readBytes(dir / "err");
        EXPECT_NE(err.find("no display to open a window on"), std::string::npos) << env << ": " << err;
        EXPECT_NE(err.find("--headless --autoplay"), std::string::npos) << env << ": " << err;
    }
}

bool haveXvfb() {
    return std::system("command -v xvfb-run >/dev/null 2>&1 && command -v xauth >/dev/null 2>&1") == 0;
}
constexpr const char* kNoXvfb =
    "xvfb-run or xauth is missing: install the xvfb and xauth packages (scripts/setup does) to play in a "
    "real window";

// A real X server (Xvfb, Mesa's llvmpipe for GL) gives the window front end a display here. A driver
// session with host answers, clicks, taps and a swipe is recorded headless at a small screen, then played
// back in the window, on an X screen smaller than the play's so that the window gets another size: the same
// events on the same frames and the same saved values as the play and as a headless replay.
TEST(WindowFrontEnd, ReplaysARecordingAsHeadlessDoes) {
    if (!haveXvfb()) GTEST_SKIP() << kNoXvfb;
    TempDir dir;
    const char* const script[] = {
        R"({"cmd":"screen","width":270,"height":480})",
        R"({"cmd":"step","frames":2})",
        R"({"cmd":"click","path":"Canvas/HomePage/Start"})",
        R"({"cmd":"step"})",
        R"({"cmd":"host.policy","video":"never"})",
        // The offer's button tapped where it lies on this screen: a window of another size must not move it.
        R"({"cmd":"pointer","x":221,"y":170,"down":true})",
        R"({"cmd":"step"})",
        R"({"cmd":"pointer","x":221,"y":170,"down":false})",
        R"({"cmd":"step","frames":4})",
        R"({"cmd":"host.message","object":"ADManager","method":"Video_CallBack"})",
        R"({"cmd":"store.set","key":"Money","type":"float","value":33.25})",
        R"({"cmd":"step","frames":3})",
        R"({"cmd":"pointer","x":135,"y":225,"down":true})",
        R"({"cmd":"step"})",
        R"({"cmd":"pointer","x":135,"y":225,"down":false})",
        R"({"cmd":"step","frames":20})",
        R"({"cmd":"pointer","x":60,"y":200,"down":true})",
        R"({"cmd":"step","frames":2,"dt":0.01})",
        R"({"cmd":"pointer","x":210,"y":300,"down":false})",
        R"({"cmd":"step","frames":60})",
        R"({"cmd":"quit"})",
    };
    std::string lines;
    for (const char* line : script) lines += std::string(line) + "\n";
    writeBytes(dir / "script", lines);
    const std::string bin = RAILBLADE_BINARY;
    auto run = [&](const std::string& args) {
        return std::system((args + " 2>>" + (dir / "err").string()).c_str());
    };
    ASSERT_EQ(run(bin + " --driver --seed 4 --clock \"2026-12-24 08:00:00\" --store " +
                  (dir / "s.db").string() + " --record " + (dir / "play.rec").string() + " --trace " +
                  (dir / "play.trace").string() + " <" + (dir / "script").string() + " >/dev/null"),
              0);
    ASSERT_EQ(run(bin + " --headless --replay " + (dir / "play.rec").string() + " --trace " +
                  (dir / "headless.trace").string()),
              0);
    // One rasterising thread: the picture is not what is compared, and the test stays cheap.
    ASSERT_EQ(run("LP_NUM_THREADS=1 timeout 120 xvfb-run -a -s '-screen 0 240x400x24' " + bin + " --replay " +
                  (dir / "play.rec").string() + " --trace " + (dir / "window.trace").string()),
              0)
        << readBytes(dir / "err");
    const std::string played = readBytes(dir / "play.trace");
    EXPECT_NE(played.find("MainMenuUI.onTrySkin"), std::string::npos) << played;
    EXPECT_NE(played.find("\"store\""), std::string::npos);
    EXPECT_EQ(readBytes(dir / "headless.trace"), played);
    EXPECT_EQ(readBytes(dir / "window.trace"), played);
}

// A play recorded in the window (the bot at the pointer, the window's own frame times, its drawable's
// size, videos shown as the window shows them) plays back headless with the same events and saved values.
TEST(WindowFrontEnd, APlayRecordedInTheWindowReplaysHeadless) {
    if (!haveXvfb()) GTEST_SKIP() << kNoXvfb;
    TempDir dir;
    const std::string bin = RAILBLADE_BINARY;
    const std::string err = " 2>>" + (dir / "err").string();
    ASSERT_EQ(
        std::system(("LP_NUM_THREADS=1 timeout 120 xvfb-run -a -s '-screen 0 240x400x24' " + bin +
                     " --autoplay --frames 300 --seed 6 --store " + (dir / "s.db").string() + " --record " +
                     (dir / "play.rec").string() + " --trace " + (dir / "play.trace").string() + err)
                        .c_str()),
        0)
        << readBytes(dir / "err");
    ASSERT_EQ(std::system((bin + " --headless --replay " + (dir / "play.rec").string() + " --trace " +
                           (dir / "headless.trace").string() + err)
                              .c_str()),
              0);
    // How far the bot gets in 300 frames depends on the window's frame times (the start card stays for
    // a while of them); that it pressed, and that the first launch saved its values, does not.
    const std::string played = readBytes(dir / "play.trace");
    const std::string recording = readBytes(dir / "play.rec");
    EXPECT_NE(recording.find("[\"press\","), std::string::npos);
    EXPECT_NE(played.find("LevelsIsGenerated"), std::string::npos) << played;
    EXPECT_EQ(readBytes(dir / "headless.trace"), played);
    // The window's size, not the headless 1080 x 1920.
    EXPECT_EQ(recording.find("\"screen\":[1080,1920]"), std::string::npos);
}

TEST(WindowFrontEnd, WindowShrinksToTheUsableAreaKeepingItsAspect) {
    struct Row {
        glm::ivec2 usable;
        glm::ivec2 expected;
    };
    const Row rows[] = {
        {{1920, 1040}, {540, 960}},  // fits: as asked
        {{1366, 728}, {387, 688}},   // a laptop screen with a task bar
        {{300, 2000}, {300, 533}},   // narrow
        {{0, 0}, {540, 960}},        // no figures: as asked
    };
    for (const Row& r : rows) {
        const glm::ivec2 got = fitWindowSize({540, 960}, r.usable);
        EXPECT_EQ(got, r.expected) << r.usable.x << " x " << r.usable.y;
        EXPECT_LE(got.y, r.usable.y > 0 ? r.usable.y : got.y);
    }
}

TEST(WindowFrontEnd, HelpListsTheControlsAndTheDefaultStore) {
    const std::string help = usageText();
    for (const std::string& piece : {std::string("drag"), std::string("swing the sword"), std::string("Esc"),
                                     std::string("F12"), defaultStorePath().string()}) {
        EXPECT_NE(help.find(piece), std::string::npos) << piece;
    }
}

}  // namespace
}  // namespace rb::test
