#include <gtest/gtest.h>

#include "app/GameTypes.h"
#include "platform/haptics/Haptics.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiRaycaster.h"
#include "run/ComboCount.h"
#include "run/ScreenFlash.h"
#include "support/EngineFixture.h"
#include "support/SceneText.h"

namespace rb::test {
namespace {

// Four swordsmen far apart, a loose blade that kills whichever it is put on, the combo, the banner's label
// where the level's screens have it, and the feel behaviours.
std::string comboScene() {
    std::string enemies;
    for (int i = 0; i < 4; ++i) {
        enemies += R"(,{"prefab": "sword_enemy", "name": "E)" + std::to_string(i) +
                   R"(", "transform": {"position": [)" + std::to_string(20 * i) + R"(, 0, 40]}})";
    }
    return R"({"name": "t", "objects": [
      {"name": "Blade", "tag": "Sword", "transform": {"position": [0, -50, 0]},
       "components": [{"type": "Collider", "size": [1, 1, 0.2]}]},
      {"name": "Combo", "components": [{"type": "ComboSystem", "_maxSecondsBetweenKills": 1.5}]},
      {"name": "Feel",
       "components": [{"type": "ComboCount"}, {"type": "ScreenFlash"}, {"type": "Vibrations"}]},
      {"name": "Settings", "components": [{"type": "GameSettings"}]},
      {"name": "Canvas", "children": [{"name": "InGame", "children": [{"name": "Panel", "children": [
        {"name": "Combo", "children": [
          {"name": "Label", "components": [{"type": "Text", "text": "连斩！"}]}]}]}]}]})" +
           enemies + "]}";
}

class RunFeel : public ::testing::Test {
  protected:
    void SetUp() override {
        engine = makeEngine(gameTypes(), fixtureDir() / "enemies");
        ASSERT_TRUE(addSceneText(*engine, comboScene()));
        engine->step(0.02f);
        flash = engine->find("Feel")->getComponent<ScreenFlash>();
    }
    void kill(int i) {
        GameObject* blade = engine->find("Blade");
        blade->transform().setPosition(
            engine->find("E" + std::to_string(i) + "/Body")->transform().position());
        engine->step(0.02f);
        blade->transform().setPosition({0, -50, 0});
        engine->step(0.02f);
    }
    std::string banner() {
        return engine->find("Canvas/InGame/Panel/Combo/Label")->getComponent<Text>()->text();
    }
    std::unique_ptr<Engine> engine;
    ScreenFlash* flash = nullptr;
};

TEST_F(RunFeel, TheBannerCountsEveryKillOfTheComboAndStartsAgainAfterIt) {
    kill(0);
    kill(1);
    EXPECT_EQ(banner(), "连斩！") << "no combo yet";
    kill(2);
    EXPECT_EQ(banner(), "3 连斩！");
    kill(3);
    EXPECT_EQ(banner(), "4 连斩！") << "the combo ignores a fourth kill; the count shows it";
    stepFrames(*engine, 100, 0.02f);  // the window closes
    EXPECT_EQ(engine->find("Feel")->getComponent<ComboCount>()->count(), 0);
    EXPECT_EQ(engine->haptics().takeVibrations().size(), 4u);
}

// The flash is drawn only: it fades in real seconds whatever the time scale, and it never takes the pointer.
TEST_F(RunFeel, AKillFlashFadesInRealTimeAndLetsThePointerThrough) {
    kill(0);
    const float start = flash->alpha();
    EXPECT_GT(start, 0.2f);
    engine->setTimeScale(0.0f);
    engine->step(0.05f);
    EXPECT_LT(flash->alpha(), start);
    EXPECT_GT(flash->alpha(), 0.0f);
    EXPECT_EQ(UiRaycaster::topmost(*engine, {540.0f, 960.0f}), nullptr);
    engine->step(0.2f);
    EXPECT_EQ(flash->alpha(), 0.0f);
    EXPECT_EQ(engine->timeScale(), 0.0f);
}

TEST_F(RunFeel, TheDeathFlashOutlastsAKillJustAfterIt) {
    flash->OnDeath();
    const float death = flash->alpha();
    kill(0);  // the killer cut down a moment later
    EXPECT_GT(flash->alpha(), 0.3f);
    EXPECT_LE(flash->alpha(), death);
    stepFrames(*engine, 3, 0.3f);
    EXPECT_EQ(flash->alpha(), 0.0f);
}

}  // namespace
}  // namespace rb::test
