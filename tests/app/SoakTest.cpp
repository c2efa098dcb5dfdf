// Many levels in one process, as a long session of play through the whole game: the bot plays each level
// and clicks its way through the screens around it (level end, nine boxes, chest room, videos, skins), and
// by turns the soak also opens the shop, the settings and the sign-in from the menu, lets a run be lost
// (retried, or skipped by a video) and leaves one for the menu. After every level the saved game is sound
// and the log holds no line reporting a fault; resident memory and the live heap stay flat after a
// warm-up. 5 levels by default, 1,000 with RAILBLADE_LONG_TESTS=1 (RAILBLADE_SOAK_LEVELS sets another
// count, RAILBLADE_SOAK_SEED another seed than 11).
#include <gtest/gtest.h>

#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <optional>
#include <string>

#include "app/AutoplayBot.h"
#include "app/Driver.h"
#include "app/HostCommands.h"
#include "app/MetaGameBot.h"
#include "app/Session.h"
#include "app/UiCommands.h"
#include "platform/store/TempDir.h"
#include "run/CameraMovement.h"
#include "run/StartTutor.h"
#include "support/SaveInvariants.h"
#include "support/TestFiles.h"

namespace rb::test {
namespace {

using Json = nlohmann::json;

struct Memory {
    std::size_t resident = 0;  // bytes the process holds in RAM
    std::size_t heap = 0;      // bytes malloc has handed out and not had back

