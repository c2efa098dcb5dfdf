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
