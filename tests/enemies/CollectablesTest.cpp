/*
 * Covers a key that a sword cuts in two, a token that offers a skin, and a spinning frisbee. Each
 * test builds a small scene from text and steps it in frames of 1/60 s. The key is cut by moving
 * the sword into it, whereas the token's methods are called directly. Small listener structs bound
 * to the static events record what was raised, and the rest is read from transforms, the log and
 * whether objects still exist.
 */
#include <gtest/gtest.h>

#include "app/GameTypes.h"
#include "enemies/CollectableKey.h"
#include "enemies/CollectableSkins.h"
#include "platform/math/MathUtil.h"
#include "platform/physics/Collider.h"
#include "support/EngineFixture.h"
#include "support/SceneText.h"

namespace rb::test {
namespace {

// The key's centre is at height 2, so KeyUp starts at 2.15 and KeyDown at 1.85. Both halves have
// gravity off, so they can fall only once the cut changes that. The sword waits 5 units to the
// side, clear of the key's volume.
std::string keyScene(float pushForce) {
    return R"({"name": "t", "objects": [
      {"name": "Key", "tag": "Key", "transform": {"position": [0, 2, 5]},
       "components": [{"type": "Collider", "size": [0.6, 0.6, 0.2]}, {"type": "Animator", "controller": "key"},
                      {"type": "CollectableKey", "_pushForce": )" +
           std::to_string(pushForce) + R"(}],
       "children": [{"name": "Pivot"},
                    {"name": "KeyUp", "transform": {"position": [0, 0.15, 0]},
                     "components": [{"type": "Rigidbody", "size": [0.3, 0.3, 0.1], "useGravity": false}]},
                    {"name": "KeyDown", "transform": {"position": [0, -0.15, 0]},
                     "components": [{"type": "Rigidbody", "size": [0.3, 0.3, 0.1], "useGravity": false}]}]},
      {"name": "Sword", "tag": "Sword", "transform": {"position": [5, 2, 5]},
       "components": [{"type": "Collider", "size": [0.1, 0.1, 1.2]},
                      {"type": "SwordFollow", "_positionPivot": "Sword", "_rotationPivot": "Sword"}]}
    ]})";
}

struct Cuts {
    int count = 0;
    void OnCut() { ++count; }
};

class CollectableKeyTest : public ::testing::Test {
  protected:
    void make(float pushForce) {
        engine = makeEngine(gameTypes(), RAILBLADE_ASSET_DIR);
        ASSERT_TRUE(addSceneText(*engine, keyScene(pushForce)));
        // The event is static and keeps the address of `cuts`, so the listener is a fixture member
        // that lives through the whole test body.
        CollectableKey::onCutKey.add<&Cuts::OnCut>(&cuts);
        stepFrames(*engine, 5);
    }
    // Moves the sword in and out again, so that each call makes a separate contact.
    void swipeThroughKey() {
        GameObject* sword = engine->find("Sword");
        sword->transform().setPosition({0, 2, 5});
        stepFrames(*engine, 10);  // enough for a physics tick also in slow motion
        sword->transform().setPosition({5, 2, 5});
        stepFrames(*engine, 10);
    }
    std::unique_ptr<Engine> engine;
    Cuts cuts;
};

TEST_F(CollectableKeyTest, HalvesWaitInTheAirUntilTheCut) {
    make(2.0f);
    const float y = engine->find("Key/KeyDown")->transform().position().y;
    stepFrames(*engine, 60);
    EXPECT_NEAR(engine->find("Key/KeyDown")->transform().position().y, y, 0.02f);
}

TEST_F(CollectableKeyTest, OneCutSplitsTheHalvesApartAndTheyFall) {
    make(2.0f);
    swipeThroughKey();
    swipeThroughKey();  // a second pass: no second cut
    EXPECT_EQ(cuts.count, 1);
    // With the key's own volume off, the second pass has nothing to touch.
    EXPECT_FALSE(engine->find("Key")->getComponent<Collider>()->enabled());
    stepFrames(*engine, 30);
    const glm::vec3 up = engine->find("Key/KeyUp")->transform().position();
    const glm::vec3 down = engine->find("Key/KeyDown")->transform().position();
    EXPECT_LT(up.x, -0.1f);   // world left
    EXPECT_GT(down.x, 0.1f);  // world right
    // The limits sit below the starting heights of 2.15 and 1.85, so both halves must have dropped
    // and not merely drifted apart.
    EXPECT_LT(up.y, 1.9f);
    EXPECT_LT(down.y, 1.7f);
    // 300 frames are 5 s on their own, and the cut came before them, so the key's lifetime has
    // surely run out.
    stepFrames(*engine, 60 * 5);
    EXPECT_EQ(engine->find("Key"), nullptr);  // destroyed 5 s after the cut
}

