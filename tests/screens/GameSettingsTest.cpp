/*
 * Loads the real settings scene from test fixtures and checks that stored integers, the static
 * sound, music and vibro flags and the menu icons agree. Values go into the store before the scene
 * loads, because the flags are settled during loading. Presses then go through GameSettingsUI, and
 * the results are read from the flags, the store and the icons.
 */
#include <gtest/gtest.h>

#include "app/GameTypes.h"
#include "screens/GameSettings.h"
#include "screens/GameSettingsUI.h"
#include "support/EngineFixture.h"

namespace rb::test {
namespace {

class SettingsTest : public ::testing::Test {
  protected:
    // An existing engine is kept, so a second call reloads the scene over the same store. The ui
    // pointer belongs to the loaded scene and must be fetched again after each load.
    void open(const std::vector<std::pair<const char*, int>>& stored = {}) {
        if (!engine) engine = makeEngine(gameTypes(), fixtureDir() / "screens");
        for (const auto& [key, value] : stored) engine->store().setInt(key, value);
        ASSERT_EQ(engine->loadSceneNow("Settings"), std::nullopt);
        engine->step(0.02f);
        ui = engine->find("Canvas/SettingsUI")->getComponent<GameSettingsUI>();
    }
    // Reads the object's own active flag, so an icon counts as shown even while the menu around it
    // is hidden. An empty name yields the menu itself.
    bool shown(const char* icon) { return engine->find(std::string("Canvas/Menu/") + icon)->activeSelf(); }
    std::unique_ptr<Engine> engine;
    GameSettingsUI* ui = nullptr;
};

TEST_F(SettingsTest, StoredValuesDecideTheFlagsAndIcons) {
    struct Case {
        std::vector<std::pair<const char*, int>> stored;
        bool sound, music, vibro;
    };
    // A missing key means on, and of the stored numbers tried just 1 means on: 0, 2 and -1 all
    // read as off.
    for (const Case& c : {Case{{}, true, true, true}, Case{{{"sound", 0}}, false, true, true},
                          Case{{{"sound", 2}, {"music", 1}, {"vibro", -1}}, false, true, false},
                          Case{{{"music", 0}, {"vibro", 1}}, true, false, true}}) {
        // A new engine starts with an empty store; otherwise sound=2 from the third case would
        // leak into the fourth, which expects the default.
        engine.reset();
        open(c.stored);
        EXPECT_EQ(GameSettings::sound(), c.sound);
        EXPECT_EQ(GameSettings::music(), c.music);
        EXPECT_EQ(GameSettings::vibro(), c.vibro);
        EXPECT_EQ(shown("SoundOn"), c.sound);
        EXPECT_EQ(shown("SoundOff"), !c.sound);
        EXPECT_EQ(shown("MusicOn"), c.music);
        EXPECT_EQ(shown("VibroOff"), !c.vibro);
        EXPECT_FALSE(shown("")) << "the menu starts hidden";
    }
}

TEST_F(SettingsTest, EachPressInvertsOnceAndSavesEvenAfterSceneLoads) {
    open();
    open();
    open();  // three loads: only the live scene's GameSettings listens
    ui->Show();
    EXPECT_TRUE(shown(""));
    ui->ChangeSound();
    EXPECT_FALSE(GameSettings::sound());
    // The fallback of -1 tells a saved 0 apart from a key that was not written.
    EXPECT_EQ(engine->store().getInt("sound", -1), 0);
    EXPECT_TRUE(shown("SoundOff"));
    ui->ChangeSound();
    EXPECT_TRUE(GameSettings::sound());
    EXPECT_EQ(engine->store().getInt("sound", -1), 1);
    ui->ChangeVibro();
    EXPECT_FALSE(GameSettings::vibro());
    EXPECT_EQ(engine->store().getInt("vibro", -1), 0);
    EXPECT_TRUE(GameSettings::music());
    ui->Hide();
    EXPECT_FALSE(shown(""));
}

TEST_F(SettingsTest, WithoutAnEnabledGameSettingsAPressChangesNothing) {
    open();
    engine->find("Settings")->getComponent<GameSettings>()->setEnabled(false);
    ui->ChangeMusic();
    EXPECT_TRUE(GameSettings::music());
    // The missing key shows that the press was not saved, which the unchanged flag alone would not
    // prove.
    EXPECT_FALSE(engine->store().hasKey("music"));
    EXPECT_TRUE(shown("MusicOn"));
}

}  // namespace
}  // namespace rb::test
