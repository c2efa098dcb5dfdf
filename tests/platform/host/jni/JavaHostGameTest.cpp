// The game itself with --host jni: our desktop activity in a Java VM inside the game's process, the bot
// or the driver playing, the activity answering from its own Java thread.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

#include "platform/store/TempDir.h"
#include "support/TestFiles.h"

namespace rb::test {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

std::size_t count(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

// The game under the driver, its stderr in a file.
class DriverGame {
  public:
    DriverGame(const fs::path& store, const fs::path& errors) {
        int in[2], out[2];
        if (pipe(in) != 0 || pipe(out) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            const int err = open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            dup2(in[0], 0);
            dup2(out[1], 1);
            dup2(err, 2);
            close(in[1]);
            close(out[0]);
            execl(RAILBLADE_BINARY, RAILBLADE_BINARY, "--driver", "--host", "jni", "--store", store.c_str(),
                  "--seed", "1", "--clock", "2026-05-01 09:00:00", static_cast<char*>(nullptr));
            _exit(91);
        }
        close(in[0]);
        close(out[1]);
        commands_ = fdopen(in[1], "w");
        answers_ = fdopen(out[0], "r");
    }
    ~DriverGame() {
        if (commands_) std::fclose(commands_);
        if (answers_) std::fclose(answers_);
        if (pid_ > 0) waitpid(pid_, nullptr, 0);
    }
    DriverGame(const DriverGame&) = delete;
    DriverGame& operator=(const DriverGame&) = delete;

    Json ask(const Json& request) {
        if (!commands_ || !answers_) return Json{{"ok", false}, {"error", "no game"}};
        std::fprintf(commands_, "%s\n", request.dump().c_str());
        std::fflush(commands_);
        std::string line;
        for (int c = std::fgetc(answers_); c != EOF && c != '\n'; c = std::fgetc(answers_))
            line.push_back(static_cast<char>(c));
        return Json::parse(line, nullptr, false);
    }
    void click(const std::string& path) {
        EXPECT_EQ(ask({{"cmd", "click"}, {"path", path}})["ok"], true) << path;
        ask({{"cmd", "step"}, {"frames", 12}});
    }
    // Steps a frame at a time, a wall-clock moment apart, until `done` holds (at most ten seconds): the
    // activity answers on its own thread, whenever it gets to it.
    template <class Done>
    bool stepUntil(Done done) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < end) {
            ask({{"cmd", "step"}});
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }
    float money() { return ask({{"cmd", "store.get"}, {"key", "Money"}})["value"].get<float>(); }

  private:
    pid_t pid_ = -1;
    FILE* commands_ = nullptr;
    FILE* answers_ = nullptr;
};

TEST(JavaHostGame, TheBotPlaysALevelThroughTheJavaActivity) {
    TempDir dir;
    const fs::path errors = dir / "stderr.txt";
    // Under ASan, LeakSanitizer's exit-time scan of this run crashes in its own tracer on the JVM's memory
    // (the game itself finished); the scan is left out for this child only.
    const char* asan = std::getenv("ASAN_OPTIONS");
    const std::string cmd = "ASAN_OPTIONS='" + std::string(asan ? asan : "") + ":detect_leaks=0' " +
                            std::string(RAILBLADE_BINARY) +
                            " --headless --autoplay --host jni --frames 3000 --seed 3" + " --store '" +
                            (dir / "store.db").string() + "' 2>'" + errors.string() + "' >/dev/null";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << readBytes(errors);
    const std::string log = readBytes(errors);
    for (const char* line :
         {"host: the Java activity through JNI\n", "ShowAD:ShowStart\nactivity: ShowStart()\n",
          "activity: ShowWinAndlose()\n", "now in Level2\n"}) {
        EXPECT_NE(log.find(line), std::string::npos) << line << " in:\n" << log;
    }
    // -Xcheck:jni reports every misuse of the interface as a WARNING.
    EXPECT_EQ(log.find("WARNING"), std::string::npos) << log;
}

TEST(JavaHostGame, AVideoWatchedInJavaPaysOnceAndTheInfoPagesAreAnswered) {
    TempDir dir;
    const fs::path errors = dir / "stderr.txt";
    std::string log;
    {
        DriverGame game(dir / "store.db", errors);
        ASSERT_EQ(game.ask({{"cmd", "step"}, {"frames", 30}})["ok"], true);
        game.click("Canvas/HomePage/Start");
        game.click("Canvas/Menu/Shop");
        const float before = game.money();
        game.click("Canvas/Rewards/Shop/Card/Reward");
        std::string lines;
        ASSERT_TRUE(game.stepUntil([&] {
            const Json answer = game.ask({{"cmd", "log"}});
            for (const Json& l : answer["lines"]) lines += l.get<std::string>() + "\n";
            return lines.find("视频回调") != std::string::npos;
        })) << readBytes(errors);
        const float paid = game.money();
        EXPECT_GT(paid, before);
        // Nothing more comes, however long the game runs on.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        game.ask({{"cmd", "step"}, {"frames", 120}});
        EXPECT_EQ(game.money(), paid);
        game.click("Canvas/Rewards/Shop/Card/Close");

        game.click("Canvas/Menu/Settings");
        const std::string label = "Canvas/SettingsMenu/Card/Info/EmailInfo";
        std::string text;
        EXPECT_TRUE(game.stepUntil([&] {
            text = game.ask({{"cmd", "find"}, {"path", label}}).value("text", "");
            return text.find('@') != std::string::npos;
        })) << text;
        EXPECT_EQ(text, "客服邮箱：support@railblade.example");
        EXPECT_EQ(game.ask({{"cmd", "quit"}})["ok"], true);
    }
    log = readBytes(errors);
    EXPECT_EQ(count(log, "activity: ShowVideo_AddReward()\n"), 1u) << log;
    EXPECT_EQ(count(log, "watched: Video_CallBack\n"), 1u) << log;
    EXPECT_EQ(count(log, "视频回调\n"), 1u) << log;
    EXPECT_NE(log.find("activity: SetEmail("), std::string::npos) << log;
    EXPECT_EQ(log.find("WARNING"), std::string::npos) << log;
}

}  // namespace
}  // namespace rb::test
