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
};

// Level 1 through the driver, with the three switches as saved: the bot plays it (and wins), or the
// pointer stays still after the start and the first swordsman kills the rider.
Feel play(bool autoplay, int sound, int music, int vibro) {
    Options o;
    o.headless = o.driver = true;
    o.autoplay = autoplay;
    o.seed = 4;
    const auto dir = std::filesystem::temp_directory_path() / ("railblade-feel-" + std::to_string(::getpid()));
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
    script << "{\"cmd\":\"step\",\"frames\":2400}\n{\"cmd\":\"events\"}\n{\"cmd\":\"sounds\"}\n"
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
        SCOPED_TRACE(::testing::Message() << "sound " << c.sound << " music " << c.music << " vibro " << c.vibro);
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

}  // namespace
}  // namespace rb::test
