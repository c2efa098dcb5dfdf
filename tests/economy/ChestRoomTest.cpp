/*
 * Tests the room of ten chests that opens after a finish with three keys. The cases build a scene
 * as JSON text with one KeyUI and ten KeyBox chests, finish the level, let the show delay pass and
 * click chests directly. Opening a chest takes a key and reveals coins or the one skin chosen as
 * top prize, and a watched video refills the keys. What a chest gave is read from the objects that
 * are active, so the checks do not depend on which chest the seed picks.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/LevelProgress.h"
#include "economy/KeyBox.h"
#include "economy/KeyUI.h"
#include "economy/Wallet.h"
#include "platform/ui/Text.h"
#include "support/RewardScenes.h"
#include "support/SceneText.h"

namespace rb::test {
namespace {

constexpr int kChests = 10;
constexpr int kSkins = 12;

// Builds quoted names for a JSON array: prefix Room/K with n 6 gives "Room/K0" up to "Room/K5",
// separated by commas.
std::string list(const std::string& prefix, int n, int from = 0) {
    std::string s;
    for (int i = from; i < n; ++i)
        s += std::string(i > from ? ", " : "") + "\"" + prefix + std::to_string(i) + "\"";
    return s;
}

std::string children(const std::string& prefix, int n) {
    std::string s;
    for (int i = 0; i < n; ++i)
        s += std::string(i ? ", " : "") + R"({"name": ")" + prefix + std::to_string(i) + "\"}";
    return s;
}

// KeyUI sits on Chests, outside Room, so it can run while Room is still inactive. K0 to K2 are the
// pictures of held keys and K3 to K5 the empty ones. KeyUI and the fixture's helpers find objects
// by paths such as Room/C3/Coins, so a renamed object needs its paths changed in both places.
std::string chestRoomScene() {
    std::string chests;
    for (int c = 0; c < kChests; ++c) {
        chests += R"(, {"name": "C)" + std::to_string(c) +
                  R"(", "components": [{"type": "KeyBox"}], "children": [
            {"name": "Lock"},
            {"name": "Coins", "children": [{"name": "A"}, {"name": "B"}, {"name": "Amount", "components": [{"type": "Text"}]}]},
            {"name": "Skin", "children": [{"name": "Frame"}, )" +
                  children("S", kSkins) + "]}]}";
    }
    return R"({"name": "t", "objects": [)" + walletObject() + ", " + riderObjects() + R"(,
      {"name": "Room", "active": false, "children": [)" +
           children("P", kSkins) + ", " + children("K", 6) + R"(, {"name": "MoreKeys"}, {"name": "Tag"})" +
           chests + R"(]},
      {"name": "Chests", "components": [{"type": "KeyUI", "_showDelay": 0.5, "_panel": "Room",
          "_topPrizeIcons": [)" +
           list("Room/P", kSkins) + R"(], "_currentKeysIcons": [)" + list("Room/K", 6) + R"(],
          "_rewardButton": "Room/MoreKeys", "_topPrizeTag": "Room/Tag"}]}]})";
}

class ChestRoomTest : public ::testing::Test {
  protected:
    // ownedUpTo is inclusive: 0 means that only skin 0 is owned, and 11 means all twelve. The
    // store is filled while the engine is made, before the chest scene is added, and the step then
    // gives the added components their first frame.
    void make(int keyCount, int ownedUpTo = 0, std::uint64_t seed = 1) {
        engine.reset();  // one engine at a time
        engine = levelEngine(
            [&](ValueStore& s) {
                s.setInt("KeyCount", keyCount);
                for (int i = 0; i <= ownedUpTo; ++i) s.setInt("OpenSkin " + std::to_string(i), 1);
            },
            seed);
        ASSERT_TRUE(addSceneText(*engine, chestRoomScene()));
        engine->step(1.0f / 60);
    }
    // Needs make(3), since the room stays shut with two keys. At 60 frames a second the 0.5 delay
    // takes 30 frames, and one more gets past it.
    void openRoom() {
        finish(*engine);
        stepFrames(*engine, 31);
        ASSERT_TRUE(active(*engine, "Room"));
    }
    void click(int c) {
        engine->find("Room/C" + std::to_string(c))->getComponent<KeyBox>()->OnPointerClick({});
    }
    bool isOpen(int c) {
        return engine->find("Room/C" + std::to_string(c))->getComponent<KeyBox>()->isOpen();
    }
    int keys() { return engine->store().getInt("KeyCount"); }
    // Each key has a full picture and, three places on, an empty one, and exactly one of the pair
    // must be shown. With two keys held the result is 2.
    int filledKeys() {
        int n = 0;
        for (int k = 0; k < 3; ++k) {
            const bool full = active(*engine, "Room/K" + std::to_string(k));
            EXPECT_NE(full, active(*engine, "Room/K" + std::to_string(k + 3)));
            n += full ? 1 : 0;
        }
        return n;
    }
    // Skin ids whose prize picture is shown.
    std::vector<int> prizeIcons() {
        std::vector<int> shown;
        for (int i = 0; i < kSkins; ++i) {
            if (active(*engine, "Room/P" + std::to_string(i))) shown.push_back(i);
        }
        return shown;
    }
    bool holdsSkin(int c) { return active(*engine, "Room/C" + std::to_string(c) + "/Skin"); }
    bool holdsCoins(int c) { return active(*engine, "Room/C" + std::to_string(c) + "/Coins"); }
    std::unique_ptr<Engine> engine;
};

TEST_F(ChestRoomTest, OnlyThreeKeysAtTheFinishOpenTheRoom) {
    make(2);
    finish(*engine);
    stepFrames(*engine, 120);
    EXPECT_FALSE(active(*engine, "Room"));

    make(3);
    finish(*engine);
    stepFrames(*engine, 25);
    EXPECT_FALSE(active(*engine, "Room"));
    stepFrames(*engine, 6);
    EXPECT_TRUE(active(*engine, "Room"));
    EXPECT_EQ(filledKeys(), 3);
    const int prize = KeyUI::singleton->topPrizeSkinId();
    // Skin 0 cannot be the prize, because make() marks it as owned; topPrizeSkinId also gives 0
    // when no skin is left to win.
    EXPECT_GE(prize, 1);
    EXPECT_EQ(prizeIcons(), std::vector<int>{prize});
}

TEST_F(ChestRoomTest, EachChestSpendsAKeyAndPaysCoinsOrTheTopPrize) {
    make(3);
    openRoom();
    for (int c = 0; c < 3; ++c) {
        click(c);
        EXPECT_TRUE(isOpen(c));
        EXPECT_FALSE(active(*engine, "Room/C" + std::to_string(c) + "/Lock"));
        EXPECT_NE(holdsSkin(c), holdsCoins(c)) << c;
        EXPECT_EQ(keys(), 2 - c);
        EXPECT_EQ(filledKeys(), 2 - c);
    }
    // Which chests pay coins depends on the draw, so the expected sum is built from the amounts
    // shown, leaving out a chest that holds the skin.
    float coins = 0;
    for (int c = 0; c < 3; ++c) {
        if (!holdsCoins(c)) continue;
        const int amount = std::stoi(
            engine->find("Room/C" + std::to_string(c) + "/Coins/Amount")->getComponent<Text>()->text());
        EXPECT_TRUE(amount == 25 || amount == 50 || amount == 75 || amount == 100) << amount;
        EXPECT_TRUE(engine->log().contains("add " + std::to_string(amount) + " coins"));
        coins += static_cast<float>(amount);
    }
    EXPECT_EQ(Wallet::singleton->count(), coins);

    click(3);  // no key left: nothing happens
    EXPECT_FALSE(isOpen(3));
    EXPECT_EQ(keys(), 0);
    click(0);  // an open chest: nothing either
    EXPECT_EQ(keys(), 0);
}

TEST_F(ChestRoomTest, TheAddKeysVideoRefillsToThreeAndTheButtonGoesAtTheNinthChest) {
    make(3);
    openRoom();
    click(0);
    EXPECT_EQ(keys(), 2);
    KeyUI::singleton->AddKeys();
    EXPECT_EQ(ADManager::CurrentAD(), ADName::ShowVideo_AddKeys);
    EXPECT_EQ(keys(), 2);  // nothing until the video is watched
    completeVideo(*engine);
    EXPECT_EQ(keys(), 3);
    EXPECT_EQ(filledKeys(), 3);
    EXPECT_TRUE(isOpen(0));  // opened chests stay open
    // Brings the keys down to 2, so that a second refill would show up as 3.
    click(1);
    completeVideo(*engine);  // a repeated completion message of the same video refills nothing
    EXPECT_EQ(keys(), 2);

    // Two chests are open and two keys are left. Chests 2 and 3 use those, then two refills of
    // three cover chests 4 to 9, so the loop ends with no key.
    int opened = 2;
    while (opened < kChests) {
        if (keys() == 0) {
            KeyUI::singleton->AddKeys();
            completeVideo(*engine);
        }
        click(opened);
        ++opened;
        EXPECT_EQ(active(*engine, "Room/MoreKeys"), opened < 9) << opened << " chests open";
    }
    // The keys are at 0 again, so one more refill is asked for; the button must stay gone even
    // then.
    KeyUI::singleton->AddKeys();
    completeVideo(*engine);
    EXPECT_FALSE(active(*engine, "Room/MoreKeys"));
}

TEST_F(ChestRoomTest, TheOnlyUnownedSkinIsTheTopPrizeAndAtMostOneChestHoldsIt) {
    for (std::uint64_t seed = 1; seed <= 6; ++seed) {
        make(3, 10, seed);  // skins 0 to 10 owned
        openRoom();
        EXPECT_EQ(KeyUI::singleton->topPrizeSkinId(), 11);
        int skinChests = 0;
        for (int c = 0; c < kChests; ++c) {
            // Ten chests need more than the three starting keys; the refills come before chests 3,
            // 6 and 9.
            if (keys() == 0) {
                KeyUI::singleton->AddKeys();
                completeVideo(*engine);
            }
            click(c);
            if (holdsSkin(c)) {
                ++skinChests;
                for (int s = 0; s < kSkins; ++s)
                    EXPECT_EQ(active(*engine, "Room/C" + std::to_string(c) + "/Skin/S" + std::to_string(s)),
                              s == 11);
            }
            // The prize's banner stays up until the prize is won.
            EXPECT_EQ(active(*engine, "Room/Tag"), skinChests == 0) << "seed " << seed << ", chest " << c;
        }
        // Each chest is an even draw, so ten chests all missing it happen one time in a thousand.
        EXPECT_EQ(skinChests, 1) << "seed " << seed;
        EXPECT_TRUE(engine->store().hasKey("OpenSkin 11"));
        EXPECT_TRUE(engine->log().contains("open 11 skin"));
        EXPECT_EQ(engine->store().getInt("ChoicedSkinID", -1), -1);  // won, not worn
    }
}

TEST_F(ChestRoomTest, WithEverySkinOwnedEveryChestHoldsCoins) {
    make(3, kSkins - 1);
    openRoom();
    EXPECT_EQ(KeyUI::singleton->topPrizeSkinId(), 0);
    for (int c = 0; c < 3; ++c) {
        click(c);
        EXPECT_TRUE(holdsCoins(c));
    }
}

TEST_F(ChestRoomTest, LeavingThrowsTheKeysAwayAndLoadsTheNextLevel) {
    make(3);
    openRoom();
    click(0);
    // Taken before leaving, because the progress moves on with Hide. Two keys are still held at
    // this point, and they are dropped.
    const int slot = LevelProgress::currentLevelProgress;
    KeyUI::singleton->Hide();
    KeyUI::singleton->Hide();  // a second press before the load: still one level
    EXPECT_EQ(keys(), 0);
    engine->step(1.0f / 60);
    EXPECT_EQ(LevelProgress::currentLevelProgress, slot + 1);
    EXPECT_EQ(engine->find("Room"), nullptr);  // the level scene was replaced
}

}  // namespace
}  // namespace rb::test
