// The window front end without a display, and what --help tells a player.
#include <gtest/gtest.h>

#include <stb_image.h>
#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <vector>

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
    ASSERT_EQ(run("LP_NUM_THREADS=1 xvfb-run -a -f " + (dir / "xauth").string() +
                  " -s '-screen 0 240x400x24' timeout 120 " + bin + " --replay " +
                  (dir / "play.rec").string() + " --trace " + (dir / "window.trace").string()),
              0)
        << readBytes(dir / "err");
    const std::string played = readBytes(dir / "play.trace");
    EXPECT_NE(played.find("MainMenuUI.onTrySkin"), std::string::npos) << played;
    EXPECT_NE(played.find("\"store\""), std::string::npos);
    EXPECT_EQ(readBytes(dir / "headless.trace"), played);
    EXPECT_EQ(readBytes(dir / "window.trace"), played);
    // The window opens the sound device: on a machine without a sound card alsa-lib's own complaints stay
    // out of the log, which says in its own line that the game plays silently.
    const std::string err = readBytes(dir / "err");
    EXPECT_EQ(err.find("ALSA lib"), std::string::npos) << err;
    EXPECT_NE(err.find("audio: "), std::string::npos) << err;
}

// Mean colours of a picture's 9 x 16 blocks.
std::vector<std::array<float, 3>> blockMeans(const std::filesystem::path& png) {
    int w = 0, h = 0, channels = 0;
    stbi_uc* pixels = stbi_load(png.string().c_str(), &w, &h, &channels, 3);
    std::vector<std::array<float, 3>> out;
    if (pixels == nullptr) return out;
    for (int by = 0; by < 16; ++by) {
        for (int bx = 0; bx < 9; ++bx) {
            std::array<float, 3> sum{};
            int n = 0;
            for (int y = by * h / 16; y < (by + 1) * h / 16; ++y) {
                for (int x = bx * w / 9; x < (bx + 1) * w / 9; ++x, ++n) {
                    for (std::size_t c = 0; c < 3; ++c)
                        sum[c] += pixels[static_cast<std::size_t>(y * w + x) * 3 + c];
                }
            }
            for (float& v : sum) v /= static_cast<float>(std::max(n, 1));
            out.push_back(sum);
        }
    }
    stbi_image_free(pixels);
    return out;
}

// A replay in a window smaller than the play's screen draws the frame at the play's size and shows it
// scaled to the window: the window's picture is the headless replay's picture, whole. (Drawn straight
// into the smaller window, the frame's top and right would be cut off and every block would move.)
TEST(WindowFrontEnd, AReplayInASmallerWindowShowsTheWholeFrameScaled) {
    if (!haveXvfb()) GTEST_SKIP() << kNoXvfb;
    TempDir dir;
    writeBytes(dir / "script", R"({"cmd":"screen","width":270,"height":480})"
                               "\n"
                               R"({"cmd":"step","frames":2})"
                               "\n"
                               R"({"cmd":"click","path":"Canvas/HomePage/Start"})"
                               "\n"
                               R"({"cmd":"step","frames":40})"
                               "\n"
                               R"({"cmd":"quit"})"
                               "\n");
    const std::string bin = RAILBLADE_BINARY;
    const std::string err = " 2>>" + (dir / "err").string();
    ASSERT_EQ(std::system((bin + " --driver --seed 4 --clock \"2026-12-24 08:00:00\" --store " +
                           (dir / "s.db").string() + " --record " + (dir / "play.rec").string() + " <" +
                           (dir / "script").string() + " >/dev/null" + err)
                              .c_str()),
              0);
    const std::string replay = " --replay " + (dir / "play.rec").string() + " --frames 30 --screenshot ";
    ASSERT_EQ(std::system((bin + " --headless" + replay + (dir / "headless.png").string() + err).c_str()), 0)
        << readBytes(dir / "err");
    ASSERT_EQ(std::system(("LP_NUM_THREADS=1 xvfb-run -a -f " + (dir / "xauth").string() +
                           " -s '-screen 0 240x400x24' timeout 120 " + bin + replay +
                           (dir / "window.png").string() + err)
                              .c_str()),
              0)
        << readBytes(dir / "err");
    int w = 0, h = 0, channels = 0;
    ASSERT_TRUE(stbi_info((dir / "window.png").string().c_str(), &w, &h, &channels));
    EXPECT_LT(h, 480) << "the window was meant to be smaller than the play's screen";
    const auto headless = blockMeans(dir / "headless.png");
    const auto window = blockMeans(dir / "window.png");
    ASSERT_EQ(headless.size(), window.size());
    ASSERT_FALSE(window.empty());
    std::vector<float> differences;
    for (std::size_t i = 0; i < window.size(); ++i) {
        float d = 0.0f;
        for (std::size_t c = 0; c < 3; ++c) d = std::max(d, std::abs(window[i][c] - headless[i][c]));
        differences.push_back(d);
    }
    std::sort(differences.begin(), differences.end());
    // The sword and the antialiasing of edges differ a little between the two pictures.
    EXPECT_LT(differences[differences.size() / 2], 8.0f);
    EXPECT_LT(differences[differences.size() * 9 / 10], 30.0f);
}

// A play recorded in the window (the bot at the pointer, the window's own frame times, its drawable's
// size, videos shown as the window shows them) plays back headless with the same events and saved values.
TEST(WindowFrontEnd, APlayRecordedInTheWindowReplaysHeadless) {
    if (!haveXvfb()) GTEST_SKIP() << kNoXvfb;
    TempDir dir;
    const std::string bin = RAILBLADE_BINARY;
    const std::string err = " 2>>" + (dir / "err").string();
    ASSERT_EQ(
        std::system(("LP_NUM_THREADS=1 xvfb-run -a -f " + (dir / "xauth").string() +
                     " -s '-screen 0 240x400x24' timeout 120 " + bin +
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
