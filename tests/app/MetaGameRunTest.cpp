// Ten won levels in a row through the automation driver: the bot plays each level and only clicks its
// way through the screens around it (boxes, chests, videos, sign-in, level end). After every level the
// saved "Money", "KeyCount", "skinProgress" and "OpenSkin " keys are held against what the screens showed.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "app/AutoplayBot.h"
#include "app/Driver.h"
#include "app/HostCommands.h"
#include "app/Options.h"
#include "app/Session.h"
#include "app/UiCommands.h"
#include "core/NumberText.h"
#include "support/DriverFixture.h"

namespace rb::test {
namespace {

using Json = nlohmann::json;
const std::string R = "Canvas/Rewards/";
constexpr int kSkins = 12;

class MetaGameRun : public DriverFixture {
  protected:
    void SetUp() override {
        Options o;
        o.autoplay = true;
        o.seed = 11;
        o.clock = DateTime::parse("2026-05-01 09:00:00");
        startDriver(o, DriverCommands::Game, "ten.db");
        bot.emplace(session->engine());
        driver->setBeforeFrame([this] { bot->beforeFrame(); });
    }

    Json ask(const Json& request) {
        const Json a = Json::parse(driver->handle(request.dump()));
        EXPECT_EQ(a["ok"], true) << request.dump() << " -> " << a.dump();
        return a;
    }
    Json find(const std::string& path) {
        return Json::parse(driver->handle(Json{{"cmd", "find"}, {"path", path}}.dump()));
    }
    bool shown(const std::string& path) {
        const Json a = find(path);
        return a["ok"] == true && a["activeInHierarchy"] == true;
    }
    bool activeSelf(const std::string& path) { return find(path)["active"] == true; }
    std::string text(const std::string& path) { return find(path)["text"].get<std::string>(); }
    Json stored(const std::string& key) { return ask({{"cmd", "store.get"}, {"key", key}}); }
    float money() { return stored("Money")["value"].get<float>(); }
    int keyCount() {
        return stored("KeyCount")["value"].is_null() ? 0 : stored("KeyCount")["value"].get<int>();
    }

