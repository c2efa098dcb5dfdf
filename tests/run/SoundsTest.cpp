#include <gtest/gtest.h>

#include "app/GameTypes.h"
#include "platform/audio/SilentAudioSystem.h"
#include "run/CameraMovement.h"
#include "run/Sounds.h"
#include "screens/GameSettingsUI.h"
#include "support/EngineFixture.h"
#include "support/SceneText.h"

namespace rb::test {
namespace {

// The game's four clips, a camera, and the settings menu whose switch silences them.
class SoundsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine = makeEngine(gameTypes(), RAILBLADE_ASSET_DIR);
        // The order of the clip list matters, since each play method picks its clip by position:
        // sword hit first, then enemy fire, level end and skin unlock. The three switches share
        // one pair of icons because no test here looks at them.
        ASSERT_TRUE(addSceneText(*engine, R"({"name": "t", "objects": [
            {"name": "Sounds", "components": [{"type": "Sounds", "_volume": 0.6,
              "sounds": ["sword_hit", "enemy_fire", "level_end", "skin_unlock"]}]},
            {"name": "Camera", "tag": "MainCamera", "components": [{"type": "Camera"}]},
            {"name": "Settings", "components": [{"type": "GameSettings"}]},
            {"name": "Menu"}, {"name": "On"}, {"name": "Off"},
            {"name": "SettingsUI", "components": [{"type": "GameSettingsUI", "_menu": "Menu",
              "_sound": {"_onIcon": "On", "_offIcon": "Off"}, "_music": {"_onIcon": "On", "_offIcon": "Off"},
              "_vibro": {"_onIcon": "On", "_offIcon": "Off"}}]}]})"));
        engine->step(0.02f);
        sounds = Sounds::singleton.get();
        ASSERT_NE(sounds, nullptr);
    }
    // The scene gives the camera no children of its own, so its child count equals the number of
    // one-shots still alive.
    std::size_t oneShots() { return engine->find("Camera")->childCount(); }
    // The cast is unchecked and relies on makeEngine() supplying a SilentAudioSystem.
    const SilentAudioSystem& audio() { return static_cast<const SilentAudioSystem&>(engine->audio()); }
    std::unique_ptr<Engine> engine;
    Sounds* sounds = nullptr;
};

TEST_F(SoundsTest, EachPlayIsItsOwnOneShotOnTheCameraGoneAfterItsClip) {
    sounds->PlaySwordAttack();
    sounds->PlaySwordAttack();  // two contacts in one frame
    EXPECT_EQ(oneShots(), 2u);
    ASSERT_EQ(audio().plays().size(), 2u);
    EXPECT_EQ(audio().plays()[0].clip, "sword_hit");
    EXPECT_FLOAT_EQ(audio().plays()[0].volume, 0.6f);
    sounds->PlaySkinkUnlock(7);  // whatever the skin id: clip 3
    EXPECT_EQ(audio().plays().back().clip, "skin_unlock");
    for (int i = 0; i < 200 && oneShots() > 0; ++i) engine->step(0.02f);
    EXPECT_EQ(oneShots(), 0u);  // every clip is shorter than 4 s
}

TEST_F(SoundsTest, TheSoundSwitchSilencesEveryEventAndTurnsBackOnAtOnce) {
    // ChangeSound() takes no value and flips the setting: this call mutes, and the second one
    // below restores sound.
    engine->find("SettingsUI")->getComponent<GameSettingsUI>()->ChangeSound();
    sounds->PlaySwordAttack();
    sounds->PlayEnemyAttack();
    sounds->PlayEndLevel();
    sounds->PlaySkinkUnlock(1);
    // While muted, a play leaves neither a camera child nor a record, so nothing is held back to
    // sound later.
    EXPECT_EQ(oneShots(), 0u);
    EXPECT_TRUE(audio().plays().empty());
    engine->find("SettingsUI")->getComponent<GameSettingsUI>()->ChangeSound();
    sounds->PlayEnemyAttack();
    EXPECT_EQ(oneShots(), 1u);
    EXPECT_EQ(audio().plays().back().clip, "enemy_fire");
}

// The table's four clips only: the later actions have no clip to play and play nothing.
TEST_F(SoundsTest, ActionsBeyondTheTablePlayNothing) {
    sounds->PlayKey();
    sounds->PlaySwing(10.0f, 3.0f);
    sounds->PlayUiTap();
    EXPECT_TRUE(audio().plays().empty());
}

