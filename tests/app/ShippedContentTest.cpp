#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/GameTypes.h"
#include "platform/scene/SceneLibrary.h"
#include "support/EngineFixture.h"

namespace rb::test {
namespace {

// What the game ships loads with the types the game registers: a scene or prefab that names a type,
// field or value the code does not know fails here rather than on a player's phone.
class ShippedContentTest : public ::testing::Test {
  protected:
    ShippedContentTest() : engine(makeEngine(gameTypes(), RAILBLADE_ASSET_DIR)) {}
    std::unique_ptr<Engine> engine;
};

TEST_F(ShippedContentTest, EveryBuildListSceneLoads) {
    const std::vector<std::string> scenes = engine->scenes().buildList();
    ASSERT_EQ(engine->scenes().buildListError(), "");
    ASSERT_FALSE(scenes.empty());
    for (const std::string& name : scenes) {
        EXPECT_EQ(engine->loadSceneNow(name), std::nullopt) << name;
    }
}

TEST_F(ShippedContentTest, EveryPrefabLoads) {
    int prefabs = 0;
    for (const auto& entry :
         std::filesystem::directory_iterator(std::filesystem::path(RAILBLADE_ASSET_DIR) / "prefabs")) {
        if (entry.path().extension() != ".json") continue;
        const std::string name = entry.path().stem().string();
        EXPECT_EQ(engine->scenes().prefab(name).error, "") << name;
        EXPECT_NE(engine->scenes().prefab(name).root, nullptr) << name;
        ++prefabs;
    }
    EXPECT_GT(prefabs, 0);
}

// The game's font holds only the glyphs its texts use (tools/fonts/font_subset.py): a text that gains a
// character the font lacks fails here instead of drawing nothing. The tool's check is shown to catch one.
TEST(ShippedFontTest, HoldsEveryCharacterOfTheShippedTexts) {
    const std::string tool = "python3 " RAILBLADE_SOURCE_DIR "/tools/fonts/font_subset.py --check";
    EXPECT_EQ(std::system((tool + " > /dev/null").c_str()), 0)
        << "run tools/fonts/font_subset.py and commit the font it writes";
    EXPECT_NE(std::system((tool + " " RAILBLADE_FIXTURE_DIR "/fonts/rare_text.txt > /dev/null").c_str()), 0)
        << "the check passed a character the font does not have";
}

}  // namespace
}  // namespace rb::test
