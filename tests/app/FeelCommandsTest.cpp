#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/HeadlessRunner.h"
#include "app/Options.h"

namespace rb::test {
namespace {

using Json = nlohmann::json;

struct Feel {
    std::vector<std::string> events, clips, loops;
    std::vector<int> vibrations;  // milliseconds
    std::vector<Json> found;      // the answers to "find", in order
};

// Level 1 through the driver, with the three switches as saved: the bot plays it (and wins), or the
// pointer stays still after the start and the first swordsman kills the rider.
Feel play(bool autoplay, int sound, int music, int vibro, const std::string& during = "") {
    Options o;
    o.headless = o.driver = true;
    o.autoplay = autoplay;
    o.seed = 4;
    const auto dir =
        std::filesystem::temp_directory_path() / ("railblade-feel-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    o.store = dir / ("feel-" + std::to_string(autoplay) + std::to_string(sound) + std::to_string(music) +
                     std::to_string(vibro) + ".db");
    std::filesystem::remove(o.store);
    std::ostringstream script;
    for (const auto& [key, value] : {std::pair{"sound", sound}, {"music", music}, {"vibro", vibro}})
        script << R"({"cmd":"store.set","key":")" << key << R"(","type":"int","value":)" << value << "}\n";
    script << "{\"cmd\":\"step\"}\n{\"cmd\":\"load\",\"index\":1}\n{\"cmd\":\"step\"}\n";
    if (!autoplay) {
        script << "{\"cmd\":\"click\",\"path\":\"Canvas/HomePage/Start\"}\n";
        script << "{\"cmd\":\"click\",\"path\":\"Canvas/StartArea\"}\n";
    }
    script << during
           << "{\"cmd\":\"step\",\"frames\":2400}\n{\"cmd\":\"events\"}\n{\"cmd\":\"sounds\"}\n"
              "{\"cmd\":\"haptics\"}\n{\"cmd\":\"quit\"}\n";
    std::istringstream in(script.str());
    std::ostringstream out;
    EXPECT_EQ(runHeadless(o, in, out), 0);
    Feel f;
    std::istringstream lines(out.str());
    for (std::string line; std::getline(lines, line);) {
        const Json a = Json::parse(line);
        EXPECT_EQ(a["ok"], true) << a.dump();
        for (const auto& ev : a.value("events", Json::array())) f.events.push_back(ev["name"]);
        for (const auto& s : a.value("sounds", Json::array()))
            (s["loop"].get<bool>() ? f.loops : f.clips).push_back(s["clip"]);
        for (const auto& v : a.value("haptics", Json::array())) f.vibrations.push_back(v["milliseconds"]);
        if (a.contains("activeInHierarchy")) f.found.push_back(a);
    }
    std::filesystem::remove_all(dir);
    return f;
}

std::size_t countOf(const std::vector<std::string>& names, const std::string& name) {
    return static_cast<std::size_t>(std::count(names.begin(), names.end(), name));
}

TEST(FeelCommands, AWonRunSoundsEveryActionAndVibratesOnEveryKill) {
    Feel f = play(true, 1, 1, 1);
    const auto finish = std::find(f.events.begin(), f.events.end(), "CameraMovement.onReachedFinish");
    ASSERT_NE(finish, f.events.end());
    // The world's loop; it stops under each reward video the bot watches after the finish and starts again.
    ASSERT_FALSE(f.loops.empty());
    EXPECT_EQ(countOf(f.loops, "music_meadow"), f.loops.size());
    for (const char* clip : {"ui_tap", "sword_hit", "key_pickup", "level_end"})
        EXPECT_GE(countOf(f.clips, clip), 1u) << clip;
    EXPECT_GE(countOf(f.clips, "swing_light") + countOf(f.clips, "swing_heavy"), 1u);
    EXPECT_EQ(countOf(f.clips, "death"), 0u);
    const auto kills = countOf(f.events, "Enemy.onDeath");
    EXPECT_GE(kills, 1u);
    EXPECT_EQ(f.vibrations, std::vector<int>(kills, 35));
}

// The death: its sound and its long vibration, each under its own switch; the music under its own.
TEST(FeelCommands, EachSwitchGovernsItsOwnOutputAtTheDeath) {
    struct Case {
        int sound, music, vibro;
    };
    for (const Case& c : {Case{1, 1, 1}, Case{0, 1, 1}, Case{1, 0, 1}, Case{1, 1, 0}}) {
        SCOPED_TRACE(::testing::Message()
                     << "sound " << c.sound << " music " << c.music << " vibro " << c.vibro);
        Feel f = play(false, c.sound, c.music, c.vibro);
        ASSERT_GE(countOf(f.events, "CameraMovement.onDeath"), 1u);
        EXPECT_EQ(countOf(f.clips, "death"), c.sound ? 1u : 0u);
        if (!c.sound) {
            EXPECT_TRUE(f.clips.empty());
        }
        EXPECT_EQ(f.loops.size(), c.music ? 1u : 0u);
        EXPECT_EQ(std::count(f.vibrations.begin(), f.vibrations.end(), 300), c.vibro ? 1 : 0);
        if (!c.vibro) {
            EXPECT_TRUE(f.vibrations.empty());
        }
    }
}

// Level 1 teaches the swing until the first one; the failure card says how far the run got, in the
// game's words.
TEST(FeelCommands, TheSwipeHintAndHowFarTheRunGot) {
    const std::string find = R"({"cmd":"find","path":"Canvas/SwipeHint"})"
                             "\n";
    const std::string card = R"({"cmd":"find","path":"Canvas/Failed/Card/RunProgress"})"
                             "\n";
    // Still pointer: the hint stays up until the death, which flashes; the card then shows the share.
    std::string during = R"({"cmd":"step","frames":60})"
                         "\n" +
                         find;
    during += R"({"cmd":"step","frames":900,"dt":0.0166667})"
              "\n";
    Feel still = play(false, 1, 1, 1, during + find + card);
    ASSERT_EQ(still.found.size(), 3u);
    EXPECT_TRUE(still.found[0]["activeInHierarchy"]) << still.found[0].dump();
    EXPECT_FALSE(still.found[1]["activeInHierarchy"]) << "gone with the run";
    const std::string text = still.found[2].value("text", "");
    ASSERT_EQ(text.rfind("本关进度 ", 0), 0u) << still.found[2].dump();
    const int share = std::stoi(text.substr(std::string("本关进度 ").size()));
    EXPECT_GT(share, 0);
    EXPECT_LT(share, 100);
    // The bot swings at once: the hint goes with its first swing.
    Feel bot = play(true, 1, 1, 1,
                    R"({"cmd":"step","frames":240})"
                    "\n" +
                        find);
    ASSERT_EQ(bot.found.size(), 1u);
    EXPECT_FALSE(bot.found[0]["activeInHierarchy"]);
}

}  // namespace
}  // namespace rb::test