    void raise(const Memory& m) {
        resident = std::max(resident, m.resident);
        heap = std::max(heap, m.heap);
    }
};

Memory measure() {
    Memory m;
    std::ifstream statm("/proc/self/statm");
    std::size_t pages = 0;
    statm >> pages >> m.resident;
    m.resident *= static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    const struct mallinfo2 info = mallinfo2();
    m.heap = info.uordblks + info.hblkhd;
    return m;
}

double growth(std::size_t from, std::size_t to) {
    return static_cast<double>(to) / static_cast<double>(from) - 1.0;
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

// What the soak does with a level besides letting the bot play it, by turns.
enum class Turn { Play, Shop, Settings, SignIn, LoseAndRetry, LoseAndSkip, Leave };
constexpr std::array<Turn, 8> kTurns{Turn::Play,         Turn::Shop,   Turn::Play,  Turn::Settings,
                                     Turn::LoseAndRetry, Turn::SignIn, Turn::Leave, Turn::LoseAndSkip};

// The screens the soak looks for; each must have been seen by the end of the warm-up.
const std::array<std::string, 11> kScreens{
    "Canvas/Menu",
    "Canvas/Menu/SkinTry",
    "Canvas/Failed/Card",
    "Canvas/SettingsMenu/Card",
    "Canvas/Rewards/EndLevel/Card",
    "Canvas/Rewards/EndLevel/Card/Keep",
    "Canvas/Rewards/EndLevel/Card/NewSkin",
    "Canvas/Rewards/NineBox/Card",
    "Canvas/Rewards/ChestRoom/Card",
    "Canvas/Rewards/Sign/Card",
    "Canvas/Rewards/Shop/Card",
};

class Soak : public ::testing::Test {
  protected:
    enum class Hands { Bot, ScreensOnly, Off };

    void SetUp() override {
        Options o;
        o.headless = o.driver = o.autoplay = true;
        const char* seed = std::getenv("RAILBLADE_SOAK_SEED");
        o.seed = seed ? std::strtoull(seed, nullptr, 10) : 11;
        o.clock = DateTime::parse("2026-05-01 09:00:00");
        o.store = dir_ / "store.db";
        session_.emplace(o);
        engine().log().setEcho(Log::Echo::Silent);
        ASSERT_EQ(session_->start(), std::nullopt);
        driver_.emplace(*session_);
        addUiCommands(*driver_, *session_);
        addHostCommands(*driver_, *session_);
        bot_.emplace(engine());
        bot_->setStartDelay(20);  // a new scene is found within a step of 10 frames, before the run starts
        screens_.emplace(engine());
        driver_->setBeforeFrame([this] {
            if (hands_ == Hands::Bot) bot_->beforeFrame();
            if (hands_ == Hands::ScreensOnly) screens_->beforeFrame();
        });
    }

    Engine& engine() { return session_->engine(); }
    Json ask(const Json& request) { return Json::parse(driver_->handle(request.dump())); }
    void step(int frames) {
        const Json a = ask({{"cmd", "step"}, {"frames", frames}});
        ASSERT_EQ(a["ok"], true) << a.dump();
        const Json events = ask({{"cmd", "events"}});
        for (const Json& ev : events["events"]) {
            const std::string name = ev["name"].get<std::string>();
            won_ += name == "CameraMovement.onReachedFinish" ? 1 : 0;
            deaths_ += name == "CameraMovement.onDeath" ? 1 : 0;
        }
        frames_ += frames;
    }
    bool shown(const std::string& path) {
        const Json a = ask({{"cmd", "find"}, {"path", path}});
        return a["ok"] == true && a["activeInHierarchy"] == true;
    }
    // A click as the driver gives it, then frames for its panel to open or its video to end.
    void click(const std::string& path, int settle) {
        const Json a = ask({{"cmd", "click"}, {"path", path}});
        ASSERT_EQ(a["ok"], true) << path << ": " << a.dump();
        step(settle);
        lookAround(level_);
    }
    // The same, for a button that may be switched off (an unlock the balance does not cover).
    void clickIfUsable(const std::string& path, int settle) {
        const Json a = ask({{"cmd", "find"}, {"path", path}});
        if (a["activeInHierarchy"] == true && a.value("interactable", true)) click(path, settle);
    }
    void lookAround(int level) {
        for (const std::string& s : kScreens) {
            if (!firstSeen_.contains(s) && shown(s)) firstSeen_[s] = level;
        }
        const std::string scene = engine().activeSceneName();
        if (!firstSeen_.contains(scene)) firstSeen_[scene] = level;
    }
    bool newScene() {
        CameraMovement* rider = engine().findFirst<CameraMovement>();
        if (!rider || rider == rider_.get()) return false;
        rider_ = rider;
        return true;
    }

    // The menu's visits, with the bot's hands off, before the run starts.
    void visit(Turn turn) {
        // The scene's first-frame calls set its screens up; the launch's first sign-in panel comes up by
        // itself, and the bot's screen play closes it.
        step(2);
        hands_ = Hands::ScreensOnly;
        for (int i = 0; i < 100 && shown("Canvas/Rewards/Sign/Card"); ++i) step(10);
        hands_ = Hands::Off;
        const std::string shop = "Canvas/Rewards/Shop/Card/";
        switch (turn) {
            case Turn::Shop:
                click("Canvas/Menu/Shop", 12);
                click(shop + "Tiles/Tile" + std::to_string(visits_ % 12), 4);
                clickIfUsable(shop + "Unlock", 12);
                click(shop + "Reward", 45);  // a video pays coins
                click(shop + "Close", 12);
                break;
            case Turn::Settings:
                click("Canvas/Menu/Settings", 12);
                for (const char* t : {"Sound", "Music", "Vibro"})
                    click(std::string("Canvas/SettingsMenu/Card/") + t + "/Toggle", 2);
                click("Canvas/SettingsMenu/Card/Close", 12);
                break;
            case Turn::SignIn:
                // A new day: the calendar has a claim, which the bot's screen play takes.
                engine().clock().set(engine().clock().now().addDays(1));
                click("Canvas/Menu/Sign", 12);
                break;
            case Turn::Play:
            case Turn::LoseAndRetry:
            case Turn::LoseAndSkip:
            case Turn::Leave:
                break;
        }
        ++visits_;
    }

    // Plays the level scene in place until another one is; false when it never ends.
    bool play(Turn turn) {
        bool started = false;
        const int skipsBefore = skipped_;
        for (long end = frames_ + 30000; frames_ < end;) {
            step(10);
            if (newScene()) return true;
            const bool running = !engine().findFirst<StartTutor>() && engine().timeScale() > 0.0f;
            if (running && !started) {
                started = true;
                // An idle rider: the enemies win.
                if (turn == Turn::LoseAndRetry) hands_ = Hands::ScreensOnly;
                if (turn == Turn::LoseAndSkip) hands_ = Hands::Off;
            }
            if (turn == Turn::Leave && started && hands_ == Hands::Bot) {
                step(60);
                if (newScene()) return true;
                if (shown("Canvas/InGame/Panel/Back")) {
                    hands_ = Hands::Off;
                    click("Canvas/InGame/Panel/Back", 2);
                    ++left_;
                }
            }
            if (turn == Turn::LoseAndSkip && skipped_ == skipsBefore && shown("Canvas/Failed/Card/Skip")) {
                click("Canvas/Failed/Card/Skip", 2);  // the video's end moves on to the next level
                ++skipped_;
            }
            lookAround(level_);
        }
        return false;
    }

    TempDir dir_;
    std::optional<Session> session_;
    std::optional<Driver> driver_;
    std::optional<AutoplayBot> bot_;
    std::optional<MetaGameBot> screens_;
    Hands hands_ = Hands::Bot;
    Ref<CameraMovement> rider_;
    int level_ = 0;
    int won_ = 0, deaths_ = 0, skipped_ = 0, left_ = 0, visits_ = 0;
    long frames_ = 0;
    std::map<std::string, int> firstSeen_;  // screen or scene name -> the level it was first seen in
};

TEST_F(Soak, LevelAfterLevelThroughTheScreensTheSaveStaysSoundAndMemoryFlat) {
    const int levels = soakLevels();
    // The warm-up holds about three passes over the 40 levels and every screen (checked below: all are
    // seen by level 51), the first wrap of the level line among them. Memory is judged in runs that have
    // as many levels again after it.
    constexpr int warmUp = 150;
    constexpr int warmWindow = 50;  // the warm-up's last levels, whose high-water mark counts
    const bool judgeMemory = levels >= 2 * warmUp;
    Memory warm, peak;
    step(1);  // the start scene's level load
    ASSERT_TRUE(newScene());
    for (level_ = 0; level_ < levels; ++level_) {
        SCOPED_TRACE("level " + std::to_string(level_) + " (" + engine().activeSceneName() + ")");
        const Turn turn = kTurns[static_cast<std::size_t>(level_) % kTurns.size()];
        lookAround(level_);
        visit(turn);
        if (HasFatalFailure()) return;
        hands_ = Hands::Bot;
        ASSERT_TRUE(play(turn)) << "the level never ended";
        for (const std::string& fault : saveFaults(engine().store())) ADD_FAILURE() << fault;
        const Json log = ask({{"cmd", "log"}});
        for (const Json& line : log["lines"]) EXPECT_FALSE(reportsAFault(line.get<std::string>())) << line;
        // Both figures are high-water marks of the samples taken at level ends: the heap at a level's end
        // swings by a few per cent with what happens to be alive (debris, a slice in flight), so one sample
        // held against a peak would measure that swing rather than growth.
        const Memory now = measure();
        if (level_ + 1 > warmUp - warmWindow && level_ + 1 <= warmUp) warm.raise(now);
        if (level_ + 1 > warmUp) peak.raise(now);
        if (judgeMemory && (level_ + 1) % 100 == 0)
            std::printf("soak: level %d: resident %.2f MB, live heap %.2f MB\n", level_ + 1,
                        static_cast<double>(now.resident) / 1e6, static_cast<double>(now.heap) / 1e6);
        if (HasFailure()) return;
    }
    int skins = 0;
    for (int k = 0; k < 12; ++k) skins += engine().store().hasKey("OpenSkin " + std::to_string(k)) ? 1 : 0;
    const Memory end = measure();
    std::printf(
        "soak: %d levels in %ld frames: %d won, %d lost (%d skipped by video), %d left; %d skins owned\n",
        levels, frames_, won_, deaths_, skipped_, left_, skins);
    EXPECT_EQ(engine().store().getInt("Level"), 1 + won_ + skipped_);
    EXPECT_GT(won_, 0) << "the bot won no level: the soak played nothing";
    if (!judgeMemory) return;

    int lastFirst = 0;
    for (const std::string& s : kScreens) EXPECT_TRUE(firstSeen_.contains(s)) << s << " was never seen";
    for (int l = 1; l <= 40; ++l) {
        EXPECT_TRUE(firstSeen_.contains("Level" + std::to_string(l))) << "Level" << l << " was never played";
    }
    for (const auto& [what, level] : firstSeen_) lastFirst = std::max(lastFirst, level);
    EXPECT_GE(deaths_, levels / 16) << "the idle runs were not lost";
    std::printf("soak: everything seen once by level %d; warm-up %d levels\n", lastFirst, warmUp);
    EXPECT_LT(lastFirst, warmUp) << "the warm-up ends before every level and screen was seen once";
    const double residentGrowth = growth(warm.resident, peak.resident);
    const double heapGrowth = growth(warm.heap, peak.heap);
    RecordProperty("rss_growth_percent", std::to_string(residentGrowth * 100.0));
    RecordProperty("heap_growth_percent", std::to_string(heapGrowth * 100.0));
    std::printf(
        "soak: resident %.2f MB at most in the warm-up's last %d levels, peak after it %.2f MB (%+.2f %%), "
        "end %.2f MB\n",
        static_cast<double>(warm.resident) / 1e6, warmWindow, static_cast<double>(peak.resident) / 1e6,
        residentGrowth * 100.0, static_cast<double>(end.resident) / 1e6);
    std::printf(
        "soak: live heap %.2f MB at most in the warm-up's last %d levels, peak after it %.2f MB (%+.2f %%), "
        "end %.2f MB\n",
        static_cast<double>(warm.heap) / 1e6, warmWindow, static_cast<double>(peak.heap) / 1e6,
        heapGrowth * 100.0, static_cast<double>(end.heap) / 1e6);
    EXPECT_LT(residentGrowth, 0.05);
    EXPECT_LT(heapGrowth, 0.05);
}

}  // namespace
}  // namespace rb::test
