// Many levels in one process, as a long session of play: the bot plays each level until it wins or dies,
// then the level sequence advances. After every level the saved game is sound and the log holds no line
// reporting a fault; resident memory stays flat after a warm-up. 5 levels by default, 1,000 with
// RAILBLADE_LONG_TESTS=1 (RAILBLADE_SOAK_LEVELS sets another count).
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include "app/AutoplayBot.h"
#include "app/Driver.h"
#include "app/HostCommands.h"
#include "app/Session.h"
#include "app/UiCommands.h"
#include "platform/store/TempDir.h"
#include "support/SaveInvariants.h"
#include "support/TestFiles.h"

namespace rb::test {
namespace {

using Json = nlohmann::json;

std::size_t residentBytes() {
    std::ifstream statm("/proc/self/statm");
    std::size_t pages = 0;
    std::size_t resident = 0;
    statm >> pages >> resident;
    return resident * static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
}

// A line of ours that reports something wrong.
bool reportsAFault(const std::string& line) {
    for (const char* word : {"store:", "damaged", "error", "cannot", "could not", "failed", "missing"}) {
        if (line.find(word) != std::string::npos) return true;
    }
    return false;
}

int soakLevels() {
    if (const char* n = std::getenv("RAILBLADE_SOAK_LEVELS")) return std::atoi(n);
    return longTestsEnabled() ? 1000 : 5;
}

TEST(Soak, LevelAfterLevelTheSaveStaysSoundAndMemoryFlat) {
    const int levels = soakLevels();
    TempDir dir;
    Options o;
    o.headless = o.driver = o.autoplay = true;
    o.seed = 11;
    o.store = dir / "store.db";
    Session session(o);
    session.engine().log().setEcho(Log::Echo::Silent);
    ASSERT_EQ(session.start(), std::nullopt);
    Driver driver(session);
    addUiCommands(driver, session);
    addHostCommands(driver, session);
    // A fresh bot for every level, as the bot is made for one run.
    std::optional<AutoplayBot> bot;
    driver.setBeforeFrame([&bot] { bot->beforeFrame(); });
    auto ask = [&driver](const std::string& line) { return Json::parse(driver.handle(line)); };

    const int warmUp = std::min(50, levels / 5);
    std::size_t warmRss = 0;
    std::size_t peakRss = 0;
    int won = 0;
    for (int level = 0; level < levels; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        if (level == warmUp) warmRss = residentBytes();
        bot.emplace(session.engine());
        bool over = false;
        for (int frames = 0; frames < 4800 && !over; frames += 60) {
            const Json step = ask(R"({"cmd":"step","frames":60})");
            ASSERT_EQ(step["ok"], true) << step.dump();
            const Json events = ask(R"({"cmd":"events"})");
            for (const Json& ev : events["events"]) {
                const std::string name = ev["name"].get<std::string>();
                if (name == "CameraMovement.onReachedFinish") ++won;
                over = over || name == "CameraMovement.onReachedFinish" || name == "CameraMovement.onDeath";
            }
        }
        ASSERT_EQ(ask(R"({"cmd":"call","target":"LevelProgress.singleton","method":"GoToNextLevel"})")["ok"],
                  true);
        ask(R"({"cmd":"step"})");  // the load happens after the frame
        for (const std::string& fault : saveFaults(session.engine().store())) ADD_FAILURE() << fault;
        const Json log = ask(R"({"cmd":"log"})");
        for (const Json& line : log["lines"]) {
            EXPECT_FALSE(reportsAFault(line.get<std::string>())) << line;
        }
        if (level >= warmUp) peakRss = std::max(peakRss, residentBytes());
        if (HasFailure()) return;
    }
    EXPECT_EQ(session.engine().store().getInt("Level"), 1 + levels);
    EXPECT_GT(won, 0) << "the bot won no level: the soak played nothing";
    std::printf("soak: %d levels, %d won\n", levels, won);
    if (levels >= 100) {
        const double growth = static_cast<double>(peakRss) / static_cast<double>(warmRss) - 1.0;
        RecordProperty("rss_growth_percent", std::to_string(growth * 100.0));
        std::printf("soak: resident %.1f MB after warm-up, peak %.1f MB (%+.2f %%)\n",
                    static_cast<double>(warmRss) / 1e6, static_cast<double>(peakRss) / 1e6, growth * 100.0);
        EXPECT_LT(growth, 0.05);
    }
}

}  // namespace
}  // namespace rb::test