TEST_F(CollectableKeyTest, ZeroPushDropsStraightDownAndSlowMotionSlowsTheFall) {
    make(0.0f);
    // Set after make, so the scene starts at normal speed and only the swipe and the fall are
    // slowed.
    engine->setTimeScale(0.25f);
    swipeThroughKey();
    EXPECT_EQ(cuts.count, 1);
    stepFrames(*engine, 30);
    const glm::vec3 down = engine->find("Key/KeyDown")->transform().position();
    // Without a push the half has no sideways speed and stays at the key's x of 0.
    EXPECT_NEAR(down.x, 0.0f, 0.01f);
    // About 0.125 s of game time since the cut: well under half a metre of fall.
    EXPECT_GT(down.y, 1.85f - 0.5f);
    // Together the two limits rule out a half that still hangs at its starting height, 2 - 0.15,
    // and one that falls at full speed.
    EXPECT_LT(down.y, 1.85f);
}

struct Offers {
    std::vector<int> skins;
    void OnTry(int id) { skins.push_back(id); }
};

TEST(CollectableSkinsTest, EachContactLogsAndOffersTheTokensSkin) {
    auto engine = makeEngine(gameTypes(), RAILBLADE_ASSET_DIR);
    ASSERT_TRUE(addSceneText(*engine, R"({"name": "t", "objects": [
      {"name": "Token", "tag": "Skin", "components": [{"type": "Collider"}, {"type": "CollectableSkins", "skinId": 3}]}]})"));
    Offers offers;
    CollectableSkins::onTrySkin.add<&Offers::OnTry>(&offers);
    auto* token = engine->find("Token")->getComponent<CollectableSkins>();
    token->OnChangeSkins();
    token->OnChangeSkins();
    const auto& lines = engine->log().all();
    // The indices below count back from the end, and with fewer than four lines the unsigned
    // subtraction would wrap around.
    ASSERT_GE(lines.size(), 4u);
    // Each contact logs two lines, so the fourth and third from the end belong to the first of the
    // two calls.
    EXPECT_EQ(lines[lines.size() - 4], "更换皮肤,皮肤ID:3");
    EXPECT_EQ(lines[lines.size() - 3], "AD");
    EXPECT_EQ(offers.skins, (std::vector<int>{3, 3}));
    EXPECT_NE(engine->find("Token"), nullptr);  // stays
    // The callback raises a third offer and starts the token's removal. Twelve frames are 0.2 s,
    // comfortably past the 0.1 s delay.
    token->ChangeSkinCallBack();
    stepFrames(*engine, 12);  // 0.1 s later it is gone
    EXPECT_EQ(engine->find("Token"), nullptr);
    EXPECT_EQ(offers.skins.size(), 3u);
}

TEST(FrisbeeTest, SpinsTenDegreesPerFrameEvenWhenTimeStands) {
    auto engine = makeEngine(gameTypes(), RAILBLADE_ASSET_DIR);
    ASSERT_TRUE(addSceneText(*engine, R"({"name": "t", "objects": [
      {"name": "F", "transform": {"rotation": [0, 90, 0]}, "components": [{"type": "Frisbee"}]}]})"));
    // At time scale 0 no game time passes, so a spin scaled by game time would stay at 0. Three
    // frames of ten degrees must still give 30.
    engine->setTimeScale(0.0f);
    stepFrames(*engine, 3);
    const glm::vec3 e = engine->find("F")->transform().eulerAngles();
    // The starting yaw of 90 degrees separates the frisbee's forward axis from the world's. A turn
    // about the world axis would show up as pitch instead of z.
    EXPECT_NEAR(e.z, 30.0f, 1e-3f);  // about its own forward axis
    EXPECT_NEAR(e.y, 90.0f, 1e-3f);
}

}  // namespace
}  // namespace rb::test