// The shipped table: every action its own clip, the swing by speed, all under the sound switch.
TEST(SoundsShipped, EveryActionPlaysItsClipUnderTheSoundSwitch) {
    auto engine = makeEngine(gameTypes(), RAILBLADE_ASSET_DIR);
    ASSERT_EQ(engine->loadSceneNow(0), std::nullopt);
    stepFrames(*engine, 3, 0.02f);  // the start scene's Sounds, then level 1 (with its settings)
    Sounds* s = Sounds::singleton.get();
    ASSERT_NE(s, nullptr);
    const auto& plays = static_cast<const SilentAudioSystem&>(engine->audio()).plays();
    struct Case {
        void (*play)(Sounds&);
        const char* clip;
    };
    const Case cases[] = {{[](Sounds& x) { x.PlayUiTap(); }, "ui_tap"},
                          {[](Sounds& x) { x.PlaySwing(2.9f, 3.0f); }, "swing_light"},
                          {[](Sounds& x) { x.PlaySwing(3.0f, 3.0f); }, "swing_heavy"},
                          {[](Sounds& x) { x.PlayKey(); }, "key_pickup"},
                          {[](Sounds& x) { x.PlayToken(3); }, "token_pickup"},
                          {[](Sounds& x) { x.PlayDeath(); }, "death"},
                          {[](Sounds& x) { x.PlayCoins(); }, "coins"},
                          {[](Sounds& x) { x.PlayBox(); }, "box_open"},
                          {[](Sounds& x) { x.PlayChest(); }, "chest_open"},
                          {[](Sounds& x) { x.PlaySignIn(); }, "sign_in"},
                          {[](Sounds& x) { x.PlayCombo(); }, "combo"}};
    for (const Case& c : cases) {
        const std::size_t before = plays.size();
        c.play(*s);
        ASSERT_EQ(plays.size(), before + 1) << c.clip;
        EXPECT_EQ(plays.back().clip, c.clip);
    }
    engine->store().setInt("sound", 0);
    ASSERT_EQ(engine->loadSceneNow(1), std::nullopt);  // the settings read the switch on creation
    stepFrames(*engine, 1, 0.02f);
    const std::size_t before = plays.size();
    for (const Case& c : cases) c.play(*s);
    EXPECT_EQ(plays.size(), before);
}

TEST_F(SoundsTest, ASecondSoundsRemovesItselfAndBothSurviveSceneLoads) {
    GameObject& extra = engine->createObject("Extra");
    extra.addComponent<Sounds>();
    engine->step(0.02f);
    // The whole object goes, not just the component, so extra must not be used from here on.
    EXPECT_EQ(engine->find("Extra"), nullptr);
    EXPECT_EQ(Sounds::singleton.get(), sounds);
    // loadSceneNow() returns an optional error, so nullopt means the load succeeded.
    ASSERT_EQ(engine->loadSceneNow(1), std::nullopt);
    EXPECT_EQ(Sounds::singleton.get(), sounds);
    EXPECT_NE(engine->find("Sounds"), nullptr);
}

// Through the real events of a level end: the end sound, and the unlock sound when the skin bar fills.
TEST(SoundsInTheGame, ALevelEndThatFillsTheSkinBarPlaysBothClips) {
    auto engine = makeEngine(gameTypes(), RAILBLADE_ASSET_DIR);
    engine->store().setInt("openedSkin", 1);  // the bar works toward skin 1 and is nearly full
    engine->store().setFloat("skinProgress", 99.5f);
    engine->store().setInt("music", 0);  // the effects only
    ASSERT_EQ(engine->loadSceneNow(0), std::nullopt);
    stepFrames(*engine, 3, 0.02f);
    ASSERT_EQ(engine->activeSceneName(), "Level1");
    auto* rider = engine->findFirst<CameraMovement>();
    ASSERT_NE(rider, nullptr);
    rider->EndMove();
    std::vector<std::string> clips;
    for (const auto& play : static_cast<const SilentAudioSystem&>(engine->audio()).plays())
        clips.push_back(play.clip);
    EXPECT_EQ(clips, (std::vector<std::string>{"level_end", "skin_unlock"}));
}

}  // namespace
}  // namespace rb::test
