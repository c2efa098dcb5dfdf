// The game's shared library, as SDL's activity on a phone uses it: loaded, its SDL_main called.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/store/TempDir.h"

namespace rb::test {
namespace {

using SdlMain = int (*)(int, char**);

TEST(SharedGame, LoadedItsSdlMainRunsHeadlessFrames) {
    void* game = dlopen(RAILBLADE_SHARED_GAME, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(game, nullptr) << dlerror();
    auto sdlMain = reinterpret_cast<SdlMain>(dlsym(game, "SDL_main"));
    ASSERT_NE(sdlMain, nullptr) << dlerror();
    // Nothing else of the game is exported.
    EXPECT_EQ(dlsym(game, "_ZN2rb6runAppEiPPc"), nullptr);

    TempDir dir;
    const std::string store = (dir / "store.db").string();
    const std::string assets = std::string(RAILBLADE_SOURCE_DIR) + "/assets";
    std::vector<std::string> args = {"app_process", "--headless", "--frames", "5",        "--seed",
                                     "1",           "--store",    store,      "--assets", assets};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    ::testing::internal::CaptureStderr();
    const int status = sdlMain(static_cast<int>(args.size()), argv.data());
    const std::string out = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(status, 0) << out;
    EXPECT_NE(out.find("ran 5 frames"), std::string::npos) << out;
    // The first launch's values were saved to the store the arguments named.
    EXPECT_GT(std::filesystem::file_size(store), 0u);
    // Left loaded, as on a phone: its statics live until the process ends.
}

}  // namespace
}  // namespace rb::test
