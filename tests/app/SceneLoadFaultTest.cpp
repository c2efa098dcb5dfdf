// A scene the game asks for that cannot be loaded ends a headless run with exit code 1 and the error,
// fails the driver command that reached it, and shows the error in the window.
#include <gtest/gtest.h>

#include <stb_image.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "app/HeadlessRunner.h"
#include "app/Options.h"
#include "platform/store/TempDir.h"
#include "support/TestFiles.h"

namespace rb::test {
namespace {

namespace fs = std::filesystem;

// The game's assets (linked), but the first level places a prefab that does not exist.
class SceneLoadFault : public ::testing::Test {
  protected:
    void SetUp() override {
        const fs::path shipped = RAILBLADE_ASSET_DIR;
        fs::create_directory(assets());
        for (const auto& entry : fs::directory_iterator(shipped)) {
            if (entry.path().filename() != "scenes")
                fs::create_symlink(entry.path(), assets() / entry.path().filename());
        }
        fs::create_directories(assets() / "scenes");
        for (const auto& entry : fs::directory_iterator(shipped / "scenes")) {
            if (entry.path().filename() != "Level1.json")
                fs::create_symlink(entry.path(), assets() / "scenes" / entry.path().filename());
        }
        std::string level = readBytes(shipped / "scenes" / "Level1.json");
        const std::size_t at = level.find("\"prefab\": \"key\"");
        ASSERT_NE(at, std::string::npos);
        level.replace(at, 15, "\"prefab\": \"no_such_key\"");
        writeBytes(assets() / "scenes" / "Level1.json", level);
    }
    fs::path assets() const { return dir / "assets"; }
    std::pair<int, std::string> run(const std::string& args) const {
        const std::string cmd = "cd '" + dir.path().string() + "' && timeout 120 " +
                                std::string(RAILBLADE_BINARY) + " --assets assets --store s.db " + args +
                                " >/dev/null 2>err.txt";
        const int status = std::system(cmd.c_str());
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, readBytes(dir / "err.txt")};
    }
    TempDir dir;
};

TEST_F(SceneLoadFault, HeadlessRunStopsWithTheErrorAndExitCodeOne) {
    const auto [code, err] = run("--headless --frames 600");
    EXPECT_EQ(code, 1) << err;
    EXPECT_NE(err.find("railblade: scene load failed: "), std::string::npos) << err;
    EXPECT_NE(err.find("no_such_key.json"), std::string::npos) << err;
}

TEST_F(SceneLoadFault, DriverAnswersTheCommandThatReachedItWithAnError) {
    Options o;
    o.headless = o.driver = true;
    o.assets = assets();
    o.store = dir / "driver.db";
    std::istringstream in("{\"cmd\":\"step\",\"frames\":30}\n{\"cmd\":\"scene\"}\n");
    std::ostringstream out;
    EXPECT_EQ(runHeadless(o, in, out), 1);
    std::istringstream lines(out.str());
    std::string step, scene;
    std::getline(lines, step);
    std::getline(lines, scene);
    const auto answer = nlohmann::json::parse(step);
    EXPECT_EQ(answer["ok"], false) << step;
    EXPECT_NE(answer.value("error", "").find("no_such_key.json"), std::string::npos) << step;
    EXPECT_EQ(nlohmann::json::parse(scene)["name"], "Start");  // the driver goes on in the scene that ran
}

// In a real window (Xvfb) the error covers the screen: the picture is the overlay's dark backdrop with
// its light text, not the empty start scene.
TEST_F(SceneLoadFault, WindowShowsTheErrorOnScreen) {
    if (std::system("command -v xvfb-run >/dev/null 2>&1 && command -v xauth >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "xvfb-run or xauth is missing (scripts/setup installs them)";
    const std::string cmd = "cd '" + dir.path().string() + "' && xvfb-run -a -f '" +
                            (dir / "xauth").string() + "' timeout 120 " + std::string(RAILBLADE_BINARY) +
                            " --assets assets --store w.db --frames 20 "
                            "--screenshot shot.png >/dev/null 2>werr.txt";
    const int status = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1) << readBytes(dir / "werr.txt");
    int w = 0, h = 0, n = 0;
    unsigned char* px = stbi_load((dir / "shot.png").c_str(), &w, &h, &n, 4);
    ASSERT_NE(px, nullptr) << readBytes(dir / "werr.txt");
    long dark = 0, light = 0;
    for (long i = 0; i < static_cast<long>(w) * h; ++i) {
        const int sum = px[i * 4] + px[i * 4 + 1] + px[i * 4 + 2];
        if (sum < 90) ++dark;
        if (sum > 600) ++light;
    }
    stbi_image_free(px);
    EXPECT_GT(dark, static_cast<long>(w) * h * 9 / 10);  // the backdrop
    EXPECT_GT(light, 500);                               // the message
}

}  // namespace
}  // namespace rb::test
