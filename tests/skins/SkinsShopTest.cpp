/*
 * Runs the skin shop on a small scene of six tiles, a wallet and an unlock button, and checks
 * ownership, balance, badge, frames and previews against each other. A test calls make() first,
 * which fills the save store, builds the engine and opens the menu; the helpers read that engine.
 * Ownership is kept in the store under one "OpenSkin" key per skin id, and the tiles must agree
 * with it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "economy/Wallet.h"
#include "platform/ui/Text.h"
#include "skins/SkinUI.h"
#include "skins/SkinsShop.h"
#include "support/RewardScenes.h"
#include "support/SceneText.h"

namespace rb::test {
namespace {

constexpr int kTiles = 6;

// Position k in both reference lists, the tile's id and the object names T and V all use the same
// number, so a skin id can index any of them.
std::string shopScene() {
    std::string tiles, tileRefs, previews, previewRefs;
    for (int k = 0; k < kTiles; ++k) {
        const std::string n = std::to_string(k);
        // Tiles and previews start with a comma because they follow Unlock in the children array;
        // the reference lists open their own arrays, so their first entry has none.
        tiles +=
            R"(, {"name": "T)" + n + R"(", "components": [{"type": "SkinUI", "id": )" + n +
            R"(}], "children": [{"name": "Locked"}, {"name": "Owned", "children": [{"name": "Pic"}, {"name": "Frame"}]}]})";
        tileRefs += std::string(k ? ", " : "") + "\"Menu/T" + n + "\"";
        previews += R"(, {"name": "V)" + n + "\"}";
        previewRefs += std::string(k ? ", " : "") + "\"Menu/V" + n + "\"";
    }
    // The price is written twice, for the button and for the shop. Both must stay equal, as the
    // tests expect the gray cover and the badge to switch at the same balance.
    return R"({"name": "t", "objects": [)" + walletObject() + R"(,
      {"name": "Menu", "active": false, "children": [{"name": "Badge"},
          {"name": "Unlock", "components": [{"type": "UnlockRandomSkinButton", "_gray": "Menu/Unlock/Gray",
              "_priceText": "Menu/Unlock/Price", "_price": 300}],
           "children": [{"name": "Gray"}, {"name": "Price", "components": [{"type": "Text"}]}]})" +
           tiles + previews + R"(]},
      {"name": "Shop", "components": [{"type": "SkinsShop", "_menu": "Menu", "_unlockRandomPrice": 300,
          "_attantoinIcon": "Menu/Badge", "_skins": [)" +
           tileRefs + R"(], "_skinIcons": [)" + previewRefs + "]}]}]}";
}

class SkinsShopTest : public ::testing::Test {
  protected:
    // ownedUpTo is inclusive: 3 marks skins 0 to 3 as owned, and -1 writes no key. The values go
    // into the store before the start scene loads, so the game finds them as an earlier save.
    void make(float money, int ownedUpTo = -1) {
        engine.reset();  // one engine at a time
        engine = levelEngine([&](ValueStore& s) {
            s.setFloat("Money", money);
            for (int k = 0; k <= ownedUpTo; ++k) s.setInt("OpenSkin " + std::to_string(k), 1);
        });
        ASSERT_TRUE(addSceneText(*engine, shopScene()));
        engine->step(1.0f / 60);
        shop = engine->find("Shop")->getComponent<SkinsShop>();
        shop->ShowMenu();
        engine->step(1.0f / 60);
    }
    SkinUI& tile(int k) { return *engine->find("Menu/T" + std::to_string(k))->getComponent<SkinUI>(); }
    // Also checks that each tile shows exactly one of its two faces. This needs the menu open:
    // under a hidden menu both faces would read as inactive and the check would fail.
    std::vector<int> openTiles() {
        std::vector<int> open;
        for (int k = 0; k < kTiles; ++k) {
            EXPECT_NE(active(*engine, "Menu/T" + std::to_string(k) + "/Owned"),
                      active(*engine, "Menu/T" + std::to_string(k) + "/Locked"));
            if (tile(k).isOpen()) open.push_back(k);
        }
        return open;
    }
    // "frame" asks for the tiles' frames; any other word asks for the previews. A frame lies under
    // Owned, so it cannot show on a tile whose Owned part is off.
    std::vector<int> shown(const std::string& what) {
        std::vector<int> on;
        for (int k = 0; k < kTiles; ++k) {
            if (active(*engine, "Menu/" + (what == "frame" ? "T" + std::to_string(k) + "/Owned/Frame"
                                                           : "V" + std::to_string(k))))
                on.push_back(k);
        }
        return on;
    }
    float money() { return Wallet::singleton->count(); }
    std::unique_ptr<Engine> engine;
    SkinsShop* shop = nullptr;
};

TEST_F(SkinsShopTest, FirstCreationOwnsTheDefaultSkinAndLightsNoFrame) {
    // No ownership key is prepared, so the one found below was written by the game itself.
    make(0);
    EXPECT_EQ(engine->store().getInt("OpenSkin 0"), 1);
    EXPECT_EQ(openTiles(), std::vector<int>{0});
    EXPECT_EQ(shown("preview"), std::vector<int>{0});
    EXPECT_TRUE(shown("frame").empty());
    EXPECT_EQ(engine->find("Menu/Unlock/Price")->getComponent<Text>()->text(), "300");
}

TEST_F(SkinsShopTest, AtThePriceTheBadgeLightsAndAnUnlockLeavesNothing) {
    make(300);
    EXPECT_TRUE(active(*engine, "Menu/Badge"));
    EXPECT_FALSE(active(*engine, "Menu/Unlock/Gray"));
    shop->OpenRandom();
    EXPECT_EQ(money(), 0.0f);
    // The list is in id order and skin 0 is owned from the start, so open[1] is the skin just won,
    // whichever the draw picked.
    const std::vector<int> open = openTiles();
    ASSERT_EQ(open.size(), 2u);
    EXPECT_TRUE(engine->store().hasKey("OpenSkin " + std::to_string(open[1])));
    EXPECT_FALSE(engine->store().hasKey("ChoicedSkinID"));  // won, neither chosen nor worn
    EXPECT_FALSE(active(*engine, "Menu/Badge"));
    EXPECT_TRUE(active(*engine, "Menu/Unlock/Gray"));
}

TEST_F(SkinsShopTest, OneCoinBelowThePriceNothingChanges) {
    make(299);
    EXPECT_FALSE(active(*engine, "Menu/Badge"));
    EXPECT_TRUE(active(*engine, "Menu/Unlock/Gray"));
    shop->OpenRandom();
    EXPECT_EQ(money(), 299.0f);
    EXPECT_EQ(openTiles(), std::vector<int>{0});
    // The reward video pays 200, once whatever messages follow, and the badge follows the balance.
    shop->AddReward();
    // AddReward just places the request; the coins come with the completion: 299 + 200 = 499. A
    // second payment would show as 699.
    EXPECT_EQ(ADManager::CurrentAD(), ADName::ShowVideo_AddReward);
    completeVideo(*engine);
    completeVideo(*engine);
    EXPECT_EQ(money(), 499.0f);
    EXPECT_TRUE(active(*engine, "Menu/Badge"));
    EXPECT_FALSE(active(*engine, "Menu/Unlock/Gray"));
}

TEST_F(SkinsShopTest, TheLastLockedSkinIsTheOneUnlockedAndThenNoCoinsAreTaken) {
    // Skins 0 to 4 are owned, which leaves the random draw a single candidate, skin 5.
    make(1000, kTiles - 2);
    shop->OpenRandom();
    EXPECT_TRUE(tile(kTiles - 1).isOpen());
    EXPECT_TRUE(engine->store().hasKey("OpenSkin " + std::to_string(kTiles - 1)));
    EXPECT_EQ(money(), 700.0f);
    // 700 would still cover the price of 300, so it is the lack of a locked skin that stops this
    // purchase.
    shop->OpenRandom();
    EXPECT_EQ(money(), 700.0f);
}

TEST_F(SkinsShopTest, ChoosingAnOwnedTileLightsItsFrameAndPreview) {
    make(0, 3);
    tile(3).OnClick();
    EXPECT_TRUE(engine->log().contains("choice 3"));
    // Comparing the whole list also proves that the other tiles' frames are off, and likewise for
    // the previews.
    EXPECT_EQ(shown("frame"), std::vector<int>{3});
    EXPECT_EQ(shown("preview"), std::vector<int>{3});
    tile(5).OnClick();  // locked: nothing
    EXPECT_FALSE(engine->log().contains("choice 5"));
    EXPECT_EQ(shown("frame"), std::vector<int>{3});
}

}  // namespace
}  // namespace rb::test
