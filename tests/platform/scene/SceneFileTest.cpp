#include <gtest/gtest.h>

#include "platform/scene/Behaviour.h"
#include "platform/scene/SceneLibrary.h"
#include "support/EngineFixture.h"

namespace rb::test {
namespace {

class Holder : public Behaviour {
  public:
    Ref<GameObject> target;
    Ref<Holder> peer;
    float speed = 1.0f;
    static void registerType(TypeRegistry& r) {
        r.add<Holder>("Holder")
            .field("target", &Holder::target, Need::Required)
            .field("peer", &Holder::peer)
            .field("speed", &Holder::speed);
    }
};

struct BadScene {
    const char* scene;
    std::vector<std::string> fragments;  // all must appear in the one error line
};

class SceneFileTest : public ::testing::TestWithParam<BadScene> {
  protected:
    SceneFileTest() {
        Holder::registerType(types);
        engine = makeEngine(types, fixtureDir() / "bad_scenes");
    }
    TypeRegistry types;
    std::unique_ptr<Engine> engine;
};

TEST_F(SceneFileTest, GoodSceneResolvesReferences) {
    ASSERT_EQ(engine->loadSceneNow("Good"), std::nullopt);
    auto* h = engine->find("A")->getComponent<Holder>();
    EXPECT_EQ(h->target.get(), engine->find("A/B"));
}

TEST_P(SceneFileTest, EachFaultGivesOneClearErrorAndTheRunningSceneStays) {
    ASSERT_EQ(engine->loadSceneNow("Good"), std::nullopt);
    const BadScene& c = GetParam();
    const auto error = engine->loadSceneNow(c.scene);
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->find('\n'), std::string::npos) << *error;
    for (const auto& f : c.fragments)
        EXPECT_NE(error->find(f), std::string::npos) << *error << "\nlacks: " << f;
    EXPECT_EQ(engine->activeSceneName(), "Good");
    ASSERT_NE(engine->find("A"), nullptr);
    EXPECT_TRUE(engine->find("A")->getComponent<Holder>()->isActiveAndEnabled());
    EXPECT_EQ(engine->roots().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, SceneFileTest,
    ::testing::Values(
        BadScene{"Malformed", {"Malformed.json", "malformed JSON at line 3"}},
        BadScene{"UnknownType", {"UnknownType.json: A/B: Nope: unknown component type"}},
        BadScene{"UnknownField", {"UnknownField.json: A: Holder: tagret: unknown field"}},
        BadScene{"WrongType",
                 {"WrongType.json: A: Holder: speed: wrong value type: expected a number, found a string"}},
        BadScene{"MissingRequired", {"MissingRequired.json: A: Holder: target: missing required reference"}},
        BadScene{"NullRequired", {"NullRequired.json: A: Holder: target: missing required reference"}},
        BadScene{"MissingObject",
                 {"MissingObject.json: A: Holder: target: reference to a missing object \"A/Nowhere\""}},
        BadScene{"WrongComponent",
                 {"WrongComponent.json: A: Holder: peer:", "no component of the referenced type"}},
        BadScene{"MissingPrefab", {"MissingPrefab.json: A: prefab:", "nothing.json: cannot open"}},
        BadScene{"Absent", {"Absent.json: cannot open"}}),
    [](const auto& p) { return std::string(p.param.scene); });

TEST_F(SceneFileTest, UnknownBuildIndexAndName) {
    ASSERT_EQ(engine->loadSceneNow("Good"), std::nullopt);
    EXPECT_NE(engine->loadSceneNow(99)->find("no scene with build index 99"), std::string::npos);
    EXPECT_NE(engine->loadSceneNow("Elsewhere")->find("no scene named \"Elsewhere\""), std::string::npos);
    EXPECT_EQ(engine->activeSceneName(), "Good");
}

}  // namespace
}  // namespace rb::test
