#include <gtest/gtest.h>
#include <glm/gtc/quaternion.hpp>

#include "app/GameTypes.h"
#include "platform/fx/ParticleEffect.h"
#include "platform/haptics/Haptics.h"
#include "platform/render/Camera.h"
#include "platform/render/ViewHold.h"
#include "platform/render/ViewShake.h"
#include "platform/runtime/SceneView.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiRaycaster.h"
#include "run/ComboCount.h"
#include "run/ImpactShake.h"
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
       "components": [{"type": "ComboCount"}, {"type": "ScreenFlash"}, {"type": "Vibrations"},
                      {"type": "ImpactShake"}]},
      {"name": "Cam", "tag": "MainCamera", "components": [{"type": "Camera", "fieldOfView": 60}]},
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

// The kick of a kill is drawn only: the picture turns and narrows while the camera the game reads stays as
// it is, and it dies away in real time whatever the time scale.
TEST_F(RunFeel, AKillKicksTheDrawnViewOnlyAndItSettlesInRealTime) {
    const Transform& cam = engine->find("Cam")->transform();
    const glm::quat still = cam.rotation();
    RenderFrame drawn;
    const auto view = [&] {
        SceneView::build(*engine, drawn);
        return drawn.camera;
    };
    EXPECT_EQ(view().rotation, still);
    kill(0);
    const RenderCamera kicked = view();
    EXPECT_GT(glm::degrees(glm::angle(kicked.rotation * glm::inverse(still))), 0.2f);
    EXPECT_LT(kicked.verticalFovDeg, 59.5f);
    EXPECT_EQ(cam.rotation(), still);
    EXPECT_EQ(engine->find("Cam")->getComponent<Camera>()->fieldOfView(), 60.0f);
    engine->setTimeScale(0.0f);
    engine->step(0.3f);  // real seconds: the kick is over although game time stood still
    EXPECT_EQ(view().rotation, still);
    EXPECT_EQ(view().verticalFovDeg, 60.0f);
    EXPECT_EQ(engine->timeScale(), 0.0f);
}

// The rider's death shakes longer and harder than a kill, and the killer cut down just after does not
// cut the death's shake short.
TEST_F(RunFeel, TheDeathsShakeOutlastsAKillJustAfterIt) {
    engine->find("Feel")->getComponent<ImpactShake>()->OnDeath();
    kill(0);
    const ViewShake* shake = engine->find("Cam")->getComponent<ViewShake>();
    ASSERT_NE(shake, nullptr);
    stepFrames(*engine, 10, 0.025f);  // past a kill's kick
    EXPECT_TRUE(shake->shaking());
    stepFrames(*engine, 10, 0.025f);
    EXPECT_FALSE(shake->shaking());
}

// The hit-stop of a kill is in the picture only: frames drawn during it show the world as first drawn
// after the kill's frame while the game's sparks fly on beneath, and then the picture is live again.
TEST_F(RunFeel, AKillHoldsThePictureForAMomentWhileTheGameRunsOn) {
    kill(0);  // 0.04 s of the 0.09 s hold have passed (the kill's frame and the next); nothing was drawn yet
    const auto positions = [](const std::vector<ParticleInstance>& ps) {
        std::vector<glm::vec3> out;
        for (const ParticleInstance& p : ps) out.push_back(p.position);
        return out;
    };
    const auto live = [&] {
        std::vector<ParticleInstance> ps;
        collectParticles(*engine, ps);
        return positions(ps);
    };
    RenderFrame first;
    SceneView::build(*engine, first);
    ASSERT_FALSE(first.particles.empty());
    engine->step(0.01f);
    RenderFrame held;
    SceneView::build(*engine, held);
    EXPECT_EQ(positions(held.particles), positions(first.particles));
    EXPECT_NE(live(), positions(first.particles)) << "the game ran on";
    engine->step(0.05f);
    RenderFrame after;
    SceneView::build(*engine, after);
    EXPECT_EQ(positions(after.particles), live());
    EXPECT_EQ(engine->timeScale(), 1.0f);

    // What is drawn in the frame of the impact itself is not kept (the cut falls apart in the next one).
    ViewHold& hold = *engine->find("Cam")->getComponent<ViewHold>();
    hold.hold(0.5f);
    SceneView::build(*engine, after);
    EXPECT_EQ(hold.held(), nullptr);
    engine->step(0.01f);
    SceneView::build(*engine, after);
    EXPECT_NE(hold.held(), nullptr);
}

}  // namespace
}  // namespace rb::test
