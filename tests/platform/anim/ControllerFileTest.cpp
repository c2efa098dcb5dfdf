/*
 * Checks animator controller files at three levels. Broken fixture files must be refused with a
 * one-line error, both when loaded directly and when a scene refers to them. The shipped
 * controllers must load with the states and parameters listed in a table. Finally, shipped clips
 * are played on live objects and the resulting poses are measured. Loading goes from pathFor() to
 * loadFile(), whose result carries either a controller or an error text.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/anim/AnimTypes.h"
#include "platform/anim/Animator.h"
#include "platform/anim/ControllerLoader.h"
#include "platform/scene/SceneLibrary.h"
#include "support/EngineFixture.h"

namespace rb::test {
namespace {

// The slash makes "bad" a subfolder of the controller folder; pathFor adds that folder and the
// extension.
std::filesystem::path badFile(const std::string& name) {
    return ControllerLoader::pathFor(fixtureDir() / "anim", "bad/" + name);
}

// The file name also serves as the test name's suffix, so it must be unique and keep to letters,
// digits and underscores.
struct BadFile {
    const char* file;                    // tests/fixtures/anim/anim/bad/<file>.json
    std::vector<std::string> fragments;  // all in the one error line
};

class BadControllerFile : public ::testing::TestWithParam<BadFile> {};

// Fragments are looked up separately, so their order and the words between them may change without
// failing the test.
TEST_P(BadControllerFile, IsRefusedWithOneLineNamingFilePlaceAndFault) {
    const BadFile& c = GetParam();
    const ControllerLoader::Result r = ControllerLoader::loadFile(badFile(c.file));
    EXPECT_EQ(r.controller, nullptr);
    EXPECT_EQ(r.error.find('\n'), std::string::npos) << r.error;
    EXPECT_NE(r.error.find(std::string(c.file) + ".json"), std::string::npos) << r.error;
    for (const std::string& f : c.fragments)
        EXPECT_NE(r.error.find(f), std::string::npos) << r.error << "\nlacks: " << f;
}

// Where a case has several fragments, they give the place first and then the fault. The range
// cases differ in where they fail: 25e999 does not fit even a double, so the number itself is
// refused, while the float cases are reported against their field or key. A half turn is refused
// because two rotations 180 degrees apart have no single shortest way between them.
INSTANTIATE_TEST_SUITE_P(
    Faults, BadControllerFile,
    ::testing::Values(BadFile{"missing", {"cannot be read"}},  //
                      BadFile{"not_json", {"not valid JSON"}},
                      BadFile{"unknown_clip", {"state \"Idle\"", "clip \"nope\" is not in clips"}},
                      BadFile{"bad_default", {"defaultState \"Run\""}},
                      BadFile{"trigger_is_float", {"transition 0", "\"Speed\" is not a trigger parameter"}},
                      BadFile{"unknown_from", {"transition 0", "\"Run\" is neither a state nor \"Any\""}},
                      BadFile{"bad_property", {"clip \"c\"", "track 0 (Arm colour)", "\"property\" must be"}},
                      BadFile{"key_order", {"track 0 (Arm localPosition), key 1", "does not come after"}},
                      BadFile{"key_past_end", {"key 1", "time 0.7 is outside the clip's 0..0.6"}},
                      BadFile{"half_turn", {"(<self> localRotation), key 1", "180 degrees"}},
                      BadFile{"active_value", {"(Arm active), key 0", "true or false"}},
                      BadFile{"speed_is_trigger", {"state \"Idle\"", "\"Go\" is not a float parameter"}},
                      BadFile{"typo_field", {"state \"Idle\"", "unknown field \"lop\""}},
                      BadFile{"duplicate_state", {"state \"Idle\"", "declared twice"}},
                      BadFile{"zero_length", {"clip \"c\"", "\"length\" must be above 0"}},
                      BadFile{"beyond_double", {"a number is out of range", "25e999"}},
                      BadFile{"beyond_float", {"\"default\" must be finite and within the float range"}},
                      BadFile{"key_beyond_float", {"key 0", "3 finite numbers"}}),
    [](const ::testing::TestParamInfo<BadFile>& p) { return std::string(p.param.file); });

// Uses the same broken file as the unknown_clip case above. The scene error must keep the loader's
// file and clip names and also say which scene, object path, component and field led there.
TEST(ControllerInScene, ABadControllerFailsTheSceneLoadNamingObjectComponentAndFile) {
    TypeRegistry types;
    registerAnimTypes(types);
    auto engine = makeEngine(types, fixtureDir() / "anim");
    const SceneLibrary::Built built =
        engine->scenes().buildSceneFromText("level.json", R"({"name": "L", "objects": [
      {"name": "Enemy", "children": [{"name": "Body", "components": [
        {"type": "Animator", "controller": "bad/unknown_clip"}]}]}]})");
    // One bad component deep in the tree leaves no roots at all, not a partly built scene.
    EXPECT_TRUE(built.roots.empty());
    for (const char* f :
         {"level.json", "Enemy/Body", "Animator", "controller", "unknown_clip.json", "\"nope\""})
        EXPECT_NE(built.error.find(f), std::string::npos) << built.error << "\nlacks: " << f;
}

// The controllers the game ships: what the game code sets must exist, and the clips must do what their
// comments promise the scene builders.
struct Shipped {
    // The lists are minimums: additional states or triggers do not fail the test. hasSpeed works
    // both ways, so false requires that no "Speed" parameter exists.
    const char* name;
    std::vector<std::string> states;
    std::vector<std::string> triggers;
    bool hasSpeed;
};

class ShippedController : public ::testing::TestWithParam<Shipped> {};

TEST_P(ShippedController, LoadsWithTheStatesAndParametersTheGameUses) {
    const Shipped& s = GetParam();
    // Reads the game's real asset folder, not the test fixtures, so editing a shipped controller
    // can fail this test.
    const ControllerLoader::Result r =
        ControllerLoader::loadFile(ControllerLoader::pathFor(RAILBLADE_ASSET_DIR, s.name));
    ASSERT_NE(r.controller, nullptr) << r.error;
    const AnimatorController& c = *r.controller;
    for (const std::string& state : s.states)
        EXPECT_NE(c.findState(state), AnimatorController::kNone) << state;
    for (const std::string& t : s.triggers) {
        const int i = c.findParameter(t);
        // Stops the test before kNone could be used as an index on the next line.
        ASSERT_NE(i, AnimatorController::kNone) << t;
        EXPECT_EQ(c.parameters[static_cast<std::size_t>(i)].kind, AnimatorController::ParameterKind::Trigger);
    }
    const int speed = c.findParameter("Speed");
    EXPECT_EQ(speed != AnimatorController::kNone, s.hasSpeed);
    if (s.hasSpeed) {
        // A default of 1 plays clips at their normal rate until the game sets another speed.
        EXPECT_FLOAT_EQ(c.parameters[static_cast<std::size_t>(speed)].defaultValue, 1.0f);
    }
}

// The key row has an empty trigger list, so its trigger loop does nothing and only the state and
// the absence of "Speed" are checked.
INSTANTIATE_TEST_SUITE_P(
    Assets, ShippedController,
    ::testing::Values(
        Shipped{"rider", {"Idle", "Death"}, {"Death"}, false},
        Shipped{"enemy_melee", {"Idle", "Walk", "Attack", "Death"}, {"Walk", "Attack", "Death"}, true},
        Shipped{"enemy_ranged", {"Idle", "Attack", "Death"}, {"Attack", "Death"}, true},
        Shipped{"key", {"Idle"}, {}, false}),
    [](const ::testing::TestParamInfo<Shipped>& p) { return std::string(p.param.name); });

class ShippedClips : public ::testing::Test {
  protected:
    ShippedClips() {
        registerAnimTypes(types);
        engine = makeEngine(types, RAILBLADE_ASSET_DIR);
    }
    // An object with the given animator and children, live in the scene.
    GameObject& place(const std::string& controller, const std::vector<std::string>& children) {
        GameObject& root = engine->createObject("Root");
        // Children are created before the controller is set, so a track path such as "Weapon"
        // already has its target.
        for (const std::string& c : children) engine->createObject(c, &root);
        auto loaded = ControllerLoader::loadFile(ControllerLoader::pathFor(RAILBLADE_ASSET_DIR, controller));
        EXPECT_NE(loaded.controller, nullptr) << loaded.error;
        root.addComponent<Animator>().setController(loaded.controller);
        return root;
    }
    // Declared before engine and therefore destroyed after it, so the registry passed to
    // makeEngine outlives the engine.
    TypeRegistry types;
    std::unique_ptr<Engine> engine;
};

TEST_F(ShippedClips, RiderDeathTipsTheCameraOverAndDropsIt) {
    // No children are needed, because the clip moves the object that carries the animator.
    GameObject& camera = place("rider", {});
    Animator& a = *camera.getComponent<Animator>();
    stepFrames(*engine, 30);
    EXPECT_EQ(camera.transform().localPosition(), glm::vec3(0.0f));  // Idle leaves the camera alone
    a.setTrigger("Death");
    stepFrames(*engine, 72);  // 1.2 s
    // The turned up vector has length 1, so its y is the cosine of the tilt: below 0.3 means
    // tipped by more than about 72 degrees.
    const glm::vec3 up = camera.transform().localRotation() * glm::vec3(0, 1, 0);
    EXPECT_LT(up.y, 0.3f);  // lying on its side
    EXPECT_LT(camera.transform().localPosition().y, -1.0f);
}

TEST_F(ShippedClips, MeleeAttackSwingsTheWeaponFromRaisedDownAcrossTheFront) {
    GameObject& enemy = place("enemy_melee", {"Weapon"});
    Transform& weapon = enemy.findPath("Weapon")->transform();
    // One frame lets the starting state pose the weapon before the raised direction is read.
    engine->step(1.0f / 60.0f);
    const glm::vec3 raised = weapon.localRotation() * glm::vec3(0, 1, 0);  // along the blade
    // Above 0.7 keeps the blade within about 46 degrees of upright, and the negative z below has
    // it leaning backwards.
    EXPECT_GT(raised.y, 0.7f);
    EXPECT_LT(raised.z, 0.0f);
    enemy.getComponent<Animator>()->setTrigger("Attack");
    stepFrames(*engine, 40);  // 0.67 s
    const glm::vec3 struck = weapon.localRotation() * glm::vec3(0, 1, 0);
    // Above 0.8 puts the blade within about 37 degrees of straight ahead, and the negative y below
    // has it pointing slightly down.
    EXPECT_GT(struck.z, 0.8f);  // in front, where the rider comes
    EXPECT_LT(struck.y, 0.0f);
    EXPECT_GT(weapon.localPosition().z, 0.5f);
}

}  // namespace
}  // namespace rb::test