    std::optional<AutoplayBot> bot;
};

TEST_F(MetaGameRun, TenWonLevelsByClicksWithTheSavedKeysMatchingTheScreens) {
    int won = 0, chestRooms = 0, boxesSeen = 0;
    std::string sceneToken;  // the rider's object path plus the frame its scene was first seen
    bool endChecked = false, chestSeen = false;
    float chestStartMoney = 0.0f;
    std::map<int, int> chestCoins;
    long frames = 0;
    auto checkOwnership = [&] {
        // The shop's tiles are built from the store at each scene's creation.
        for (int k = 0; k < kSkins; ++k) {
            const bool owned = stored("OpenSkin " + std::to_string(k))["exists"] == true;
            EXPECT_EQ(activeSelf(R + "Shop/Card/Tiles/Tile" + std::to_string(k) + "/Owned"), owned)
                << "skin " << k;
        }
    };
    // The sword wears the saved choice (a kept trial skin becomes it); exactly one model is shown.
    auto checkSword = [&] {
        const Json chosen = stored("ChoicedSkinID");
        const int id = chosen["exists"] == true ? chosen["value"].get<int>() : 0;
        for (int k = 0; k < kSkins; ++k)
            EXPECT_EQ(activeSelf("Rider/Cam/Sword/Skins/Skin" + std::to_string(k)), k == id) << "skin " << k;
    };
    bool keepChecked = false;
    int keeps = 0;
    auto newScene = [&] {
        if (chestSeen) {
            // What the chests showed is what was paid; leaving threw the keys away.
            float paid = 0.0f;
            for (const auto& [chest, amount] : chestCoins) paid += static_cast<float>(amount);
            EXPECT_EQ(money(), chestStartMoney + paid);
            EXPECT_EQ(keyCount(), 0);
        }
        endChecked = chestSeen = keepChecked = false;
        chestCoins.clear();
        ask({{"cmd", "step"}, {"frames", 1}});  // the new scene's first frame: the sword puts its skin on
        checkOwnership();
        checkSword();
    };
    int lastGameCount = -1, lastSlot = -1;
    while (won < 10 && frames < 150000) {
        ask({{"cmd", "step"}, {"frames", 5}});
        frames += 5;
        const int slot =
            ask({{"cmd", "static"}, {"name", "LevelProgress.currentLevelProgress"}})["value"].get<int>();
        const int games = ask({{"cmd", "static"}, {"name", "LevelProgress.gameCount"}})["value"].get<int>();
        if (slot != lastSlot || games != lastGameCount) {
            if (lastSlot >= 0) newScene();
            lastSlot = slot;
            lastGameCount = games;
        }
        if (shown(R + "NineBox")) {
            boxesSeen = 1;
            EXPECT_LE(keyCount(), 2);
        }
        if (shown(R + "EndLevel/Card") && !endChecked) {
            endChecked = true;
            ask({{"cmd", "step"}, {"frames", 1}});  // the balance label writes itself on its first frame
            ++won;
            EXPECT_LE(keyCount(), 2) << "three keys take the chest room, not the level end";
            // The balance label is the saved balance.
            EXPECT_EQ(text(R + "EndLevel/Balance/Amount"), numberText(money()));
            const Json progress = stored("skinProgress");
            if (shown(R + "EndLevel/Card/Progress")) {
                const std::string label = text(R + "EndLevel/Card/Progress/Percent");
                EXPECT_EQ(label, numberText(progress["value"].get<float>()) + "%");
            } else if (shown(R + "EndLevel/Card/NewSkin")) {
                EXPECT_EQ(progress["value"].get<float>(), 0.0f);  // the full bar starts again
                EXPECT_EQ(text(R + "EndLevel/Card/Progress/Percent"), "100%");
            }
        }
        if (shown(R + "EndLevel/Card/Keep") && !keepChecked) {
            // The keep offer shows this run's (or a lost run's) trial skin, which is not owned yet.
            keepChecked = true;
            ++keeps;
            const int trial = ask({{"cmd", "static"}, {"name", "SwordSkins.keepId"}})["value"].get<int>();
            EXPECT_EQ(stored("OpenSkin " + std::to_string(trial))["exists"], false);
            for (int k = 1; k < kSkins; ++k)
                EXPECT_EQ(activeSelf(R + "EndLevel/Card/Keep/Icons/Skin" + std::to_string(k)), k == trial)
                    << k;
        }
        if (shown(R + "ChestRoom/Card")) {
            if (!chestSeen) {
                chestSeen = true;
                ++won;
                ++chestRooms;
                chestStartMoney = money();
            }
            int filled = 0;
            for (int s = 0; s < 3; ++s)
                filled += shown(R + "ChestRoom/Card/Keys/Slots/F" + std::to_string(s)) ? 1 : 0;
            EXPECT_EQ(filled, std::min(keyCount(), 3));
            for (int c = 0; c < 9; ++c) {
                const std::string coins = R + "ChestRoom/Card/Grid/Chest" + std::to_string(c) + "/Coins";
                if (!chestCoins.count(c) && shown(coins)) chestCoins[c] = std::stoi(text(coins + "/Amount"));
            }
        }
    }
    EXPECT_EQ(won, 10) << "after " << frames << " frames";
    EXPECT_GE(chestRooms, 1) << "the keys of levels 1, 4 and 8 open the chest room";
    EXPECT_EQ(boxesSeen, 1);
    EXPECT_GE(keeps, 1) << "the skin tokens of levels 3 and 9 lead to a keep offer";
    // The sign-in paid its first day on the launch's second level scene.
    EXPECT_EQ(stored("SignNum")["value"], 1);
    EXPECT_EQ(stored("LastDay")["value"].get<std::string>().substr(0, 10), "2026-05-01");
}

}  // namespace
}  // namespace rb::test
